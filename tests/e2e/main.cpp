// kf_e2e.exe: the end-to-end tests of Kestrafold.exe.
//
//   kf_e2e.exe --kestrafold=PATH [--target=PATH] [GoogleTest options]
//
// With KF_E2E_SCREENSHOTS set to a folder, a screenshot of each failing test is saved there.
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
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

std::wstring BesideThisProgram(const wchar_t* name) {
    wchar_t buffer[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    std::wstring path = buffer;
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + name;
}

// Saves a screenshot at a test's first failure, while its windows are still up.
class ScreenshotOnFailure : public testing::EmptyTestEventListener {
public:
    explicit ScreenshotOnFailure(std::wstring folder) : folder_(std::move(folder)) {}

    void OnTestStart(const testing::TestInfo&) override { taken_ = false; }

    void OnTestPartResult(const testing::TestPartResult& result) override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        if (!result.failed() || taken_ || !test) {
            return;
        }
        taken_ = true;
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name) {
            if (c == '/' || c == '\\' || c == ':') {
                c = '_';
            }
        }
        const std::wstring path = folder_ + L"\\" + kfe2e::Widen(name) + L".bmp";
        try {
            kfe2e::SaveScreenshot(path);
            std::printf("Screenshot: %s\n", kfe2e::Narrow(path).c_str());
        } catch (const std::exception& error) {
            std::printf("No screenshot: %s\n", error.what());
        }
    }

private:
    std::wstring folder_;
    bool taken_ = false;
};

} // namespace

int main(int argc, char** argv) {
    // Physical pixels, as the per-monitor aware program sees and reports them.
    if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
        SetProcessDPIAware();
    }
    testing::InitGoogleTest(&argc, argv);

    kfe2e::RunSettings& settings = kfe2e::Settings();
    settings.targetPath = BesideThisProgram(L"kf_target.exe");
    if (const char* path = std::getenv("KF_E2E_KESTRAFOLD")) {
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
    if (const char* folder = std::getenv("KF_E2E_SCREENSHOTS"); folder && *folder) {
        const std::wstring path = WindowsPath(kfe2e::Widen(folder));
        for (std::size_t end = path.find(L'\\', 3); end != std::wstring::npos;
             end = path.find(L'\\', end + 1)) {
            CreateDirectoryW(path.substr(0, end).c_str(), nullptr);
        }
        CreateDirectoryW(path.c_str(), nullptr);
        testing::UnitTest::GetInstance()->listeners().Append(new ScreenshotOnFailure(path));
    }
    std::printf("Kestrafold: %s\nDisplay: %d DPI\n", kfe2e::Narrow(settings.kestrafoldPath).c_str(),
                kfe2e::SystemDpi());
    return RUN_ALL_TESTS();
}
