#pragma once
// GoogleTest's port customisation for mingw-w64 with the win32 thread model, whose standard
// library has no std::mutex or std::condition_variable. GoogleTest needs them only for its
// Notification; on Windows its Mutex is built on the system's own primitives. This one waits
// by polling, which is enough for the single-threaded test driver.

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification &) = delete;
    Notification &operator=(const Notification &) = delete;

    void Notify() { notified_.store(true); }
    void WaitForNotification() {
        while (!notified_.load()) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

} // namespace internal
} // namespace testing
