#include <gtest/gtest.h>

#include "core/error.h"
#include "core/text.h"
#include "fake_window_ops.h"
#include "undo/recording_ops.h"
#include "undo/undo_record.h"
#include "undo/undo_report.h"

#include <map>

namespace kf {
namespace {

using test_support::FakeWindowOps;

UndoEntry Entry(WindowHandle window, std::u16string title, std::u16string className = u"Notepad") {
    UndoEntry entry;
    // Process id and start time are fixed, so two entries differ just in what a test passes in.
    // The refusal tests look for 4242 in the written text.
    entry.identity = {window, 4242, 0x01DC2F00AABBCCDDull, std::move(className)};
    entry.title = std::move(title);
    // Mostly negative numbers, so that a lost sign shows. -1270 occurs once, which lets a test
    // find and replace it.
    entry.placement = {2, 3, -32000, -32000, -1, -1, {-1270, 5, -600, 1000}, true};
    return entry;
}

TEST(UndoRecord, EveryFieldAndAnyTitleComeBackAsTheyWere) {
    UndoRecord record;
    // The largest 64-bit handle; a signed or 32-bit conversion on the way would change it.
    record.entries.push_back(Entry(0xFFFFFFFFFFFFFFFFull, u"Untitled - Notepad"));
    // Tabs and line ends separate fields and lines in the written text, so they must be escaped
    // inside a title. The last two characters are a real backslash and a t, which must not come
    // back as a tab.
    record.entries.push_back(Entry(0x10, u"tab\there\\ and\r\nlines \\t", u""));
    // Half a surrogate pair would be lost if the title went through ToUtf8 on its way.
    record.entries.push_back(Entry(0x20, u"\xD800 lone surrogate"));
    record.entries.push_back(Entry(0x30, u""));
    // Both ends of the 32-bit range. The lowest is written as a subtraction because 2147483648
    // alone does not fit an int.
    record.entries.back().placement = {0,    1, 0, 0, 0, 0, {-2147483647 - 1, 0, 2147483647, 0},
                                       false};
    record.entries.back().identity.processStart = 0;
    const std::u16string text = EncodeUndoRecord(record);
    // A header and four window lines give four line ends: they stand between lines, and none
    // follows the last.
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 4) << "one line per window";
    EXPECT_EQ(DecodeUndoRecord(text), record);
    EXPECT_EQ(DecodeUndoRecord(EncodeUndoRecord({})), UndoRecord{});
}

TEST(UndoRecord, ATextThatIsNoSuchRecordIsRefusedWithTheReason) {
    const std::u16string good = EncodeUndoRecord({{Entry(0x10, u"A")}});
    const std::u16string header = good.substr(0, good.find(u'\n') + 1);
    const std::u16string line = good.substr(good.find(u'\n') + 1);
    // Changes the first match in the window line and keeps the header. If `from` is not there,
    // replace throws, so a changed format cannot leave a case testing the unchanged text.
    const auto replaced = [&](std::u16string_view from, std::u16string_view to) {
        std::u16string changed = line;
        changed.replace(changed.find(from), from.size(), to);
        return header + changed;
    };
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string reason;
    };
    // Each case breaks one rule. A closing line end already counts as a second window with one
    // empty field. 4294967296 is 2^32, one past the largest process id, and -2147483649 is one
    // below the lowest coordinate. The handle is in hexadecimal: sixteen digits put before the
    // "10" make eighteen, where 64 bits hold sixteen. Windows and fields are counted from 1 in the
    // reasons.
    const Case cases[] = {
        {"empty", u"", u"it is not a record this version of Kestrafold knows"},
        {"another version", u"Kestrafold undo record 2\n" + line,
         u"it is not a record this version of Kestrafold knows"},
        {"a field missing", header + line.substr(0, line.rfind(u'\t')),
         u"window 1: a line has 15 fields instead of 16"},
        {"a field too many", header + line + u"\tx",
         u"window 1: a line has 17 fields instead of 16"},
        {"an empty line", good + u"\n", u"window 2: a line has 1 fields instead of 16"},
        {"a number with a blank", replaced(u"\t4242\t", u"\t 4242\t"),
         u"window 1: field 2 is not a number in range"},
        {"a process id past 32 bits", replaced(u"\t4242\t", u"\t4294967296\t"),
         u"window 1: field 2 is not a number in range"},
        {"a coordinate past 32 bits", replaced(u"\t-1270\t", u"\t-2147483649\t"),
         u"window 1: field 11 is not a number in range"},
        {"a handle past 64 bits", header + u"1000000000000000" + line,
         u"window 1: field 1 is not a number in range"},
        {"no handle", replaced(u"10\t", u"0\t"), u"window 1: a window without a handle"},
        {"an unknown escape", replaced(u"\tA", u"\t\\x"),
         u"window 1: a text holds an unknown escape"},
        {"a cut escape", replaced(u"\tA", u"\t\\"),
         u"window 1: a text ends in the middle of an escape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeUndoRecord(c.text);
            ADD_FAILURE() << "read as a record";
        } catch (const Error& error) {
            // Both sides are turned into UTF-8 so that a failure prints as readable text.
            EXPECT_EQ(ToUtf8(error.message()), ToUtf8(c.reason));
        }
    }
}

