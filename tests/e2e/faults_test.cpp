// Faults a desktop tool meets, end to end: listed windows that go away or change their title
// before the run, a program that stops answering messages, thousands of windows with odd
// titles, and registry values that are huge, of every type, or deleted while the program runs.
//
// The tests that take long print what they measured ("[ measured ]" lines).

#include "rows_support.h"
#include "settings_support.h"
#include "target/farm_titles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kfe2e {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const std::wstring kRoot = Kestrafold::kSettingsRoot;

bool IsClosingMessage(const std::optional<MessageBoxInfo>& box) {
    return box && kfe2e::IsClosingMessage(box->text);
}

std::wstring Wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

// Whether the window's thread takes a message within `timeout`.
bool Answers(const Window& window, Milliseconds timeout = 2s) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window.Handle(), WM_NULL, 0, 0, SMTO_NORMAL,
                               static_cast<UINT>(timeout.count()), &ignored) != 0;
}

bool EndsAt(const Window& window, const Rect& rect, Milliseconds timeout = 3s) {
    return WaitUntil([&] { return window.ScreenRect() == rect; }, timeout);
}

class RunFixture : public RowsFixture {
protected:
    // Refreshes the window list, waiting up to `timeout` for the click to return.
    double Refresh(Milliseconds timeout = kDefaultTimeout) const {
        const auto start = Clock::now();
        Control("WL_Refresh").Send(BM_CLICK, 0, 0, timeout);
        return SecondsSince(start);
    }

    struct RunResult {
        std::optional<MessageBoxInfo> box; // the box the run ended with
        double seconds = 0;                // from the click until that box was up
    };

    // Clicks the main button and dismisses the box that ends the run.
    RunResult Run(Milliseconds timeout = kDefaultTimeout) const {
        RunResult result;
        const auto start = Clock::now();
        Control("btnKestrafold").PostClick();
        // The box disables the main window as it opens. Looking for the box itself walks every
        // top-level window, which takes long among thousands, so the time is taken here.
        const Window main = kf.MainWindow();
        WaitUntil([&] { return !main.Enabled(); }, timeout, 5ms);
        result.seconds = SecondsSince(start);
        result.box = kf.WaitForMessageBox(timeout);
        if (result.box) {
            DismissMessageBox(*result.box);
            WaitUntil([&] { return kf.MainWindow().Enabled(); });
        }
        return result;
    }
};

// ---- Windows that change under the run --------------------------------------------------------

class FaultWindows : public RunFixture {};

TEST_F(FaultWindows, AListedWindowClosedOrRenamedSinceTheFillIsPassedOverWithoutAMessage) {
    TargetProcess target;
    const Rect home = Rect::FromSize(50, 50, 300, 200);
    // Listed in this order, so the windows that went away come before the one that stays.
    const Window closing = target.Open(L"Fault window 1 closing", home);
    const Window renamed = target.Open(L"Fault window 2 renamed", home);
    const Window staying = target.Open(L"Fault window 3 staying", home);
    Refresh();
    target.Close(closing);
    // The new title still holds the row's text: only the look-up by the listed title misses it.
    target.SetTitle(renamed, L"Fault window 2 renamed since");
    const Rect wanted = Rect::FromSize(140, 120, 360, 240);
    SetRow(1, Placing(L"fault window", wanted));
    // Rows that reach only the gone titles: their bad numbers are never converted.
    SetRow(2, {L"window 1 closing", L"bad", L"bad", L"bad", L"bad"});
    SetRow(3, {L"window 2 renamed", L"bad", L"bad", L"bad", L"bad"});

    const RunResult run = Run();
    ASSERT_TRUE(run.box.has_value()) << "the run showed no box";
    EXPECT_TRUE(IsClosingMessage(run.box)) << "the run ended with: " << Narrow(run.box->text);
    EXPECT_TRUE(kf.NoMessageBoxFor(300ms)) << "a second box followed the run";
    EXPECT_TRUE(EndsAt(staying, wanted)) << staying.ScreenRect();
    EXPECT_EQ(renamed.ScreenRect(), home) << "the renamed window was placed";
    EXPECT_TRUE(Answers(kf.MainWindow()));
}

