#pragma once
// Thin owners for the Win32 handles the program keeps.

#include <windows.h>

#include <utility>

namespace kf {

template <typename Handle, typename Traits> class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other)
            Reset(std::exchange(other.handle_, Handle{}));
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    Handle Get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Handle{}; }
    // Closes the held handle before taking the new one; without an argument it only closes. Null
    // is the one value treated as empty.
    void Reset(Handle handle = Handle{}) {
        if (handle_ != Handle{})
            Traits::Close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_{};
};

struct KeyTraits {
    static void Close(HKEY key) { RegCloseKey(key); }
};
struct FontTraits {
    static void Close(HFONT font) { DeleteObject(font); }
};
// DestroyWindow works only on the thread that created the window, so the owner must be reset or
// destroyed there.
struct WindowTraits {
    static void Close(HWND window) { DestroyWindow(window); }
};

struct KernelTraits {
    static void Close(HANDLE handle) { CloseHandle(handle); }
};

using UniqueKey = UniqueHandle<HKEY, KeyTraits>;
using UniqueKernelHandle = UniqueHandle<HANDLE, KernelTraits>;
using UniqueFont = UniqueHandle<HFONT, FontTraits>;
using UniqueWindow = UniqueHandle<HWND, WindowTraits>;

// An SRW lock held exclusively while this lives: let go however the scope is left, so that an
// allocation that throws under the lock cannot leave it held (the next taker, the icon's thread
// or the worker's, would wait for ever; the lock is not re-entrant).
class ExclusiveLock {
public:
    explicit ExclusiveLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    ~ExclusiveLock() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

} // namespace kf
