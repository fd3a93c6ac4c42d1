// What the executable says about itself: icon, version record and manifest.

#include "harness/harness.h"

#include <gtest/gtest.h>

namespace kfe2e {
namespace {

// Reads the icon, version record and manifest straight from the executable's file, without running
// it. SetUp maps the file as a resource module and TearDown unmaps it, so each test has a handle
// of its own. The icon and manifest tests look resources up through that handle, while the version
// test works from the path, because the version functions open the file themselves.
class Identity : public testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryExW(Settings().kestrafoldPath.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr) << "cannot read " << Narrow(Settings().kestrafoldPath);
    }
    void TearDown() override {
        // TearDown also runs after the assertion in SetUp has failed, and then there is no handle
        // to free.
        if (module) {
            FreeLibrary(module);
        }
    }

    // Returns a copy of the resource's bytes, so the result stays valid after the module is freed.
    // A resource that is not found gives an empty string.
    std::string Resource(LPCWSTR name, LPCWSTR type) const {
        HRSRC found = FindResourceW(module, name, type);
        if (!found) {
            return {};
        }
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        return std::string(data, SizeofResource(module, found));
    }

    HMODULE module = nullptr;
};

TEST_F(Identity, CarriesTheIconMainIcon) {
    EXPECT_NE(FindResourceW(module, L"MAINICON", RT_GROUP_ICON), nullptr);
}

TEST_F(Identity, VersionRecordNamesKestrafold100) {
    const std::wstring& path = Settings().kestrafoldPath;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_GT(size, 0u) << "no version record";
    std::vector<BYTE> record(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, record.data()));

    void* value = nullptr;
    UINT length = 0;
    // The pointer stored in value leads into record, so record has to outlive every read through
    // it.
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_GE(length, 4u);
    // Language and code page, in this order, make up the 040904E4 block name in the string queries
    // below.
    EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0409);
    EXPECT_EQ(static_cast<const WORD*>(value)[1], 0x04E4);

    const std::pair<const wchar_t*, const wchar_t*> strings[] = {
        {L"FileDescription", L"Kestrafold"},
        {L"ProductName", L"Kestrafold"},
        {L"FileVersion", L"1.0.0.0"},
        {L"ProductVersion", L"1.0.0.0"}};
    for (const auto& [name, expected] : strings) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
        ASSERT_TRUE(VerQueryValueW(record.data(), query.c_str(), &value, &length)) << Narrow(name);
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), expected) << Narrow(name);
    }
}

TEST_F(Identity, ManifestDeclaresPerMonitorDpiCommonControls6AsInvokerAndTheSystems) {
    const std::string manifest = Resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    const char* expected[] = {
        "True/PM",
        "Microsoft.Windows.Common-Controls",
        "6.0.0.0",
        "asInvoker",
        "uiAccess=\"false\"",
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}", // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // 10
    };
    // A plain, case-sensitive search of the bytes: it shows that each text occurs, not in which
    // element.
    for (const char* text : expected) {
        EXPECT_NE(manifest.find(text), std::string::npos) << text;
    }
}

} // namespace
} // namespace kfe2e
