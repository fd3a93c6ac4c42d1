// Rows that name a program: what a text names, which windows it applies to, where a window's
// program is read from, and the run and the watcher with such rows.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake_window_ops.h"
#include "rules/placement.h"
#include "rules/row_target.h"
#include "rules/window_program.h"
#include "survey/window_lines.h"
#include "watcher_decisions/placement_tracker.h"

namespace kf {
namespace {

using test_support::FakeWindowOps;

TEST(ParseRowText, WhichTextsNameAProgramAndWhatTheRestIs) {
    struct Case {
        std::u16string text;
        std::u16string program; // folded; empty: names none
        std::u16string rest;
    };
    const Case cases[] = {
        {u"notepad.exe", u"notepad.exe", u""},
        {u"NotePad.EXE", u"notepad.exe", u""},
        {u"notepad.exe Untitled", u"notepad.exe", u"untitled"},
        {u"notepad.exe   a.txt - ", u"notepad.exe", u"a.txt - "}, // spaces after the name go
        {u"x.exe   ", u"x.exe", u""},                             // only spaces: no rest
        {u"  x.exe", u"x.exe", u""},
        {u"My Tool.exe Report", u"my tool.exe", u"report"}, // a name may hold spaces
        {u"C:\\Tools\\x.exe", u"x.exe", u""},               // a path: its file name counts
        {u"C:\\Program Files\\Ed\\ed.exe draft", u"ed.exe", u"draft"},
        {u"/opt/x.exe", u"x.exe", u""},
        {u"run.exe.exe", u"run.exe.exe", u""},
        {u"setup.exe.log viewer.exe", u"setup.exe.log viewer.exe", u""},
        // Not a program: a piece of a title, as always.
        {u".exe", u"", u""},
        {u"  .exe rest", u"", u""},
        {u"C:\\Tools\\.exe", u"", u""},
        {u"a|b.exe", u"", u""},
        {u"what?.exe", u"", u""},
        {u"notepad.exes", u"", u""},
        {u"notepad.ex", u"", u""},
        {u"notepad", u"", u""},
        {u"Untitled - Notepad", u"", u""},
        {u"", u"", u""},
    };
    for (const Case& test : cases) {
        const RowTarget target = ParseRowText(test.text);
        EXPECT_EQ(target.foldedProgram, test.program) << ToUtf8(test.text);
        EXPECT_EQ(target.foldedRest, test.rest) << ToUtf8(test.text);
        EXPECT_EQ(target.foldedText, FoldAsciiCase(test.text)) << ToUtf8(test.text);
    }
}

TEST(RowApplies, ByProgramByProgramAndTitleAndByTitle) {
    struct Case {
        std::u16string row;
        std::u16string title;
        std::u16string program;
        bool applies;
    };
    const Case cases[] = {
        // By program: whatever the title, also none.
        {u"notepad.exe", u"a.txt - Notepad", u"notepad.exe", true},
        {u"notepad.exe", u"", u"NOTEPAD.EXE", true},
        {u"NOTEPAD.EXE", u"Settings", u"notepad.exe", true},
        {u"notepad.exe", u"Notepad tips - Browser", u"browser.exe", false},
        {u"notepad.exe", u"Untitled - Notepad", u"", false}, // program not readable
        {u"C:\\Windows\\notepad.exe", u"x", u"notepad.exe", true},
        {u"x.exe   ", u"x", u"x.exe", true},
        // By program and title.
        {u"notepad.exe Untitled", u"Untitled - Notepad", u"notepad.exe", true},
        {u"notepad.exe untitled", u"UNTITLED - Notepad", u"notepad.exe", true},
        {u"notepad.exe Untitled", u"a.txt - Notepad", u"notepad.exe", false},
        {u"notepad.exe Untitled", u"Untitled - Paint", u"mspaint.exe", false},
        // By title, as always: a program's text still matches titles that contain it.
        {u"notepad.exe", u"Where is notepad.exe?", u"browser.exe", true},
        {u"notepad.exe Untitled", u"notepad.exe Untitled.txt", u"", true},
        {u"Notepad", u"Notepad tips - Browser", u"browser.exe", true},
        {u"Notepad", u"a.txt - Notepad", u"notepad.exe", true},
        {u".exe", u"setup.exe - Installer", u"setup.exe", true},
        {u".exe", u"Installer", u"setup.exe", false},
        {u"", u"anything", u"x.exe", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(RowApplies(ParseRowText(test.row), test.title, test.program), test.applies)
            << ToUtf8(test.row) << " / " << ToUtf8(test.title) << " / " << ToUtf8(test.program);
}

// A row's program and a window's are one file's name when the file system would take them for
// one: each UTF-16 unit upper-cased, no locale's rules, no unit made into two.
TEST(IsRowProgram, NamesAreFoldedAsTheFileSystemFoldsThem) {
    struct Case {
        const char* name;
        std::u16string row;
        std::u16string program;
        bool same;
    };
    const Case cases[] = {
        {"A-Z", u"notepad.exe", u"NotePad.EXE", true},
        {"Latin-1 accented capitals", u"ÉDITEUR.EXE", u"éditeur.exe", true},
        {"an accent is not dropped", u"editeur.exe", u"éditeur.exe", false},
        {"ÿ and Ÿ", u"ÿ.exe", u"Ÿ.EXE", true},
        {"Latin Extended-A pairs", u"łódź.exe", u"ŁÓDŹ.EXE", true},
        {"ß is not SS", u"straße.exe", u"STRASSE.EXE", false},
        {"ß is itself", u"straße.exe", u"STRAßE.EXE", true},
        {"dotless ı is not I", u"ıexplore.exe", u"IEXPLORE.EXE", false},
        {"dotted İ is not i", u"İexplore.exe", u"iexplore.exe", false},
        {"i and I", u"iexplore.exe", u"IEXPLORE.EXE", true},
        {"Cyrillic", u"блокнот.exe", u"БЛОКНОТ.EXE", true},
        {"Greek, final sigma and an accented vowel", u"σημειώσεις.exe", u"ΣΗΜΕΙΏΣΕΙΣ.EXE", true},
        {"another length", u"notepad.exe", u"notepad.exe ", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(IsRowProgram(ParseRowText(test.row), test.program), test.same);
        EXPECT_EQ(SameProgramNameByTable(test.program, test.row), test.same);
    }
}

// The comparison is the caller's: a window manager's, the watcher's tracker's.
TEST(IsRowProgram, TheComparisonGivenDecides) {
    const ProgramNamesEqual exact = [](std::u16string_view a, std::u16string_view b) {
        return a == b;
    };
    const RowTarget target = ParseRowText(u"Tool.exe");
    EXPECT_TRUE(IsRowProgram(target, u"TOOL.EXE"));
    EXPECT_FALSE(IsRowProgram(target, u"TOOL.EXE", exact));
    EXPECT_FALSE(RowApplies(target, u"Untitled", u"TOOL.EXE", exact));
    EXPECT_FALSE(MatchesAnyRule(u"Untitled", u"TOOL.EXE", {target}, exact));
    EXPECT_TRUE(MatchesAnyRule(u"Untitled", u"TOOL.EXE", {target}));

    PlacementTracker exactly(exact);
    PlacementTracker folding;
    const std::vector<SurveyedWindow> survey{{1, true, u"Untitled", false, u"TOOL.EXE"}};
    EXPECT_TRUE(exactly.Survey(survey, {u"Tool.exe"}).empty());
    EXPECT_EQ(folding.Survey(survey, {u"Tool.exe"}).size(), 1u);
}

// Processes as the system would answer for them; an id can be handed out again.
class FakeProcesses final : public ProcessQueries, public WindowProcesses {
public:
    struct Process {
        std::uint64_t started = 0;
        std::optional<std::u16string> path; // none: protected
    };
    std::map<ProcessId, Process> processes;
    std::map<std::uintptr_t, ProcessId> windowProcess;
    std::map<std::uintptr_t, std::vector<std::uintptr_t>> children;

    std::optional<std::uint64_t> StartTime(ProcessId process) override {
        ++startReads;
        const auto found = processes.find(process);
        if (found == processes.end() || !found->second.path)
            return std::nullopt; // gone, or protected: not even opened
        return found->second.started;
    }
    std::optional<std::u16string> ImagePath(ProcessId process) override {
        ++imageReads;
        const auto found = processes.find(process);
        return found == processes.end() ? std::nullopt : found->second.path;
    }
    ProcessId ProcessOf(std::uintptr_t window) override { return windowProcess[window]; }
    std::vector<std::uintptr_t> Children(std::uintptr_t window) override {
        return children[window];
    }
    int imageReads = 0;
    int startReads = 0;
};

TEST(ProgramCache, ReadsEachProcessOnceAndTellsAReusedIdFromTheProcessBefore) {
    FakeProcesses system;
    system.processes[40] = {1000, u"C:\\Windows\\notepad.exe"};
    system.processes[41] = {1001, std::nullopt}; // protected
    ProgramCache cache(system);
    EXPECT_EQ(cache.ProgramOf(40), u"notepad.exe");
    EXPECT_EQ(cache.ProgramOf(40), u"notepad.exe");
    cache.Sweep(); // the next pass asks for the start time again, not for the image
    EXPECT_EQ(cache.ProgramOf(40), u"notepad.exe");
    EXPECT_EQ(system.imageReads, 1);
    EXPECT_EQ(system.startReads, 2);
    EXPECT_EQ(cache.ProgramOf(41), u""); // only its title counts
    EXPECT_EQ(cache.ProgramOf(0), u"");
    // Notepad ends and its id is handed to another program: a new start time, a new read.
    system.processes[40] = {2000, u"C:\\Tools\\calc.exe"};
    cache.Sweep();
    EXPECT_EQ(cache.ProgramOf(40), u"calc.exe");
    EXPECT_EQ(system.imageReads, 2);
    // Gone: nothing, and nothing of it is kept.
    system.processes.erase(40);
    cache.Sweep();
    EXPECT_EQ(cache.ProgramOf(40), u"");
    system.processes[40] = {2000, u"C:\\Tools\\calc.exe"};
    EXPECT_EQ(cache.ProgramOf(40), u"calc.exe");
    EXPECT_EQ(system.imageReads, 3);
    // A sweep keeps what was asked about or touched since the last one.
    system.processes[42] = {3000, u"C:\\x\\mail.exe"};
    EXPECT_EQ(cache.ProgramOf(42), u"mail.exe");
    cache.Sweep();
    cache.Touch(42);
    cache.Sweep();
    EXPECT_EQ(cache.ProgramOf(42), u"mail.exe");
    EXPECT_EQ(cache.ProgramOf(40), u"calc.exe");
    EXPECT_EQ(system.imageReads, 5); // 40 was swept, 42 kept
}

TEST(ProgramOfWindow, AStoreAppsFrameCountsAsTheWindowOfTheAppItFrames) {
    FakeProcesses system;
    system.processes[10] = {1, u"C:\\Windows\\System32\\ApplicationFrameHost.exe"};
    system.processes[20] = {2, u"C:\\Program Files\\WindowsApps\\Calc\\CalculatorApp.exe"};
    system.processes[30] = {3, u"C:\\Windows\\notepad.exe"};
    system.processes[50] = {5, std::nullopt};
    ProgramCache cache(system);
    // The frame (100) holds a child of its own process first, then the app's content.
    system.windowProcess = {{100, 10}, {101, 10}, {102, 20}, {200, 30},
                            {300, 10}, {400, 10}, {401, 50}};
    system.children[100] = {101, 102};
    system.children[200] = {201};
    system.children[400] = {401};
    struct Case {
        std::uintptr_t window;
        std::u16string program;
        ProcessId own;
    };
    const Case cases[] = {
        {100, u"CalculatorApp.exe", 10},
        {200, u"notepad.exe", 30},              // not a frame: its children are not asked
        {300, u"ApplicationFrameHost.exe", 10}, // frames nothing yet
        {400, u"ApplicationFrameHost.exe", 10}, // its app cannot be read
        {999, u"", 0},                          // gone
    };
    for (const Case& test : cases) {
        ProcessId own = 1234;
        EXPECT_EQ(ProgramOfWindow(test.window, system, cache, &own), test.program) << test.window;
        EXPECT_EQ(own, test.own) << test.window;
    }
    EXPECT_TRUE(IsStoreFrameHost(u"applicationframehost.EXE"));
}

// The run with program rows: one window per distinct title, in list order; a program row finds
// the program's window where another program's window bears the same title, and passes over a
// title none of its windows bear; the report names the program.
TEST(RunRule, ARowNamingAProgramActsOnThatProgramsWindowsOnly) {
    struct Case {
        const char* name;
        std::u16string row;
        std::vector<std::string> placed; // "<handle>" in order
        std::vector<std::u16string> programs;
    };
    const Case cases[] = {
        {"program", u"notepad.exe", {"101", "103"}, {u"notepad.exe", u"notepad.exe"}},
        {"program and title", u"notepad.exe Untitled", {"103"}, {u"notepad.exe"}},
        {"title", u"Notepad", {"101", "104", "102", "103"}, {u"", u"", u"", u""}},
        {"path", u"C:\\Windows\\NOTEPAD.EXE", {"101", "103"}, {u"notepad.exe", u"notepad.exe"}},
        {"no such program", u"paint.exe", {}, {}},
        {"bare .exe", u".exe", {}, {}},
    };
    for (const Case& test : cases) {
        FakeWindowOps ops;
        ops.AddWindow(u"a.txt - Notepad", u"notepad.exe");        // 101
        ops.AddWindow(u"Notepad tips - Browser", u"browser.exe"); // 102
        ops.AddWindow(u"Untitled - Notepad", u"notepad.exe");     // 103
        ops.AddWindow(u"Notepad settings", u"");                  // 104, protected
        ops.AddWindow(u"Untitled - Notepad", u"browser.exe");     // 105, same title
        const std::vector<std::u16string> lines{u"a.txt - Notepad", u"Notepad settings",
                                                u"Notepad tips - Browser", u"Untitled - Notepad"};
        RunRecord record;
        record.row = 1;
        RunRule({test.row, u"1", u"2", u"30", u"40"}, false, lines, ops, &record);
        std::vector<std::string> placed;
        std::vector<std::u16string> programs;
        for (const WindowReport& report : record.reports) {
            placed.push_back(std::to_string(report.window));
            programs.push_back(report.program);
        }
        EXPECT_EQ(placed, test.placed) << test.name;
        EXPECT_EQ(programs, test.programs) << test.name;
    }
}

TEST(RunRule, ARowNamingAProgramStillMatchesTitlesThatContainItsText) {
    FakeWindowOps ops;
    ops.AddWindow(u"Where is notepad.exe? - Browser", u"browser.exe");
    RunRecord record;
    RunRule({u"notepad.exe", u"1", u"2", u"30", u"40"}, false, {u"Where is notepad.exe? - Browser"},
            ops, &record);
    ASSERT_EQ(record.reports.size(), 1u);
    EXPECT_EQ(record.reports[0].program, u""); // not the program's window: not named
    EXPECT_EQ(ops.log.front(), "find where is notepad.exe? - browser");
}

TEST(PlacementTracker, RowsNamingAProgramMatchByTheWindowsProgram) {
    const std::vector<std::u16string> rules{u"notepad.exe", u"notepad.exe Untitled", u"Notepad"};
    PlacementTracker tracker;
    std::vector<SurveyedWindow> survey{
        {1, true, u"a.txt - Notepad", false, u"notepad.exe"},
        {2, true, u"Untitled - Notepad", false, u"NOTEPAD.EXE"},
        {3, true, u"Notepad tips - Browser", false, u"browser.exe"},
        {4, true, u"Calculator", false, u"notepad.exe"},
        {5, true, u"Calculator", false, u""},
    };
    const std::vector<PlacementDue> due = tracker.Survey(survey, rules);
    ASSERT_EQ(due.size(), 4u);
    EXPECT_EQ(due[0].rows, (std::vector<int>{1, 3}));
    EXPECT_EQ(due[1].rows, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(due[2].rows, (std::vector<int>{3}));
    EXPECT_EQ(due[3].rows, (std::vector<int>{1}));
    EXPECT_EQ(due[3].handle, 4u);
}

} // namespace
} // namespace kf

namespace kf {
namespace {

TEST(WindowListLine, SaysWhatARuleNeedsToNameTheWindowAndPutItBack) {
    ListedWindow window{u"notepad.exe", u"Untitled - Notepad", 10, -20, 640, 480};
    window.monitor = 0;
    EXPECT_EQ(WindowListLine(window),
              u"notepad.exe \"Untitled - Notepad\": 10, -20, 640 x 480, monitor 0");
    window.maximized = true;
    window.minimized = true;
    window.monitor = 2;
    EXPECT_EQ(
        WindowListLine(window),
        u"notepad.exe \"Untitled - Notepad\": 10, -20, 640 x 480, maximized, minimized, monitor 2");
    window.program.clear();
    window.title.clear();
    window.maximized = window.minimized = false;
    window.monitor.reset();
    EXPECT_EQ(WindowListLine(window), u"(program unknown) \"\": 10, -20, 640 x 480, no monitor");
}

// One line per window whatever its title holds, and the title's end certain.
TEST(WindowListLine, TheTitleIsQuotedSoThatNoTitleBreaksTheLine) {
    const struct {
        std::u16string title;
        std::u16string quoted;
    } cases[] = {
        {u"Untitled - Notepad", u"\"Untitled - Notepad\""},
        {u"Say \"hi\"", u"\"Say \\\"hi\\\"\""},
        {u"C:\\Temp\\", u"\"C:\\\\Temp\\\\\""},
        {u"a\tb\r\nc", u"\"a\\tb\\r\\nc\""},
        {u"bell\x07 del\x7F", u"\"bell\\u0007 del\\u007F\""},
        {u"caf\u00E9 \u65E5\u672C", u"\"caf\u00E9 \u65E5\u672C\""}, // only control characters
        // A C1 control (NEL ends a line for some readers), the line and paragraph separators,
        // and a right-to-left override that would show the rest of the line reversed.
        {u"a\u0085b\u009Fc", u"\"a\\u0085b\\u009Fc\""},
        {u"one\u2028two\u2029", u"\"one\\u2028two\\u2029\""},
        {u"x\u202Egpj.exe\u2066\u2069", u"\"x\\u202Egpj.exe\\u2066\\u2069\""},
        {u"\u00A0\u2027\u202F", u"\"\u00A0\u2027\u202F\""}, // their neighbours are left
    };
    for (const auto& item : cases)
        EXPECT_EQ(Quoted(item.title), item.quoted) << ToUtf8(item.title);
    ListedWindow window{u"a.exe", u"x\"y", 1, 2, 3, 4};
    window.monitor = 0;
    EXPECT_EQ(WindowListLine(window), u"a.exe \"x\\\"y\": 1, 2, 3 x 4, monitor 0");
}

} // namespace
} // namespace kf
