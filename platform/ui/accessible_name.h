#pragma once
// A control's own name for screen readers (Narrator, NVDA, JAWS), whatever captions stand
// around it, and its role stated. The control answers WM_GETOBJECT for its client object with
// the system's standard object for its kind, of which only the name and the role are its own:
// the state, value, children and actions stay the standard ones. Windows' UI Automation takes
// such an object through its MSAA bridge, so Narrator hears the same name as the MSAA readers.
// The role is the one Windows' standard object gives the kind; it is stated because a system
// with only a generic standard object (Wine) calls every control a "client".

#include <windows.h>

#include <string>

namespace kf {

struct AccessibleIdentity {
    std::u16string name; // empty: the standard object's (the caption)
    long role = 0;       // ROLE_SYSTEM_...; 0: the standard object's
};

// From now on `control` is read as `identity` says (which must outlive the window). False when
// the window could not be subclassed; it is then read as before.
bool GiveAccessibleIdentity(HWND control, const AccessibleIdentity& identity);

// The control is read as before again: for an identity that ends before its window does.
void TakeAccessibleIdentityBack(HWND control);

} // namespace kf
