// `/save NAME`, `/restore NAME [/whatif]`, `/layouts`, `/delete NAME`: the layouts from the
// command line, reported to the console when there is one. `/restore` without a name puts back
// the places of the display arrangement present.

#include "app/layout_commands.h"
#include "app/modes.h"
#include "app/undo_last_run.h"
#include "apply/stored_run.h"
#include "platform/system/console_output.h"

namespace kf {
namespace {

int Report(const LayoutCommandResult& result) {
    ConsoleOutput output;
    for (const std::u16string& line : result.lines)
        output.WriteLine(line);
    return result.exitCode;
}

} // namespace

int RunSaveMode(const std::u16string& name) {
    return Report(SaveLayoutNow(name));
}

int RunRestoreMode(const std::u16string& name, bool whatIf) {
    if (!whatIf)
        TellWatcherOfUndo(); // it lets go of the windows it holds, which it would place again
    return Report(RestoreLayoutNow(name, whatIf));
}

int RunLayoutsMode() {
    return Report(ListLayoutsNow());
}

int RunDeleteMode(const std::u16string& name) {
    return Report(DeleteLayoutNow(name));
}

} // namespace kf