// ---- A program that stops answering ------------------------------------------------------------

class FaultHung : public RunFixture {};

TEST_F(FaultHung, AWindowThatStopsAnsweringFreezesNeitherTheRunNorTheWindowsAfterIt) {
    TargetProcess hanging;
    TargetProcess answering;
    const Rect home = Rect::FromSize(60, 60, 300, 200);
    const Window hung = hanging.Open(L"Fault pair 1 stops answering", home);
    const Window alive = answering.Open(L"Fault pair 2 answers", home);
    Refresh();
    hanging.Hang();
    ASSERT_FALSE(Answers(hung, 200ms)) << "the target still answers after being hung";

    // Row 1 meets the hung window before the answering one; row 2 meets it once more and asks
    // for a maximize; row 3 places the answering window last.
    const Rect byRowOne = Rect::FromSize(150, 100, 340, 230);
    const Rect byRowThree = Rect::FromSize(210, 170, 380, 260);
    SetRow(1, Placing(L"fault pair", byRowOne));
    SetRow(2, Placing(L"stops answering", byRowOne), true);
    SetRow(3, Placing(L"pair 2 answers", byRowThree));
    const RunResult run = Run(30s);
    std::printf("[ measured ] run meeting a hung window twice: %.2f s\n", run.seconds);
    ASSERT_TRUE(run.box.has_value()) << "the run did not end within 30 s";
    EXPECT_TRUE(IsClosingMessage(run.box)) << "the run ended with: " << Narrow(run.box->text);
    EXPECT_LT(run.seconds, 5.0) << "the run waited too long for the hung window";
    EXPECT_TRUE(EndsAt(alive, byRowThree)) << alive.ScreenRect();
    EXPECT_TRUE(Answers(kf.MainWindow())) << "Kestrafold stopped answering";

    // Capture reads the hung window's rectangle without a message to it.
    SelectListed(L"Fault pair 1 stops answering");
    const Rect hungRect = hung.ScreenRect();
    const auto start = Clock::now();
    Control("btnCopy4").Send(BM_CLICK, 0, 0, 10s);
    std::printf("[ measured ] capture of the hung window: %.2f s\n", SecondsSince(start));
    EXPECT_EQ(ReadRow(4), Placing(L"Fault pair 1 stops answering", hungRect));
    EXPECT_TRUE(Answers(kf.MainWindow()));
}

// ---- Many windows and odd titles -----------------------------------------------------------

constexpr int kFarmWindows = 5000;

// kf_farm.exe with its windows open; ended with the object.
class Farm {
public:
    explicit Farm(int count) {
        const std::wstring eventName = L"kf_farm_ready_" + std::to_wstring(GetCurrentProcessId()) +
                                       L"_" + std::to_wstring(GetTickCount());
        ready_ = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
        std::wstring program = Settings().targetPath;
        program.erase(program.find_last_of(L"\\/") + 1);
        program += L"kf_farm.exe";
        process_.Start(program, std::to_wstring(count) + L" " + eventName);
        const HANDLE waits[] = {ready_, process_.Handle()};
        if (WaitForMultipleObjects(2, waits, FALSE, 120000) != WAIT_OBJECT_0) {
            throw HarnessError("kf_farm.exe did not open its windows (exit code " +
                               std::to_string(process_.ExitCode()) + ")");
        }
    }
    ~Farm() { CloseHandle(ready_); }
    Farm(const Farm&) = delete;
    Farm& operator=(const Farm&) = delete;

private:
    HANDLE ready_ = nullptr;
    Process process_;
};

// The farm's window with this whole title (titles other than the repeated ones are unique).
Window FarmWindow(const std::u16string& title) {
    for (const Window& window : TopLevelWindows()) {
        if (window.Title() == Wide(title)) {
            return window;
        }
    }
    throw HarnessError("no farm window titled \"" + Narrow(Wide(title)) + "\"");
}

