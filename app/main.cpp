// Kestrafold: moves and resizes other programs' windows by up to eight rules.

#include "app/Unit1.h"
#include "core/error.h"
#include "platform/ui/application.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    kf::TApplication Application;
    try {
        Application.Initialize();
        Application.SetTitle(u"Kestrafold");
        Application.CreateForm(Form1);
    } catch (const std::exception& error) {
        // Without its main window the program cannot go on.
        Application.ShowException(error);
        return 1;
    }
    Application.Run();
    return 0;
}