TEST(IsSameWindow, TheSameHandleProcessAndClassWhateverTheTitle) {
    const WindowIdentity recorded{0x10, 4242, 777, u"Notepad"};
    struct Case {
        const char* name;
        WindowIdentity now;
        bool same;
    };
    // The start time tells a process from a later one with the same id. 0 means it is unknown now
    // and is not held against the window. The title is no part of the identity, so a renamed
    // window still counts as the same.
    const Case cases[] = {
        {"unchanged", recorded, true},
        {"another process", {0x10, 4243, 777, u"Notepad"}, false},
        {"the process id reused", {0x10, 4242, 778, u"Notepad"}, false},
        {"start time unknown now", {0x10, 4242, 0, u"Notepad"}, true},
        {"another class in the same process", {0x10, 4242, 777, u"Dialog"}, false},
        {"another handle", {0x11, 4242, 777, u"Notepad"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSameWindow(recorded, c.now), c.same);
    }
}

// Takes windows down from the fake's log position, so that the tests see when it happened.
class LoggingSnapshots : public WindowSnapshots {
public:
    explicit LoggingSnapshots(FakeWindowOps& ops) : ops_(ops) {}
    std::optional<UndoEntry> Take(WindowHandle window) override {
        ops_.log.push_back("snapshot " + std::to_string(window));
        if (gone.count(window))
            return std::nullopt;
        return Entry(window, u"w" + IntToText(static_cast<std::int64_t>(window)));
    }
    void EndRun() override { ops_.log.push_back("end run"); }
    std::map<WindowHandle, bool> gone;

private:
    FakeWindowOps& ops_;
};

TEST(RecordingWindowOps, TakesEachWindowDownOnceBeforeItsFirstChangeAndChangesNothingElse) {
    FakeWindowOps plain;
    FakeWindowOps recorded;
    for (FakeWindowOps* ops : {&plain, &recorded}) {
        ops->AddWindow(u"Untitled - Notepad");
        ops->AddWindow(u"Notes");
    }
    const std::vector<std::u16string> lines{u"Notes", u"Untitled - Notepad"};
    const RuleTexts first{u"note", u"1", u"2", u"3", u"4"};
    const RuleTexts second{u"notepad", u"5", u"6", u"7", u"8"};
    RunRule(first, true, lines, plain);
    RunRule(second, false, lines, plain);

    LoggingSnapshots snapshots(recorded);
    UndoRecorder recorder(snapshots);
    RecordingWindowOps ops(recorded, recorder);
    RunRule(first, true, lines, ops);
    RunRule(second, false, lines, ops);

    std::vector<std::string> withoutSnapshots;
    for (const std::string& call : recorded.log)
        if (call.rfind("snapshot", 0) != 0)
            withoutSnapshots.push_back(call);
    EXPECT_EQ(withoutSnapshots, plain.log) << "the run changed";
    EXPECT_EQ(recorded.log[0], "find notes");
    EXPECT_EQ(recorded.log[1], "snapshot 102");
    EXPECT_EQ(recorded.log[2], "show 102 1");
    EXPECT_EQ(std::count(recorded.log.begin(), recorded.log.end(), "snapshot 101"), 1);
    EXPECT_EQ(std::count(recorded.log.begin(), recorded.log.end(), "snapshot 102"), 1);

    EXPECT_EQ(std::count(recorded.log.begin(), recorded.log.end(), "end run"), 0);
    const UndoRecord record = recorder.Take();
    ASSERT_EQ(record.entries.size(), 2u);
    EXPECT_EQ(record.entries[0].identity.window, 102u);
    EXPECT_EQ(record.entries[1].identity.window, 101u);
    EXPECT_TRUE(recorder.Empty());
    // The processes the snapshots held open for the run are let go with its record.
    EXPECT_EQ(recorded.log.back(), "end run");
}

// A run cut short from outside must leave the record of what it changed: the record so far is
// handed on after each window is taken down, before that window's first change.
TEST(RecordingWindowOps, TheRecordSoFarIsKeptBeforeEachWindowsFirstChange) {
    FakeWindowOps fake;
    fake.AddWindow(u"Untitled - Notepad");
    fake.AddWindow(u"Notes");
    LoggingSnapshots snapshots(fake);
    std::vector<std::size_t> kept;
    UndoRecorder recorder(snapshots, [&](const UndoRecord& record) {
        kept.push_back(record.entries.size());
        fake.log.push_back("keep " + std::to_string(record.entries.size()));
    });
    RecordingWindowOps ops(fake, recorder);
    RunRule({u"note", u"1", u"2", u"3", u"4"}, false, {u"Notes", u"Untitled - Notepad"}, ops);

    EXPECT_EQ(kept, (std::vector<std::size_t>{1, 2}));
    const auto at = [&](const std::string& call) {
        return std::find(fake.log.begin(), fake.log.end(), call) - fake.log.begin();
    };
    EXPECT_LT(at("keep 1"), at("show 102 1"));
    EXPECT_LT(at("keep 2"), at("show 101 1"));
}

// The look a run takes at a window to see whether it is in place already is handed on to its
// record only when nothing came between it and the window's first change: a look at another
// window since, or a record taken without a look, reads the window afresh.
TEST(RecordingWindowOps, HandsOnTheLookJustBeforeAWindowsFirstChangeOnly) {
    class LookSnapshots : public WindowSnapshots {
    public:
        std::optional<UndoEntry> Take(WindowHandle window) override {
            taken.push_back(std::to_string(window) + " read");
            return Entry(window, u"w");
        }
        std::optional<UndoEntry> TakeAsLooked(WindowHandle window,
                                              const SettledWindow& looked) override {
            taken.push_back(std::to_string(window) + " as looked at " +
                            std::to_string(looked.rect.left));
            return Entry(window, u"w");
        }
        std::vector<std::string> taken;
    };
    FakeWindowOps fake;
    for (const char16_t* title : {u"One", u"Two", u"Three"})
        fake.AddWindow(title);
    fake.Place(101, 10, 0, 100, 100);
    fake.Place(102, 20, 0, 100, 100);
    LookSnapshots snapshots;
    UndoRecorder recorder(snapshots);
    RecordingWindowOps ops(fake, recorder);
    ops.Look(101);
    ops.Show(101, kShowNormal);
    ops.Look(101); // after its first change: taken down already
    ops.Place(101, 50, 50, 100, 100);
    ops.Look(102);
    ops.Look(101);
    ops.Show(102, kShowNormal);     // another window looked at since
    ops.Place(103, 0, 0, 100, 100); // no look at all
    EXPECT_EQ(snapshots.taken,
              (std::vector<std::string>{"101 as looked at 10", "102 read", "103 read"}));
}

// Who a window is, read by the run just before, goes into its first record only: the end of the
// run reads it afresh (a window closed meanwhile must not pass for the one taken down), and a
// later run with the same recorder knows nothing of the last one's windows.
TEST(RecordingWindowOps, WhoAWindowIsReadJustBeforeGoesIntoItsFirstRecordOnly) {
    class KnownSnapshots : public WindowSnapshots {
    public:
        std::optional<UndoEntry> Take(WindowHandle window) override {
            taken.push_back(std::to_string(window) + " read");
            return Entry(window, u"now");
        }
        std::optional<UndoEntry> TakeAsKnown(WindowHandle window, const SettledWindow* looked,
                                             const KnownWindow& known) override {
            taken.push_back(std::to_string(window) + (looked ? " looked, " : " ") + "known as " +
                            std::string(known.title.begin(), known.title.end()));
            UndoEntry entry = Entry(window, known.title);
            entry.identity = known.identity;
            return entry;
        }
        std::vector<std::string> taken;
    };
    FakeWindowOps fake;
    for (const char16_t* title : {u"One", u"Two", u"Three"})
        fake.AddWindow(title);
    KnownSnapshots snapshots;
    UndoRecorder recorder(snapshots);
    RecordingWindowOps ops(fake, recorder);
    const WindowIdentity first{101, 7, 11, u"Edit"};
    recorder.KnowWindows({{first, u"One read"}, {{102, 7, 11, u"Edit"}, u"Two read"}});
    ops.Look(101);
    ops.Show(101, kShowNormal);
    ops.Place(102, 0, 0, 100, 100);
    ops.Place(103, 0, 0, 100, 100); // not known
    ASSERT_EQ(recorder.Record().entries.size(), 3u);
    EXPECT_EQ(recorder.Record().entries[0].identity, first);
    EXPECT_EQ(recorder.Record().entries[0].title, u"One read");
    recorder.DropUnchanged();
    recorder.Take();
    recorder.KnowWindows({{first, u"One read"}});
    recorder.Take();
    ops.Show(101, kShowNormal); // the next run
    EXPECT_EQ(snapshots.taken, (std::vector<std::string>{
                                   "101 looked, known as One read", "102 known as Two read",
                                   "103 read", "101 read", "102 read", "103 read", "101 read"}));
    // A run ended by an error forgets them too: the recorder lives on in the watcher.
    recorder.Take();
    snapshots.taken.clear();
    try {
        const KnownWindowsForRun run(recorder, {{first, u"One read"}});
        throw Error(u"the run failed");
    } catch (const Error&) {
    }
    ops.Show(101, kShowNormal);
    EXPECT_EQ(snapshots.taken, (std::vector<std::string>{"101 read"}));
}

TEST(RecordingWindowOps, AWindowGoneBeforeItCouldBeTakenDownIsLeftOut) {
    FakeWindowOps fake;
    fake.AddWindow(u"Notes");
    LoggingSnapshots snapshots(fake);
    // Must be set before the run; 101 is the handle the first added window gets.
    snapshots.gone[101] = true;
    UndoRecorder recorder(snapshots);
    RecordingWindowOps ops(fake, recorder);
    RunRule({u"notes", u"1", u"2", u"3", u"4"}, false, {u"Notes"}, ops);
    EXPECT_TRUE(recorder.Empty());
}

// Windows as they stand, by handle; a window missing from `placements` is gone.
class StandingSnapshots : public WindowSnapshots {
public:
    std::optional<UndoEntry> Take(WindowHandle window) override {
        const auto found = placements.find(window);
        if (found == placements.end())
            return std::nullopt;
        UndoEntry entry = Entry(window, u"w");
        entry.placement = found->second;
        if (const auto other = classes.find(window); other != classes.end())
            entry.identity.className = other->second;
        return entry;
    }
    std::map<WindowHandle, SavedPlacement> placements;
    std::map<WindowHandle, std::u16string> classes; // another window under the same handle
};

// A run's record keeps only the windows whose place it really changed: not one that refused
// its place (it stands as it stood), nor one gone or replaced by another window since; a window
// not seen to answer since the run's last call on it (not in time, or the run stopped before it
// looked: a bad number after the restore) may still take the calls in, so it stays.
TEST(UndoRecorder, KeepsOnlyTheWindowsTheRunReallyChanged) {
    StandingSnapshots snapshots;
    const SavedPlacement at{0, 1, 0, 0, 0, 0, {10, 10, 310, 210}, true};
    for (WindowHandle window : {1, 2, 3, 4, 5})
        snapshots.placements[window] = at;
    UndoRecorder recorder(snapshots);
    for (WindowHandle window : {1, 2, 3, 4, 5})
        recorder.BeforeChange(window);
    snapshots.placements[1].normal = {50, 50, 350, 250}; // moved
    // 2 refused every move
    snapshots.placements[3].showCommand = 3; // maximized where it stood: changed too
    snapshots.placements.erase(4);           // closed
    snapshots.classes[5] = u"Other";         // another window under the handle
    FakeWindowOps fake;
    for (const char16_t* title : {u"Hung", u"Stopped at", u"Answered", u"Stopped at, closed"})
        fake.AddWindow(title);
    fake.settled[101] = SettledWindow{true, false, false, {}, false};
    RecordingWindowOps ops(fake, recorder);
    // Each stands as it stood: the calls were not taken in yet, or changed nothing.
    for (WindowHandle window : {101, 102, 103, 104})
        snapshots.placements[window] = at;
    ops.Show(101, kShowNormal);
    ops.Settle(101);            // did not answer
    ops.Show(102, kShowNormal); // and the run stopped: never looked at
    ops.Show(103, kShowNormal);
    ops.Place(103, 10, 10, 300, 200);
    ops.BringToForeground(103);
    ops.Settle(103); // answered, where it stood
    ops.Show(104, kShowNormal);
    snapshots.placements.erase(104);

    EXPECT_TRUE(recorder.DropUnchanged());
    std::vector<WindowHandle> kept;
    for (const UndoEntry& entry : recorder.Record().entries)
        kept.push_back(entry.identity.window);
    EXPECT_EQ(kept, (std::vector<WindowHandle>{1, 3, 101, 102}));

    // A run that changed nothing leaves nothing to keep: the record before it stays.
    recorder.Take();
    recorder.BeforeChange(2);
    EXPECT_FALSE(recorder.DropUnchanged());
    EXPECT_TRUE(recorder.Empty());
}

TEST(UndoReport, LinesSummaryExitCodeAndMenuText) {
    const std::vector<PutBackReport> reports{{u"Untitled - Notepad", PutBackOutcome::PutBack},
                                             {u"Calculator", PutBackOutcome::Gone},
                                             {u"Paint", PutBackOutcome::NotResponding}};
    EXPECT_EQ(PutBackLine(reports[0]), u"\"Untitled - Notepad\": put back.");
    EXPECT_EQ(PutBackLine(reports[1]), u"\"Calculator\": gone.");
    EXPECT_EQ(UndoSummary(reports),
              u"Put back 1 of 3 windows; not put back: \"Calculator\" (gone), \"Paint\" (not "
              u"responding).");
    EXPECT_EQ(UndoExitCodeOf(reports), kSomeNotPutBack);
    EXPECT_EQ(UndoSummary({reports[0]}), u"Put back 1 window.");
    EXPECT_EQ(UndoExitCodeOf({reports[0]}), kAllPutBack);

    EXPECT_EQ(UndoMenuText({}), u"&Undo last placement");
    UndoRecord record;
    for (const char16_t* title : {u"Save & quit", u"B", u"C", u"D", u"E"})
        record.entries.push_back(Entry(1, title));
    record.entries[1].title = std::u16string(50, u'x');
    EXPECT_EQ(UndoMenuText(record), u"&Undo last placement (\"Save && quit\", \"" +
                                        std::u16string(40, u'x') + u"...\", \"C\" and 2 more)");
    // A tab would start the accelerator's column of the menu: every control character is a blank.
    record.entries[2].title = u"Tab\there\r\nand \x01";
    EXPECT_EQ(UndoMenuText(record), u"&Undo last placement (\"Save && quit\", \"" +
                                        std::u16string(40, u'x') +
                                        u"...\", \"Tab here  and  \" and 2 more)");
}

// Only a window that another try may put back stays in the record, in its order.
TEST(UndoReport, WhatWasNotPutBackAndMayBeNextTimeStaysInTheRecord) {
    UndoRecord record;
    for (const char16_t* title : {u"Placed", u"Closed", u"Hung", u"Admin", u"Restless"})
        record.entries.push_back(Entry(static_cast<int>(record.entries.size()) + 1, title));
    const std::vector<PutBackOutcome> outcomes{PutBackOutcome::PutBack, PutBackOutcome::Gone,
                                               PutBackOutcome::NotResponding,
                                               PutBackOutcome::Refused, PutBackOutcome::NotTaken};
    const UndoRecord kept = RecordAfterUndo(record, outcomes);
    ASSERT_EQ(kept.entries.size(), 2u);
    EXPECT_EQ(kept.entries[0], record.entries[2]);
    EXPECT_EQ(kept.entries[1], record.entries[4]);
    EXPECT_EQ(KeptForAnotherTryLine(kept),
              u"Still in the record for another /undo: \"Hung\", \"Restless\".");
    EXPECT_TRUE(RecordAfterUndo(record, std::vector<PutBackOutcome>(5, PutBackOutcome::PutBack))
                    .entries.empty());
    EXPECT_EQ(PutBackLine({u"Admin", PutBackOutcome::Refused, RefusalReason::Administrator}),
              u"\"Admin\": refused: it runs as administrator.");
    EXPECT_EQ(PutBackLine({u"Unknown", PutBackOutcome::Refused}),
              u"\"Unknown\": refused: it runs with higher rights.");
    EXPECT_EQ(PutBackLine({u"Restless", PutBackOutcome::NotTaken}),
              u"\"Restless\": did not take its place.");
}

} // namespace
} // namespace kf
