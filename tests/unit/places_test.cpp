/*
 * Checks how window places are remembered, found again and forgotten for each display arrangement,
 * with the store and the windows replaced by in-memory fakes. RememberPlaces matches rows against
 * the listed titles, asks the window fake for handles and places, and writes one encoded record
 * into a numbered slot. FindPresentPlaces reads the slots back and returns the record whose
 * arrangement equals the one given; with its last argument true it may also write, to mark that
 * record as the latest present. That mark decides which record goes when all sixteen slots are
 * taken, so checks that must not disturb the order pass false.
 */
#include <gtest/gtest.h>

#include "arrangements/places.h"
#include "core/error.h"
#include "core/text.h"

#include <functional>
#include <map>

namespace kf {
namespace {

// The store in memory; a slot listed in `unreadable` throws as data of the wrong type does.
class FakePlacesStore : public PlacesStore {
public:
    // An unreadable slot throws before the hook runs. The hook runs before the lookup, so whatever
    // it writes is what this very read returns. A slot that was never written reads as empty text.
    std::u16string Read(int slot) override {
        // Being listed is what counts, not the bool stored with it.
        if (unreadable.count(slot))
            throw Error(u"Invalid data type for '" + SlotName(slot) + u"'");
        if (onRead)
            onRead(slot);
        const auto found = slots.find(slot);
        return found == slots.end() ? std::u16string() : found->second;
    }
    // A refused write throws before anything changes, so slots and the counter stay as they were.
    // A successful one also makes an unreadable slot readable, as replacing data of the wrong type
    // would.
    void Write(int slot, std::u16string_view text) override {
        if (refuse)
            throw Error(u"Failed to set data for '" + SlotName(slot) + u"'");
        unreadable.erase(slot);
        slots[slot] = std::u16string(text);
        ++writes;
    }
    void Remove(int slot) override { slots.erase(slot); }