std::wstring ListedForm(const std::u16string& title) {
    return Wide(title.substr(0, 255));
}

class FaultFarm : public RunFixture {};

TEST_F(FaultFarm, FiveThousandWindowsWithOddTitlesAreListedAndPlaced) {
    auto start = Clock::now();
    const Farm farm(kFarmWindows);
    const double openSeconds = SecondsSince(start);
    const std::vector<std::u16string> titles = kffarm::FarmTitles(kFarmWindows);

    const double refreshSeconds = Refresh(120s);
    start = Clock::now();
    const std::vector<std::wstring> expected = ExpectedWindowList();
    const double plainSeconds = SecondsSince(start);
    const std::vector<std::wstring> lines = Control("ListBox1").Lines();
    ASSERT_TRUE(Answers(kf.MainWindow()));

    // The whole list, as a plain enumeration and sort in this process gives it.
    ASSERT_EQ(lines.size(), expected.size());
    const auto mismatch = std::mismatch(lines.begin(), lines.end(), expected.begin());
    EXPECT_TRUE(mismatch.first == lines.end())
        << "line " << (mismatch.first - lines.begin()) << " is \"" << Narrow(*mismatch.first)
        << "\", expected \"" << Narrow(*mismatch.second) << "\"";
    // Each distinct farm title once: the repeats, exact and in capitals, make a single line.
    std::set<std::wstring> farmLines;
    for (const std::u16string& title : titles) {
        farmLines.insert(ListedForm(title));
    }
    const auto listedFarmLines = std::count_if(
        lines.begin(), lines.end(), [&](const auto& line) { return farmLines.count(line) > 0; });
    EXPECT_EQ(listedFarmLines, kFarmWindows - 2);
    for (const std::wstring& line : lines) {
        EXPECT_LE(line.size(), 255u) << Narrow(line);
    }
    // A few lengths either side of the cut, and every odd title but the repeats, as they are.
    for (int length : {0, 1, 8, 254, 255, 256, 299, 300}) {
        const std::wstring listed = ListedForm(kffarm::TitleOfLength(length));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), listed), 1)
            << "the title of " << length << " units";
    }
    for (const std::u16string& title : kffarm::OddTitles()) {
        if (title.find(u"REPEATED") == std::u16string::npos &&
            title.find(u"repeated") == std::u16string::npos) {
            EXPECT_EQ(std::count(lines.begin(), lines.end(), Wide(title)), 1)
                << "\"" << Narrow(Wide(title)) << "\"";
        }
    }

    std::printf("[ measured ] %d windows: opened in %.2f s; refresh %.2f s (a plain enumeration "
                "and sort in the test: %.2f s), %zu lines\n",
                kFarmWindows, openSeconds, refreshSeconds, plainSeconds, lines.size());

    // Row 1 matches a hundred numbered windows (1000 to 1099); rows 2 and 3 match by a lone
    // surrogate and by Hebrew text, which must survive the folding and the look-up unchanged.
    const Rect byNumber = Rect::FromSize(300, 200, 250, 180);
    const Rect bySurrogate = Rect::FromSize(600, 220, 260, 190);
    const Rect byHebrew = Rect::FromSize(900, 240, 270, 200);
    SetRow(1, Placing(L"farm window 10", byNumber));
    SetRow(2, Placing(L"\xD800", bySurrogate));
    SetRow(3, Placing(L"\x05D7\x05DC\x05D5\x05DF", byHebrew));
    const RunResult run = Run(150s);
    std::printf("[ measured ] run placing 104 of them: %.2f s\n", run.seconds);
    ASSERT_TRUE(run.box.has_value()) << "the run did not end within 150 s";
    EXPECT_TRUE(IsClosingMessage(run.box)) << "the run ended with: " << Narrow(run.box->text);

    for (int number : {1000, 1050, 1099}) {
        const Window window = FarmWindow(kffarm::NumberedTitle(number));
        EXPECT_TRUE(window.Visible()) << number;
        EXPECT_TRUE(EndsAt(window, byNumber)) << number << ": " << window.ScreenRect();
    }
    EXPECT_FALSE(FarmWindow(kffarm::NumberedTitle(1100)).Visible());
    EXPECT_FALSE(FarmWindow(kffarm::NumberedTitle(100)).Visible());
    for (const std::u16string& title : {std::u16string(u"Farm lone high \xD800 surrogate"),
                                        std::u16string(u"Farm ends in a lone high \xD800"),
                                        std::u16string(u"Farm reversed \xDC00\xD800 pair")}) {
        const Window window = FarmWindow(title);
        EXPECT_TRUE(EndsAt(window, bySurrogate)) << Narrow(Wide(title)) << window.ScreenRect();
    }
    EXPECT_FALSE(FarmWindow(u"Farm lone low \xDC00 surrogate").Visible());
    const Window hebrew = FarmWindow(kffarm::OddTitles()[5]);
    EXPECT_TRUE(EndsAt(hebrew, byHebrew)) << hebrew.ScreenRect();

    EXPECT_TRUE(Answers(kf.MainWindow()));
    EXPECT_TRUE(kf.Close(30s)) << "Kestrafold did not end after the farm";
}

