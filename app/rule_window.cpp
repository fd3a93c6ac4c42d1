// The rule window: the application object, the main window and its message loop.

#include "app/Unit1.h"
#include "app/modes.h"
#include "core/error.h"
#include "platform/system/com_apartment.h"
#include "platform/system/single_instance.h"
#include "platform/ui/application.h"

#include <windows.h>

namespace kf {

int RunRuleWindow() {
    // One rule window per session: two copies would each write all their rows when closed, and
    // the last one closed would undo the other's edits.
    SingleInstance instance(u"RuleWindow");
    if (!instance.IsFirst()) {
        if (HWND first = instance.FindFirst(5000)) {
            DWORD process = 0;
            GetWindowThreadProcessId(first, &process);
            AllowSetForegroundWindow(process);
            PostMessageW(first, SingleInstance::HandOverMessage(), 0, 0);
        }
        return 0;
    }

    const ComApartment com;
    TApplication Application;
    try {
        Application.Initialize();
        Application.SetTitle(u"Kestrafold");
        Application.CreateForm(Form1);
    } catch (const std::exception& error) {
        // Without its main window the program cannot go on.
        Application.ShowException(error);
        return 1;
    }
    Application.SetBringToFrontMessage(SingleInstance::HandOverMessage());
    instance.Mark(Application.Handle());
    Application.Run();
    return 0;
}

} // namespace kf
