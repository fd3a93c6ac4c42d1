#pragma once
// The integrity level a window's program runs with, against this program's: the facts the
// refusal decision (rules/refusal.h) is made on.

#include "rules/refusal.h"

#include <windows.h>

#include <cstdint>
#include <optional>

namespace kf {

// The integrity level of the process that owns `window`; none when its process or its token
// cannot be opened (a program of higher rights usually keeps its token from being read).
std::optional<std::uint32_t> IntegrityOfWindow(HWND window);

// This program's own integrity level (medium when it cannot be read).
std::uint32_t OwnIntegrity();

// Whether the system keeps this program from changing `window`; `callDenied`: a call on it
// failed with ERROR_ACCESS_DENIED.
bool RefusedForRightsOf(HWND window, bool callDenied);

// Why a refused window is refused, as far as its program's token can be read.
RefusalReason RefusalReasonOf(HWND window);

} // namespace kf
