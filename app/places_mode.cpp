// `/remember` and `/forget`: the places of the rows' windows for the display arrangement
// present, remembered or forgotten, reported one line a row.

#include "app/modes.h"
#include "core/error.h"
#include "platform/system/console_output.h"
#include "platform/system/remembered_places.h"

namespace kf {
namespace {

int ReportPlacesCommand(std::vector<std::u16string> (*command)(int&)) {
    ConsoleOutput output;
    int exitCode = 1;
    try {
        for (const std::u16string& line : command(exitCode))
            output.WriteLine(line);
    } catch (const Error& error) {
        output.WriteLine(error.message());
        return 1;
    }
    return exitCode;
}

} // namespace

int RunRememberMode() {
    return ReportPlacesCommand(&RememberPlacesHere);
}

int RunForgetMode() {
    return ReportPlacesCommand(&ForgetPlacesHere);
}

} // namespace kf
