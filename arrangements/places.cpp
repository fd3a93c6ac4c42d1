/*
 * Keeps one record of window places per display arrangement in a store of numbered slots. Each
 * operation first reads all slots with ReadSlots, then picks the one whose arrangement matches the
 * present monitors. Finding may also mark that record as most recent, remembering writes a new
 * record built from the windows now open, and forgetting removes the slot. The `lastPresent` marks
 * are counters rather than times: they are compared only with each other, to choose which record
 * to give up when the slots are full.
 */
#include "arrangements/places.h"

#include "core/error.h"
#include "core/text.h"
#include "rules/row_target.h"

#include <algorithm>

namespace kf {
namespace {

std::u16string Quoted(std::u16string_view text) {
    std::u16string quoted;
    quoted.reserve(text.size() + 2);
    quoted += u'"';
    quoted += text;
    quoted += u'"';
    return quoted;
}

std::u16string PlaceText(const WindowPlace& place) {
    return IntToText(place.x) + u", " + IntToText(place.y) + u", " + IntToText(place.width) +
           u" x " + IntToText(place.height) + (place.maximized ? u", maximized" : u"");
}

std::u16string Monitors(std::size_t count) {
    return IntToText(static_cast<std::int64_t>(count)) + (count == 1 ? u" monitor" : u" monitors");
}

std::u16string Rows(std::size_t count) {
    return IntToText(static_cast<std::int64_t>(count)) + (count == 1 ? u" row" : u" rows");
}

// A sentence that ends as one.
std::u16string Sentence(std::u16string text) {
    if (text.empty() || text.back() != u'.')
        text += u'.';
    return text;
}

// The problem text comes from an error message, which may or may not end in a full stop; Sentence
// evens that out.
std::u16string ProblemLine(const StoredSlot& slot) {
    return Sentence(u"Remembered window places \"" + SlotName(slot.slot) + u"\" ignored: " +
                    slot.problem);
}

// Gives 0 when no slot is readable, so the first record written gets the mark 1.
std::uint64_t MostRecent(const std::vector<StoredSlot>& slots) {
    std::uint64_t most = 0;
    for (const StoredSlot& slot : slots)
        if (slot.record)
            most = std::max(most, slot.record->lastPresent);
    return most;
}

// The result points into `slots`, so that vector must outlive it and stay unchanged. A slot
// returned here has a record, which callers rely on when they dereference it.
const StoredSlot* SlotOf(const std::vector<StoredSlot>& slots, const Arrangement& present) {
    for (const StoredSlot& slot : slots)
        if (slot.record && SameArrangement(slot.record->arrangement, present))
            return &slot;
    return nullptr;
}

// The present arrangement's slot, else an empty one, else one that cannot be read, else the
// one least recently present. Says which arrangement's places were given up, if any.
int SlotForRemembering(const std::vector<StoredSlot>& slots, const Arrangement& present,
                       bool& replacesAnother) {
    replacesAnother = false;
    if (const StoredSlot* own = SlotOf(slots, present))
        return own->slot;
    // A slot number missing from `slots` is an empty one, since ReadSlots leaves those out. The
    // lowest is taken: with 1 and 3 in use, the answer is 2.
    for (int slot = 1; slot <= kMostArrangements; ++slot)
        if (std::none_of(slots.begin(), slots.end(),
                         [&](const StoredSlot& used) { return used.slot == slot; }))
            return slot;
    for (const StoredSlot& slot : slots)
        if (!slot.record)
            return slot.slot;
    // Reached only when all slots are in use and readable, so `front()` and each `record` can be
    // read without a check. The strict comparison keeps the lower slot on a tie: marks 7, 3, 3
    // give up slot 2.
    const StoredSlot* oldest = &slots.front();
    for (const StoredSlot& slot : slots)
        if (slot.record->lastPresent < oldest->record->lastPresent)
            oldest = &slot;
    replacesAnother = true;
    return oldest->slot;
}

} // namespace

// Row 0 stands for a window that belongs to no row, so it is left out of the count.
std::size_t RowPlaces(const PlacesRecord& record) {
    return static_cast<std::size_t>(
        std::count_if(record.windows.begin(), record.windows.end(),
                      [](const StoodWindow& stood) { return stood.row != 0; }));
}

std::u16string SlotName(int slot) {
    return u"Arrangement " + IntToText(slot);
}

// Errors are caught per slot, so one unreadable record does not hide the others. Its slot is still
// listed, without a record, which keeps it from being taken for an empty one.
std::vector<StoredSlot> ReadSlots(PlacesStore& store) {
    std::vector<StoredSlot> slots;
    for (int slot = 1; slot <= kMostArrangements; ++slot) {
        StoredSlot stored;
        stored.slot = slot;
        try {
            stored.text = store.Read(slot);
            if (stored.text.empty())
                continue;
            // `text` is stored before decoding, so a record that fails to decode still has its
            // text beside the problem.
            stored.record = DecodeRecord(stored.text);
        } catch (const Error& error) {
            stored.problem = error.message();
        }
        slots.push_back(std::move(stored));
    }
    return slots;
}

// Unreadable slots are reported even when nothing is remembered for `present`. The record returned
// is a copy, independent of the slots read here.
PresentPlaces FindPresentPlaces(PlacesStore& store, const Arrangement& present, bool markPresent) {
    const std::vector<StoredSlot> slots = ReadSlots(store);
    PresentPlaces found;
    for (const StoredSlot& slot : slots)
        if (!slot.record)
            found.problems.push_back(ProblemLine(slot));
    const StoredSlot* own = SlotOf(slots, present);
    if (!own)
        return found;
    found.record = own->record;
    found.slot = own->slot;
    const std::uint64_t mostRecent = MostRecent(slots);
    // A write is needed when another record has a higher mark, or shares the highest one. With
    // marks 5 and 5 the present record becomes 6; on the next run it alone holds the highest mark
    // and nothing is written.
    if (markPresent && (found.record->lastPresent < mostRecent ||
                        std::count_if(slots.begin(), slots.end(), [&](const StoredSlot& slot) {
                            return slot.record && slot.record->lastPresent == mostRecent;
                        }) > 1)) {
        // The mark goes on a copy, so if the store refuses the write, `found` still holds the
        // record as it was read.
        PlacesRecord marked = *found.record;
        marked.lastPresent = mostRecent + 1;
        try {
            // `/remember` may have written the slot since it was read: its places win, and are
            // the ones this run uses; the mark is left for the next run.
            const std::u16string now = store.Read(own->slot);
            if (now != own->text) {
                if (!now.empty())
                    found.record = DecodeRecord(now);
                else
                    found.record.reset();
            } else {
                store.Write(own->slot, EncodeRecord(marked));
                found.record = std::move(marked);
            }
        } catch (const Error&) {
            // Only the order in which records are given up suffers.
        }
    }
    return found;
}

// Builds a whole new record and writes it once at the end, so the slot is not touched while
// windows are being looked up. Rows are taken in order, and each adds at most one place: the one
// found now, else the one it had before.
PlacesCommandResult RememberPlaces(PlacesStore& store, const std::vector<StoredRow>& rows,
                                   const std::vector<std::u16string>& titles, PlaceFinder& windows,
                                   const Arrangement& present) {
    PlacesCommandResult result;
    if (present.monitors.empty()) {
        // No arrangement to remember them for (the monitors could not be read).
        result.lines.push_back(u"Nothing remembered: no monitor was found.");
        result.exitCode = 1;
        return result;
    }
    const std::vector<StoredSlot> slots = ReadSlots(store);
    for (const StoredSlot& slot : slots)
        if (!slot.record)
            result.lines.push_back(ProblemLine(slot));
    const StoredSlot* own = SlotOf(slots, present);
    // Points into `slots` and is read until the new record is complete; null when this arrangement
    // has no record yet.
    const PlacesRecord* before = own ? &*own->record : nullptr;

    PlacesRecord record;
    record.arrangement = present;
    // One above every readable mark, so this arrangement is the last to be given up.
    record.lastPresent = MostRecent(slots) + 1;
    std::size_t foundNow = 0;
    for (const StoredRow& row : rows) {
        const StoodWindow* earlier = before ? before->PlaceForRow(row.row) : nullptr;
        std::optional<StoodWindow> now;
        if (!row.problem && !row.title.empty()) {
            const RowTarget target = ParseRowText(row.title);
            for (const std::u16string& title : titles) {
                const std::u16string foldedTitle = FoldAsciiCase(title);
                // The listed title is tested first, so windows are looked up only for titles the
                // row can match.
                const ListedMatch match = MatchListedTitle(target, foldedTitle);
                if (match == ListedMatch::None)
                    continue;
                const std::vector<WindowHandle> found =
                    FindRowWindows(windows, target, foldedTitle, match);
                if (found.empty())
                    continue;
                const WindowHandle window = found.front(); // the first, as a run meets it
                // A window without a place does not end the search: the loop goes on to the next
                // title, and only a place found reaches the `break`.
                if (const std::optional<WindowPlace> place = windows.PlaceOf(window)) {
                    // The monitor is chosen by the restored rectangle, with maximizing left out of
                    // the ask. MonitorOf may find none, and the place is then kept without a
                    // monitor.
                    const WindowRect rect = AskedRect(
                        PlacementAsk{place->x, place->y, place->width, place->height, false});
                    now = StoodWindow{row.row, row.title, MonitorOf(present, rect), *place};
                    std::u16string program;
                    // The program is shown only for a row that names one, and only when the
                    // window's program is the row's. The added space parts it from the quoted
                    // title; otherwise the text stays empty.
                    if (target.NamesProgram()) {
                        program = windows.ProgramOf(window);
                        if (IsRowProgram(target, program))
                            program += u' ';
                        else
                            program.clear();
                    }
                    result.lines.push_back(u"Row " + IntToText(row.row) + u", " + program +
                                           Quoted(title) + u": " + PlaceText(*place) +
                                           u": remembered.");
                    break;
                }
            }
            if (!now)
                result.lines.push_back(
                    u"Row " + IntToText(row.row) + u", " + Quoted(row.title) + u": no window; " +
                    (earlier ? u"the place remembered before is kept." : u"nothing remembered."));
        }
        // Stands outside the check for a readable row, so a row with a problem or without a title
        // also keeps its earlier place, though no line is written about it.
        if (now) {
            ++foundNow;
            record.windows.push_back(std::move(*now));
        } else if (earlier) {
            record.windows.push_back(*earlier);
        }
    }
    // Counted before the windows of row 0 are added below, so the summary speaks of rows only.
    const std::size_t rowPlaces = record.windows.size();
    if (before) {
        // The places of windows known by who they were are not the rows' to change.
        record.savedAt = before->savedAt;
        record.visibleFrame = before->visibleFrame;
        for (const StoodWindow& stood : before->windows)
            if (stood.row == 0)
                record.windows.push_back(stood);
    }

    bool replacesAnother = false;
    // Chosen from the slots as read at the start; `replacesAnother` is reported only after the
    // write has succeeded.
    const int slot = SlotForRemembering(slots, present, replacesAnother);
    try {
        store.Write(slot, EncodeRecord(record));
    } catch (const Error& error) {
        result.lines.push_back(Sentence(u"Nothing remembered: " + error.message()));
        result.exitCode = 1;
        return result;
    }
    if (replacesAnother)
        result.lines.push_back(u"The places of the display arrangement least recently present "
                               u"were given up to make room.");
    result.lines.push_back(u"Remembered " + IntToText(static_cast<std::int64_t>(foundNow)) +
                           (foundNow == 1 ? u" window place" : u" window places") +
                           u" for this display arrangement (" + Monitors(present.monitors.size()) +
                           u"); " + Rows(rowPlaces) + u" with a remembered place.");
    return result;
}

// Having nothing to forget is not a failure: the exit code stays 0. Only a record that can be read
// is matched, so unreadable slots are left alone.
PlacesCommandResult ForgetPlaces(PlacesStore& store, const Arrangement& present) {
    PlacesCommandResult result;
    const std::vector<StoredSlot> slots = ReadSlots(store);
    const StoredSlot* own = SlotOf(slots, present);
    if (!own) {
        result.lines.push_back(u"No window places were remembered for this display arrangement.");
        return result;
    }
    try {
        store.Remove(own->slot);
    } catch (const Error& error) {
        result.lines.push_back(Sentence(u"Nothing forgotten: " + error.message()));
        result.exitCode = 1;
        return result;
    }
    // `own` points to the copy read at the start, so its rows can still be counted after the slot
    // is removed.
    result.lines.push_back(u"Forgot the window places of " + Rows(RowPlaces(*own->record)) +
                           u" for this display arrangement.");
    return result;
}

} // namespace kf
