#pragma once
// The integrity level a window's program runs with, against this program's: the facts the
// refusal decision (rules/refusal.h) is made on.

#include "platform/handles.h"
#include "rules/refusal.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <unordered_map>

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

// RefusedForRightsOf for the windows of one run, each process's token read once: a program with
// many windows costs one look, not one per window and call. A process is held open from its look
// on, so that its id cannot pass to another process while the answer is kept; so an object lives
// no longer than one run. A process that cannot be opened is not kept: it is looked at again.
class ProcessRightsCache {
public:
    ProcessRightsCache() = default;
    ProcessRightsCache(const ProcessRightsCache&) = delete;
    ProcessRightsCache& operator=(const ProcessRightsCache&) = delete;

    // `processId` as GetWindowThreadProcessId gives it for the window, 0 where it gave none.
    bool RefusedForRightsOf(DWORD processId, bool callDenied);

private:
    struct Known {
        UniqueKernelHandle process;
        std::optional<std::uint32_t> level;
    };
    std::unordered_map<DWORD, Known> known_;
};

} // namespace kf