// ---- The registry ----------------------------------------------------------------------------

std::vector<BYTE> Bytes(std::wstring_view text, bool terminated = true) {
    std::vector<BYTE> data((text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t));
    std::memcpy(data.data(), text.data(), text.size() * sizeof(wchar_t));
    return data;
}

void SetValue(const std::string& control, DWORD type, const std::vector<BYTE>& data) {
    const StoredControl& stored = Stored(control);
    registry::Write(stored.Key(), stored.ValueName(), type, data.data(),
                    static_cast<DWORD>(data.size()));
}

// A text that tells where it was cut: position marks and letters beyond ASCII.
std::wstring LongText(std::size_t units) {
    std::wstring text;
    while (text.size() < units) {
        text += std::to_wstring(text.size()) + L"\u00e9\u20ac\u0436 ";
    }
    text.resize(units);
    return text;
}

TEST(FaultRegistry, AOneMebibyteTextLoadsWholeAndIsSavedBackWhole) {
    constexpr std::size_t kMebibyte = 1 << 20;
    const std::string control = "txtProgram4";
    registry::DeleteTree(kRoot);
    ShownStates others = DistinctStates();
    SeedStore(others);
    others.erase(control);
    // With its terminating zero, exactly 1 MiB of data.
    const std::wstring big = LongText(kMebibyte / sizeof(wchar_t) - 1);
    SetValue(control, REG_SZ, Bytes(big));

    Kestrafold kf;
    auto start = Clock::now();
    const std::optional<MessageBoxInfo> box = StartAndTakeStartBox(kf);
    const double startSeconds = SecondsSince(start);
    EXPECT_FALSE(box.has_value()) << "start box: " << Narrow(box ? box->text : L"");
    const std::wstring shown = kf.Control(control).Text();
    EXPECT_EQ(shown.size(), big.size());
    const auto differs = std::mismatch(shown.begin(), shown.end(), big.begin(), big.end());
    EXPECT_TRUE(differs.first == shown.end() && differs.second == big.end())
        << "the box differs from the stored text at unit " << (differs.first - shown.begin());
    ExpectShown(kf, others);

    start = Clock::now();
    ASSERT_TRUE(kf.Close(30s));
    std::printf("[ measured ] start with a 1 MiB text %.2f s, close %.2f s\n", startSeconds,
                SecondsSince(start));
    const std::optional<registry::Value> saved = registry::Read(Stored(control).Key(), L"Text");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(saved->data.size(), kMebibyte);
    EXPECT_TRUE(saved->AsText() == big) << "the saved text differs from the stored one";
    ExpectStored(others);
}

struct TypedValue {
    const char* label;
    DWORD type;
    std::vector<BYTE> data;
    bool text; // one of the two text types: shown, no box
};

