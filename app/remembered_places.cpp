// `/remember` and `/forget`, and the remembered places put into the rows before a run.

#include "app/remembered_places.h"

#include "app/modes.h"
#include "arrangements/places.h"
#include "core/error.h"
#include "platform/system/console_output.h"
#include "platform/system/display_arrangement.h"
#include "platform/system/frame_setting_store.h"
#include "platform/system/locale.h"
#include "platform/system/registry.h"
#include "platform/system/window_manager.h"
#include "platform/system/window_places.h"
#include "settings/stored_rules.h"

namespace kf {

// Looks up the record for the displays as they are now and merges it into the rows. The rows are
// taken by value, so the caller's list changes only if it was moved in.
RowsForArrangement RowsForPresentArrangement(std::vector<StoredRow> rows, bool markPresent,
                                             std::vector<std::u16string>* problems) {
    try {
        const Arrangement present = PresentArrangement();
        RegistryPlacesStore store;
        const PresentPlaces found = FindPresentPlaces(store, present, markPresent);
        // Assigned rather than appended, so lines the caller already had there are replaced. A
        // failure before this point leaves them as they were.
        if (problems)
            *problems = found.problems;
        // The pointer refers into `found`, which outlives the call. Null means no record was found
        // for these displays.
        return UseRememberedPlaces(std::move(rows), found.record ? &*found.record : nullptr,
                                   present);
    } catch (const std::exception&) {
        RowsForArrangement own;
        // Sized before the rows are moved out on the next line, since their count cannot be relied
        // on afterwards.
        own.numbers.assign(rows.size(), NumbersFrom::Unsaid);
        own.rows = std::move(rows);
        return own;
    }
}

// Passes false for markPresent, so asking for the count does not mark the record. Exceptions reach
// the caller here, unlike in RowsForPresentArrangement.
std::optional<std::size_t> RememberedRowsHere() {
    RegistryPlacesStore store;
    const PresentPlaces found = FindPresentPlaces(store, PresentArrangement(), false);
    if (!found.record)
        return std::nullopt;
    return RowPlaces(*found.record);
}

std::vector<std::u16string> RememberPlacesHere(int& exitCode) {
    RegistryValueReader reader;
    const std::vector<StoredRow> rows =
        ReadStoredRows(reader, UserDecimalSeparator(), EqualsIgnoringCaseInLocale);
    const SortedTitleList titles = SurveyWindowTitles();
    RegistryPlacesStore store;
    Win32PlaceFinder windows(ReadNumbersAreVisibleFrame());
    PlacesCommandResult result =
        RememberPlaces(store, rows, titles.Lines(), windows, PresentArrangement());
    // Set only on a normal return; an exception leaves the caller's value untouched.
    exitCode = result.exitCode;
    // A member of a local is not moved implicitly on return, hence the explicit move.
    return std::move(result.lines);
}

std::vector<std::u16string> ForgetPlacesHere(int& exitCode) {
    RegistryPlacesStore store;
    PlacesCommandResult result = ForgetPlaces(store, PresentArrangement());
    exitCode = result.exitCode;
    return std::move(result.lines);
}

namespace {

// Runs either command to its end before the first line is written, so a kf::Error from it yields
// just the error message and exit code 1.
int ReportPlacesCommand(std::vector<std::u16string> (*command)(int&)) {
    ConsoleOutput output;
    int exitCode = 1;
    try {
        for (const std::u16string& line : command(exitCode))
            output.WriteLine(line);
    } catch (const Error& error) {
        output.WriteLine(error.message());
        return 1;
    }
    return exitCode;
}

} // namespace

int RunRememberMode() {
    return ReportPlacesCommand(&RememberPlacesHere);
}

int RunForgetMode() {
    return ReportPlacesCommand(&ForgetPlacesHere);
}

} // namespace kf
