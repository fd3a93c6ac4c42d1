#pragma once
// The system's enumerations (windows, a thread's windows, monitors) with a visitor that may
// throw. No exception may cross into user32, so the callback catches it, stops the walk, and it
// is raised again once the system call has returned: a failure is never mistaken for the end.

#include <windows.h>

#include <exception>
#include <type_traits>

namespace kf {
namespace enumerate_detail {

template <typename Visit> struct Walk {
    Visit& visit;
    std::exception_ptr failure;

    // The visitor returns false to stop the walk, or nothing to go on to the end.
    template <typename... Args> BOOL Step(Args... args) noexcept {
        try {
            if constexpr (std::is_void_v<decltype(visit(args...))>) {
                visit(args...);
                return TRUE;
            } else {
                return visit(args...) ? TRUE : FALSE;
            }
        } catch (...) {
            failure = std::current_exception();
            return FALSE;
        }
    }
    void RethrowFailure() const {
        if (failure)
            std::rethrow_exception(failure);
    }
};

template <typename Visit> BOOL CALLBACK WindowStep(HWND window, LPARAM param) {
    return reinterpret_cast<Walk<Visit>*>(param)->Step(window);
}

template <typename Visit> BOOL CALLBACK MonitorStep(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
    return reinterpret_cast<Walk<Visit>*>(param)->Step(monitor);
}

} // namespace enumerate_detail

// visit(HWND) for every top-level window, in the system's order.
template <typename Visit> void ForEachTopLevelWindow(Visit&& visit) {
    enumerate_detail::Walk<std::remove_reference_t<Visit>> walk{visit, nullptr};
    EnumWindows(&enumerate_detail::WindowStep<std::remove_reference_t<Visit>>,
                reinterpret_cast<LPARAM>(&walk));
    walk.RethrowFailure();
}

// visit(HWND) for every top-level window of one thread.
template <typename Visit> void ForEachThreadWindow(DWORD threadId, Visit&& visit) {
    enumerate_detail::Walk<std::remove_reference_t<Visit>> walk{visit, nullptr};
    EnumThreadWindows(threadId, &enumerate_detail::WindowStep<std::remove_reference_t<Visit>>,
                      reinterpret_cast<LPARAM>(&walk));
    walk.RethrowFailure();
}

// visit(HWND) for every child window of `parent` and their children, in the system's order.
template <typename Visit> void ForEachChildWindow(HWND parent, Visit&& visit) {
    enumerate_detail::Walk<std::remove_reference_t<Visit>> walk{visit, nullptr};
    EnumChildWindows(parent, &enumerate_detail::WindowStep<std::remove_reference_t<Visit>>,
                     reinterpret_cast<LPARAM>(&walk));
    walk.RethrowFailure();
}

// visit(HMONITOR) for every display monitor, in the system's order.
template <typename Visit> void ForEachMonitor(Visit&& visit) {
    enumerate_detail::Walk<std::remove_reference_t<Visit>> walk{visit, nullptr};
    EnumDisplayMonitors(nullptr, nullptr,
                        &enumerate_detail::MonitorStep<std::remove_reference_t<Visit>>,
                        reinterpret_cast<LPARAM>(&walk));
    walk.RethrowFailure();
}

} // namespace kf