    std::map<int, std::u16string> slots;
    std::map<int, bool> unreadable;
    bool refuse = false;
    // Counts successful writes only; tests that fill slots directly do not change it.
    int writes = 0;
    std::function<void(int slot)> onRead; // another process at work between the reads
};

// Windows by title, each with a place; a window without one is hidden.
class FakeWindows : public PlaceFinder {
public:
    // The handle is the index plus one, which keeps 0 free to mean no window, so it has to be
    // taken before the push_back. Titles are stored folded, and of two windows with the same
    // folded title the later one gets the lookup.
    void Add(std::u16string title, std::optional<WindowPlace> place, std::u16string program = {}) {
        handles[FoldAsciiCase(title)] = places.size() + 1;
        places.push_back(place);
        programs.push_back(std::move(program));
    }
    std::u16string ProgramOf(WindowHandle window) override { return programs.at(window - 1); }
    // Compares the whole title with the folded keys and does no folding itself, so the caller must
    // pass a folded title; otherwise the window is not found and 0 comes back.
    WindowHandle FindByTitle(std::u16string_view title) override {
        const auto found = handles.find(std::u16string(title));
        return found == handles.end() ? 0 : found->second;
    }
    // An empty result stands for a hidden window. Handle 0 would wrap to a huge index, and at()
    // then throws.
    std::optional<WindowPlace> PlaceOf(WindowHandle window) override {
        return places.at(window - 1);
    }
    std::map<std::u16string, WindowHandle> handles;
    std::vector<std::optional<WindowPlace>> places;
    std::vector<std::u16string> programs;
};

// Rectangles are left, top, right, bottom, so "desk" covers x from -1280 to 0, to the left of the
// laptop's screen.
Arrangement Docked() {
    return MakeArrangement({{u"laptop", {0, 0, 1920, 1080}}, {u"desk", {-1280, 0, 0, 1024}}});
}
Arrangement Undocked() {
    return MakeArrangement({{u"laptop", {0, 0, 1920, 1080}}});
}
// Only the projector's right edge depends on n: 1 gives 2561 and 2 gives 2562. The monitor names
// are the same, so these arrangements are told apart by their rectangles alone.
Arrangement Numbered(int n) {
    return MakeArrangement(
        {{u"laptop", {0, 0, 1920, 1080}}, {u"projector", {1920, 0, 1920 + 640 + n, 480}}});
}

// Row 3 keeps an empty title, and the expected reports have no line for it.
std::vector<StoredRow> Rows() {
    std::vector<StoredRow> rows(3);
    for (int index = 0; index < 3; ++index)
        rows[static_cast<std::size_t>(index)].row = index + 1;
    rows[0].title = u"Notepad";
    rows[1].title = u"Mail";
    return rows; // row 3 has no title text
}

std::u16string Joined(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (const std::u16string& line : lines)
        text += line + u"\n";
    return text;
}

TEST(Places, RememberedForEachArrangementAndFoundAgainThere) {
    FakePlacesStore store;
    FakeWindows windows;
    // The list's order decides between two matching windows; a hidden one is passed over.
    windows.Add(u"Hidden notepad helper", std::nullopt);
    windows.Add(u"Notes - Notepad", WindowPlace{-1000, 100, 600, 500, false});
    windows.Add(u"Untitled - Notepad", WindowPlace{1, 2, 3, 4, false});
    const std::vector<std::u16string> titles = {u"Hidden notepad helper", u"Notes - Notepad",
                                                u"Untitled - Notepad", u"Gone notepad"};

    // Row 1 matches three windows. The hidden one has no place and is passed over, so the next in
    // the list, "Notes - Notepad", is taken and "Untitled - Notepad" is not considered.
    const PlacesCommandResult docked = RememberPlaces(store, Rows(), titles, windows, Docked());
    EXPECT_EQ(docked.exitCode, 0);
    EXPECT_EQ(Joined(docked.lines),
              u"Row 1, \"Notes - Notepad\": -1000, 100, 600 x 500: remembered.\n"
              u"Row 2, \"Mail\": no window; nothing remembered.\n"
              u"Remembered 1 window place for this display arrangement (2 monitors); 1 row with "
              u"a remembered place.\n");
    ASSERT_EQ(store.slots.size(), 1u);

    // Index 1 is "Notes - Notepad", the second window added. It moves before the places are
    // remembered undocked, so the two records must differ and a mix-up would show.
    windows.places[1] = WindowPlace{300, 200, 800, 600, true};
    RememberPlaces(store, Rows(), titles, windows, Undocked());
    ASSERT_EQ(store.slots.size(), 2u);

    const PresentPlaces found = FindPresentPlaces(store, Docked(), false);
    ASSERT_TRUE(found.record);
    EXPECT_TRUE(found.problems.empty());
    ASSERT_EQ(found.record->windows.size(), 1u);
    EXPECT_EQ(found.record->windows[0].place, (WindowPlace{-1000, 100, 600, 500, false}));
    EXPECT_EQ(found.record->windows[0].monitor, 0u); // "desk" comes first in the fixed order
    EXPECT_EQ(FindPresentPlaces(store, Undocked(), false).record->windows[0].place,
              (WindowPlace{300, 200, 800, 600, true}));
    // An arrangement nothing was remembered for gives no record; the nearest other one is not used
    // instead.
    EXPECT_FALSE(FindPresentPlaces(store, Numbered(1), false).record);
}

// A row naming a program remembers the place of the first listed window of that program.
TEST(Places, ARowNamingAProgramRemembersItsProgramsWindow) {
    FakePlacesStore store;
    FakeWindows windows;
    // This title contains "Notepad" but belongs to browser.exe, so a row that names notepad.exe
    // must not take it. The editor's program is in capitals to show that case is ignored.
    windows.Add(u"Notepad tips - Browser", WindowPlace{5, 5, 50, 50, false}, u"browser.exe");
    windows.Add(u"a.txt - Editor", WindowPlace{10, 20, 300, 400, false}, u"NOTEPAD.EXE");
    std::vector<StoredRow> rows = Rows();
    rows[0].title = u"notepad.exe";
    // A program followed by title text needs both to fit. The editor window has the right program
    // but no "Untitled" in its title, so row 2 finds nothing.
    rows[1].title = u"notepad.exe Untitled";
    const PlacesCommandResult result = RememberPlaces(
        store, rows, {u"a.txt - Editor", u"Notepad tips - Browser"}, windows, Docked());
    EXPECT_EQ(Joined(result.lines),
              u"Row 1, NOTEPAD.EXE \"a.txt - Editor\": 10, 20, 300 x 400: remembered.\n"
              u"Row 2, \"notepad.exe Untitled\": no window; nothing remembered.\n"
              u"Remembered 1 window place for this display arrangement (2 monitors); 1 row with "
              u"a remembered place.\n");
    const PresentPlaces found = FindPresentPlaces(store, Docked(), false);
    ASSERT_TRUE(found.record);
    ASSERT_EQ(found.record->windows.size(), 1u);
    // The record keeps the row's own text, not the title of the window that was found.
    EXPECT_EQ(found.record->windows[0].title, u"notepad.exe");
}

TEST(Places, ARowWithNoWindowKeepsWhatWasRememberedBefore) {
    FakePlacesStore store;
    FakeWindows windows;
    windows.Add(u"Notepad", WindowPlace{10, 10, 100, 100, false});
    windows.Add(u"Mail", WindowPlace{20, 20, 200, 200, false});
    RememberPlaces(store, Rows(), {u"Mail", u"Notepad"}, windows, Docked());

    windows.places[0] = WindowPlace{30, 30, 300, 300, false};
    // Mail still exists in the fake but is missing from the list of titles, and the list decides.
    // Its row therefore counts as having no window, and the earlier place must survive the rewrite
    // of the record.
    const PlacesCommandResult again =
        RememberPlaces(store, Rows(), {u"Notepad"}, windows, Docked());
    EXPECT_NE(
        Joined(again.lines).find(u"\"Mail\": no window; the place remembered before is kept."),
        std::u16string::npos);
    ASSERT_EQ(store.slots.size(), 1u);
    // The record is copied out because the result it belongs to is a temporary that ends with this
    // statement.
    const PlacesRecord record = *FindPresentPlaces(store, Docked(), false).record;
    EXPECT_EQ(record.PlaceForRow(1)->place.x, 30);
    EXPECT_EQ(record.PlaceForRow(2)->place.x, 20);

    // The places of windows known by who they were, in the same record, are not the rows' to
    // change, nor to count.
    PlacesRecord withWindows = record;
    // The leading 0 belongs to none of the rows, which are numbered from 1. That is how this entry
    // is kept apart from the rows' places.
    withWindows.windows.push_back({0, u"a.txt - Editor", 0, {1, 2, 3, 4}, u"editor.exe"});
    store.slots.begin()->second = EncodeRecord(withWindows);
    const PlacesCommandResult third =
        RememberPlaces(store, Rows(), {u"Notepad"}, windows, Docked());
    // The record holds three entries, but only the two that belong to rows are counted in the
    // message.
    EXPECT_NE(Joined(third.lines).find(u"2 rows with a remembered place."), std::u16string::npos);
    const PlacesRecord after = *FindPresentPlaces(store, Docked(), false).record;
    ASSERT_EQ(after.windows.size(), 3u);
    EXPECT_EQ(after.windows[2], withWindows.windows[2]);
    EXPECT_EQ(RowPlaces(after), 2u);
}

// Both arrangements include the same laptop screen, so forgetting must compare the whole
// arrangement. Forgetting a second time finds nothing and says so instead of failing.
TEST(Places, ForgetRemovesOnlyThePresentArrangement) {
    FakePlacesStore store;
    FakeWindows windows;
    windows.Add(u"Notepad", WindowPlace{10, 10, 100, 100, false});
    RememberPlaces(store, Rows(), {u"Notepad"}, windows, Docked());
    RememberPlaces(store, Rows(), {u"Notepad"}, windows, Undocked());

    EXPECT_EQ(ForgetPlaces(store, Undocked()).lines,
              std::vector<std::u16string>{
                  u"Forgot the window places of 1 row for this display arrangement."});
    EXPECT_FALSE(FindPresentPlaces(store, Undocked(), false).record);
    EXPECT_TRUE(FindPresentPlaces(store, Docked(), false).record);
    EXPECT_EQ(ForgetPlaces(store, Undocked()).lines,
              std::vector<std::u16string>{
                  u"No window places were remembered for this display arrangement."});
}

TEST(Places, SixteenAtMostAndTheLeastRecentlyPresentGoesFirst) {
    FakePlacesStore store;
    FakeWindows windows;
    windows.Add(u"Notepad", WindowPlace{10, 10, 100, 100, false});
    for (int n = 1; n <= kMostArrangements; ++n)
        RememberPlaces(store, Rows(), {u"Notepad"}, windows, Numbered(n));
    ASSERT_EQ(store.slots.size(), 16u);
    // Arrangement 1 was present again since (a run used it); arrangement 2 is now the oldest.
    ASSERT_TRUE(FindPresentPlaces(store, Numbered(1), true).record);
    // Arrangement 1 became the latest with the call above, so marking it again must leave the
    // counter unchanged.
    const int writes = store.writes;
    FindPresentPlaces(store, Numbered(1), true);
    EXPECT_EQ(store.writes, writes) << "already the most recent: nothing to write";

    // All sixteen slots hold good records, so a seventeenth arrangement has to replace one.
    // Arrangement 1 was marked again, which leaves 2 as the oldest; without that mark 1 would have
    // gone.
    const PlacesCommandResult seventeenth =
        RememberPlaces(store, Rows(), {u"Notepad"}, windows, Numbered(17));
    EXPECT_NE(Joined(seventeenth.lines).find(u"least recently present were given up"),
              std::u16string::npos);
    EXPECT_EQ(store.slots.size(), 16u);
    EXPECT_TRUE(FindPresentPlaces(store, Numbered(17), false).record);
    EXPECT_TRUE(FindPresentPlaces(store, Numbered(1), false).record);
    EXPECT_FALSE(FindPresentPlaces(store, Numbered(2), false).record);
    EXPECT_TRUE(FindPresentPlaces(store, Numbered(3), false).record);
}

// The watcher marks the record it runs with as present while `/remember` writes new places
// into the same slot: the places just remembered are kept, and the run uses them.
TEST(Places, MarkingPresentNeverWritesOverPlacesRememberedMeanwhile) {
    FakePlacesStore store;
    FakeWindows windows;
    windows.Add(u"Notepad", WindowPlace{10, 10, 100, 100, false});
    RememberPlaces(store, Rows(), {u"Notepad"}, windows, Numbered(1));
    // Marking writes only when the record is not already the latest, so a newer record is needed
    // for the marking below to do any work.
    RememberPlaces(store, Rows(), {u"Notepad"}, windows, Numbered(2)); // 1 is not the latest
    const int slot = FindPresentPlaces(store, Numbered(1), false).slot;

    FakeWindows movedSince;
    movedSince.Add(u"Notepad", WindowPlace{500, 400, 300, 200, false});
    int reads = 0;
    // The first read of the slot is the search, the second the check just before marking, and the
    // new places are slipped in at that second read. The RememberPlaces call here reads the store
    // too and enters this hook again, but by then the count is past 2, so it does not recurse.
    store.onRead = [&](int read) {
        if (read == slot && ++reads == 2)
            RememberPlaces(store, Rows(), {u"Notepad"}, movedSince, Numbered(1));
    };
    const PresentPlaces found = FindPresentPlaces(store, Numbered(1), true);
    store.onRead = nullptr;
    ASSERT_TRUE(found.record);
    EXPECT_EQ(found.record->windows.at(0).place, (WindowPlace{500, 400, 300, 200, false}));
    EXPECT_EQ(FindPresentPlaces(store, Numbered(1), false).record->windows.at(0).place,
              (WindowPlace{500, 400, 300, 200, false}));

    // Unchanged since it was read: marked.
    const std::uint64_t before = FindPresentPlaces(store, Numbered(2), false).record->lastPresent;
    // The RememberPlaces call inside the hook made arrangement 1 the latest, so marking 2 has to
    // raise its value.
    EXPECT_GT(FindPresentPlaces(store, Numbered(2), true).record->lastPresent, before);
}

TEST(Places, ARecordThatCannotBeReadIsReportedIgnoredAndReused) {
    FakePlacesStore store;
    FakeWindows windows;
    windows.Add(u"Notepad", WindowPlace{10, 10, 100, 100, false});
    // The right edge of the monitor is "x" where a number belongs, so the text cannot be decoded.
    // Slot 2 fails earlier, when it is read; both become problems in the result and neither ends
    // the search.
    store.slots[1] = u"Kestrafold window places 1\nseen\t1\nmonitor\tlaptop\t0\t0\tx\t1080";
    store.unreadable[2] = true;

    const PresentPlaces found = FindPresentPlaces(store, Undocked(), true);
    EXPECT_FALSE(found.record);
    EXPECT_EQ(found.problems,
              (std::vector<std::u16string>{
                  u"Remembered window places \"Arrangement 1\" ignored: the remembered places are "
                  u"damaged (a number has a character that is no digit).",
                  u"Remembered window places \"Arrangement 2\" ignored: Invalid data type for "
                  u"'Arrangement 2'."}));

    // Free slots are taken first; with none left, one that cannot be read.
    for (int n = 3; n <= kMostArrangements; ++n)
        store.slots[n] = EncodeRecord({Numbered(n), static_cast<std::uint64_t>(n), {}});
    // Slots 3 to 16 hold good records and slots 1 and 2 cannot be read, so none is free. One of
    // the two unreadable slots is reused, which is why no arrangement is reported as given up and
    // all fourteen good ones are still found.
    const PlacesCommandResult remembered =
        RememberPlaces(store, Rows(), {u"Notepad"}, windows, Undocked());
    EXPECT_EQ(remembered.exitCode, 0);
    EXPECT_EQ(Joined(remembered.lines).find(u"given up"), std::u16string::npos);
    EXPECT_TRUE(FindPresentPlaces(store, Undocked(), false).record);
    for (int n = 3; n <= kMostArrangements; ++n)
        EXPECT_TRUE(FindPresentPlaces(store, Numbered(n), false).record) << n;
}

TEST(Places, NothingStoredIsAnExitCodeNotACrash) {
    FakePlacesStore store;
    FakeWindows windows;
    windows.Add(u"Notepad", WindowPlace{10, 10, 100, 100, false});
    store.refuse = true;
    // The store's error is caught inside RememberPlaces and becomes exit code 1 with the reason in
    // the last line. The text names Arrangement 1 because slot 1 is the first free one.
    const PlacesCommandResult result =
        RememberPlaces(store, Rows(), {u"Notepad"}, windows, Docked());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.lines.back(), u"Nothing remembered: Failed to set data for 'Arrangement 1'.");

    // No monitors read: no arrangement to remember them for, and nothing written.
    store.refuse = false;
    // The store accepts writes again, so this failure can only come from the empty arrangement.
    const PlacesCommandResult none = RememberPlaces(store, Rows(), {u"Notepad"}, windows, {});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(store.slots.empty());
}

} // namespace
} // namespace kf
