#pragma once
// What a run that nobody watches puts right after it has maximized a window in the background.
// No show command maximizes without activating, so the system may hand the maximized window the
// foreground, and it always lifts it in the z-order, above the window the person is using.

namespace kf {

// How things stand once the window has maximized.
struct AfterQuietMaximize {
    bool anotherHadForeground = false; // some other window had the foreground before
    bool tookForeground = false;       // the maximized window has the foreground now
    bool lifted = false;               // it no longer lies below the window that was just above it
};

// The foreground goes back only to a window that had it, and only when it was taken.
bool GiveForegroundBack(const AfterQuietMaximize& after);

// The maximized window goes back to its place in the z-order when it was lifted, except when it
// kept the foreground (it could not be given back): the person's typing goes into it, so it must
// not be hidden behind other windows. `foregroundBack`: the window that had the foreground has
// it again (as checked after giving it back).
bool PutZOrderBack(const AfterQuietMaximize& after, bool foregroundBack);

} // namespace kf
