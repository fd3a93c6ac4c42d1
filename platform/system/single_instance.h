#pragma once
// One copy of a mode per user session: the first copy holds a named mutex and marks a window
// of its own, so that a later copy can find it and hand over.

#include "platform/handles.h"

#include <windows.h>

#include <string>

namespace kf {

class SingleInstance {
public:
    // `name` names the mode ("RuleWindow", "Watcher"); the mutex lives in the session.
    explicit SingleInstance(const std::u16string& name);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // False when another copy of this mode already runs in the session.
    bool IsFirst() const noexcept { return first_; }

    // Marks `window` as this copy's window, for a later copy to find.
    void Mark(HWND window);
    // The window the first copy marked; waits up to `timeoutMs` for it to appear, since the
    // first copy may still be starting. Null when there is none.
    HWND FindFirst(DWORD timeoutMs) const;
    // The window the running copy of the mode `name` marked, looked for once without taking
    // part in the mode's one-copy rule. Null when none runs.
    static HWND FindRunning(const std::u16string& name);
    // Whether a copy of the mode `name` runs in the session, from its start (before its window
    // is marked) until its process ends.
    static bool IsRunning(const std::u16string& name);
    // The message a later copy posts to the first copy's window to hand over.
    static UINT HandOverMessage();

private:
    std::u16string property_;
    HANDLE mutex_ = nullptr;
    bool first_ = true;
};

} // namespace kf
