#pragma once
// What a run that nobody watches puts right after it has maximized a window in the background.
// No show command maximizes without activating, so the system may hand the maximized window the
// foreground, and it always lifts it in the z-order, above the window the person is using.
//
// Everything is judged once the maximized window has answered, not before the request: the
// person may have gone to another window meanwhile, and that one is then the person's window.
// The z-order is put back by where the person's window stands, with every window it owns (a
// dialog, a palette stands above its owner): the maximized window goes just below the lowest of
// them, the person's window's root owner.

namespace kf {

// The documented conditions of SetForegroundWindow. It is refused unless the foreground process
// has not locked it (LockSetForegroundWindow) and no menu is open, and at least one of the rest
// holds. Even then the system may refuse (the outcome is checked); a refused call makes the
// person's taskbar button flash, so it is not made where the rules already refuse it.
struct ForegroundLockFacts {
    bool locked = false;              // LockSetForegroundWindow by the foreground process
    bool menuOpen = false;            // a menu of the foreground thread is open
    bool callerHasForeground = false; // this process has the foreground window
    bool noForegroundWindow = false;
    bool timeOutPassed = false;       // the last input is older than SPI_GETFOREGROUNDLOCKTIMEOUT
    bool callerHadLastInput = false;  // this process received the last input event
    bool startedByForeground = false; // this process was started by the foreground process
    bool debugged = false;            // this process or the foreground one is being debugged
};

// Whether the lock lets this process set the foreground window.
bool ForegroundLockLetsThrough(const ForegroundLockFacts& facts);

// How things stand once the window has answered its maximize.
struct AfterQuietMaximize {
    bool anotherHadForeground = false; // some other window had the foreground before
    bool tookForeground = false;       // the maximized window has the foreground now
    bool lifted = false;     // it stands above the person's window or a window that one owns
                             // (with no person's window: above the window just above it before)
    bool mayGiveBack = true; // ForegroundLockLetsThrough, read then
};

// The foreground goes back only to a window that had it, only when it was taken, and only where
// the lock lets it.
bool GiveForegroundBack(const AfterQuietMaximize& after);

// The maximized window goes back to its place in the z-order when it was lifted, except when it
// kept the foreground (it could not be given back): the person's typing goes into it, so it must
// not be hidden behind other windows. `foregroundBack`: the window that had the foreground has
// it again (as checked after giving it back).
bool PutZOrderBack(const AfterQuietMaximize& after, bool foregroundBack);

// Where it goes back to: just below the window it is put behind (the anchor), except that a
// window put after a topmost one would become topmost (it goes to the top of the ordinary
// windows instead, which lie below every topmost one), and a topmost window put after an
// ordinary one would lose its topmost style (it stays where it is: it was above the person's
// window before the run too).
enum class ZOrderPlace { Leave, BelowAnchor, TopOfOrdinary };
ZOrderPlace WhereToPutBack(bool anchorTopmost, bool windowTopmost);

// The window in front once the maximized one has answered (or, where the maximized one took the
// foreground, the one that had it before).
struct PersonsWindow {
    bool exists = false;
    bool ownedByWindow = false; // its root owner is the maximized window itself
    // The shell's desktop or taskbar: the desktop lies below every window, so a window put behind
    // it is hidden behind the wallpaper; the taskbar is topmost, so no window is ever above it.
    bool shell = false;
};

// What the maximized window is put behind: the person's window (with what it owns), or, where
// there is none that counts, the window that was just above it before the maximize.
enum class ZOrderAnchor { None, PersonsWindow, WindowAbove };
ZOrderAnchor ChooseZOrderAnchor(const PersonsWindow& persons, bool windowAboveBefore);

} // namespace kf