std::ostream& operator<<(std::ostream& out, const TypedValue& value) {
    return out << value.label;
}

const std::wstring kTypedText = L"typed %TEMP% text";

const TypedValue kTypedValues[] = {
    {"None", REG_NONE, Bytes(kTypedText), false},
    {"String", REG_SZ, Bytes(kTypedText), true},
    {"ExpandString", REG_EXPAND_SZ, Bytes(kTypedText), true},
    {"Binary", REG_BINARY, {0x74, 0x00, 0x79, 0x00, 0x00, 0x00}, false},
    {"Dword", REG_DWORD, {0x2A, 0x00, 0x00, 0x00}, false},
    {"DwordBigEndian", REG_DWORD_BIG_ENDIAN, {0x00, 0x00, 0x00, 0x2A}, false},
    {"Link", REG_LINK, Bytes(L"\\Registry\\User\\Software", false), false},
    {"MultiString", REG_MULTI_SZ, Bytes(std::wstring(L"one\0two\0", 8)), false},
    {"Qword", REG_QWORD, {0x2A, 0, 0, 0, 0, 0, 0, 0}, false},
};

class FaultRegistryType : public testing::TestWithParam<TypedValue> {};

TEST_P(FaultRegistryType, OnlyTheTextTypesLoadAndABadOneCostsOnlyItsControl) {
    const TypedValue& value = GetParam();
    // A control in the middle, so that a load that stopped or skipped would show before and after.
    const std::string control = "txtBottom3";
    registry::DeleteTree(kRoot);
    ShownStates expected = DistinctStates();
    SeedStore(expected);
    SetValue(control, value.type, value.data);
    expected[control] = value.text ? kTypedText : Stored(control).layoutState;

    Kestrafold kf;
    const std::optional<MessageBoxInfo> box = StartAndTakeStartBox(kf);
    if (value.text) {
        EXPECT_FALSE(box.has_value()) << "start box: " << Narrow(box ? box->text : L"");
    } else {
        ASSERT_TRUE(box.has_value()) << "no error box";
        EXPECT_EQ(Narrow(box->text), "Invalid data type for 'Text'");
        EXPECT_EQ(box->icon, MessageBoxIcon::Stop);
    }
    ExpectShown(kf, expected);
    ASSERT_TRUE(kf.Close());
    ExpectStored(expected);
}

INSTANTIATE_TEST_SUITE_P(FaultRegistry, FaultRegistryType, testing::ValuesIn(kTypedValues),
                         [](const testing::TestParamInfo<TypedValue>& info) {
                             return std::string(info.param.label);
                         });

TEST(FaultRegistry, TheWholeKeyDeletedWhileRunningIsWrittenAnewByTheClose) {
    registry::DeleteTree(kRoot);
    SeedStore(DistinctStates());
    Kestrafold kf;
    ASSERT_FALSE(StartAndTakeStartBox(kf).has_value());
    ShownStates changed;
    bool checked = false;
    for (const StoredControl& control : StoredControls()) {
        changed[control.name] = control.isCheckBox ? ((checked = !checked) ? kChecked : kUnchecked)
                                                   : L"changed " + Widen(control.name);
    }
    SetShown(kf, changed);
    registry::DeleteTree(kRoot);
    ASSERT_FALSE(registry::KeyExists(kRoot));

    kf.MainWindow().Post(WM_CLOSE);
    if (!kf.WaitForExit(15s)) {
        const std::optional<MessageBoxInfo> box = kf.FindMessageBox();
        FAIL() << "Kestrafold did not end; box: " << Narrow(box ? box->text : L"(none)");
    }
    EXPECT_EQ(registry::SubKeys(kRoot).size(), StoredControls().size());
    for (const StoredControl& control : StoredControls()) {
        EXPECT_EQ(ValueNames(control.Key()), std::vector<std::wstring>{control.ValueName()})
            << control.name;
    }
    ExpectStored(changed);
}

} // namespace
} // namespace kfe2e
