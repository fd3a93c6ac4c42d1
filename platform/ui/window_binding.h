#pragma once
// The object a window procedure works for: bound to the window at WM_NCCREATE from the creation
// parameter, and let go at WM_NCDESTROY, so nothing the window receives afterwards can reach an
// object that is being destroyed.

#include <windows.h>

namespace kf {

// The object bound to `window`, or null (before WM_NCCREATE, and from WM_NCDESTROY on).
template <typename Object> Object* BoundObject(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* object =
            static_cast<Object*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
        return object;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return nullptr;
    }
    return reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

} // namespace kf
