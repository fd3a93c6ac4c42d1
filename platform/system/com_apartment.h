#pragma once
// COM for the user-interface thread, for as long as this lives: the accessible objects that the
// controls hand to screen readers, and the shell opening a page, need it.

#include <objbase.h>

namespace kf {

class ComApartment {
public:
    ComApartment()
        : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        // S_FALSE (already initialized on this thread) is paired too.
        if (SUCCEEDED(result_))
            CoUninitialize();
    }

private:
    HRESULT result_;
};

} // namespace kf
