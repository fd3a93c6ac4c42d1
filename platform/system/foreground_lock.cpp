/*
 * Reads the state that decides whether this process may take the foreground, and answers two
 * questions about single windows: whether one belongs to the shell, and whether it lies below
 * another. The functions keep nothing between calls, so each answer holds only for the moment it
 * was read.
 */
#include "platform/system/foreground_lock.h"

#include <cwchar>
#include <iterator>

namespace kf {

ForegroundLockFacts ReadForegroundLock() {
    ForegroundLockFacts facts;
    HWND foreground = GetForegroundWindow();
    facts.noForegroundWindow = foreground == nullptr;
    DWORD processId = 0;
    const DWORD thread = foreground ? GetWindowThreadProcessId(foreground, &processId) : 0;
    facts.callerHasForeground = foreground && processId == GetCurrentProcessId();
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    // Thread 0 would make the call report on the foreground thread of that moment, so it is ruled
    // out first.
    if (thread && GetGUIThreadInfo(thread, &gui))
        facts.menuOpen =
            (gui.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0;
    DWORD timeOut = 0;
    LASTINPUTINFO input{};
    input.cbSize = sizeof(input);
    if (SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeOut, 0) &&
        GetLastInputInfo(&input))
        facts.timeOutPassed = GetTickCount() - input.dwTime >= timeOut;
    facts.debugged = IsDebuggerPresent() != FALSE;
    return facts;
}

bool IsShellWindow(HWND window) {
    if (window == GetShellWindow())
        return true;
    // The class name is read from the window's class, not asked of its program.
    wchar_t name[32] = {};
    if (!GetClassNameW(window, name, static_cast<int>(std::size(name))))
        return false;
    for (const wchar_t* shell :
         {L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"})
        if (std::wcscmp(name, shell) == 0)
            return true;
    return false;
}

bool StandsBelow(HWND window, HWND anchor) {
    // Bounded: a z-order that changes while it is walked must not keep the walk going.
    int steps = 0;
    // Starts at the window's upper neighbour, so a window does not stand below itself.
    for (HWND above = GetWindow(window, GW_HWNDPREV); above && steps < 100000;
         above = GetWindow(above, GW_HWNDPREV), ++steps) {
        if (above == anchor)
            return true;
    }
    return false;
}

} // namespace kf
