// kf_e2e.exe: the end-to-end tests of Kestrafold.exe.
//
//   kf_e2e.exe --kestrafold=PATH [--target=PATH] [GoogleTest options]
//
// PATH may be a Windows path or a Unix path (taken as a path on Wine's Z: drive). The path of
// kf_target.exe defaults to the folder of this program.

#include "harness/harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::wstring WindowsPath(std::wstring path) {
    if (!path.empty() && path.front() == L'/') {
        path = L"Z:" + path;
    }
    for (wchar_t &c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

std::wstring BesideThisProgram(const wchar_t *name) {
    wchar_t buffer[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    std::wstring path = buffer;
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + name;
}

} // namespace

int main(int argc, char **argv) {
    // Physical pixels, as the per-monitor aware program sees and reports them.
    if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
        SetProcessDPIAware();
    }
    testing::InitGoogleTest(&argc, argv);

    kfe2e::RunSettings &settings = kfe2e::Settings();
    settings.targetPath = BesideThisProgram(L"kf_target.exe");
    if (const char *path = std::getenv("KF_E2E_KESTRAFOLD")) {
        settings.kestrafoldPath = WindowsPath(kfe2e::Widen(path));
    }
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.rfind("--kestrafold=", 0) == 0) {
            settings.kestrafoldPath = WindowsPath(kfe2e::Widen(argument.substr(13)));
        } else if (argument.rfind("--target=", 0) == 0) {
            settings.targetPath = WindowsPath(kfe2e::Widen(argument.substr(9)));
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    std::printf("Kestrafold: %s\nDisplay: %d DPI\n", kfe2e::Narrow(settings.kestrafoldPath).c_str(),
                kfe2e::SystemDpi());
    return RUN_ALL_TESTS();
}
