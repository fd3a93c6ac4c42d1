#include "undo/undo_report.h"

#include "core/text.h"

namespace kf {
namespace {

constexpr std::size_t kNamedAtMost = 3;
constexpr std::size_t kMenuTitleLength = 40;

// Only 1 takes the singular, so an empty list of reports reads "0 windows".
std::u16string Windows(std::size_t count) {
    return IntToText(static_cast<std::int64_t>(count)) + (count == 1 ? u" window" : u" windows");
}

std::u16string OutcomeWords(const PutBackReport& report) {
    const PutBackOutcome outcome = report.outcome;
    switch (outcome) {
    case PutBackOutcome::PutBack:
        return u"put back";
    case PutBackOutcome::Gone:
        return u"gone";
    case PutBackOutcome::NotResponding:
        return u"not responding";
    case PutBackOutcome::Refused:
        return RefusedText(report.refusedFor);
    case PutBackOutcome::NotTaken:
        return u"did not take its place";
    }
    return u"";
}

// `"A", "B", "C" and 2 more`
template <typename Name> std::u16string NameList(std::size_t count, const Name& nameAt) {
    // nameAt is called just for the first kNamedAtMost positions: with 5 windows it runs for 0, 1
    // and 2, and the other 2 are only counted.
    std::u16string text;
    for (std::size_t index = 0; index < count && index < kNamedAtMost; ++index) {
        if (index > 0)
            text += u", ";
        text += nameAt(index);
    }
    if (count > kNamedAtMost)
        text += u" and " + IntToText(static_cast<std::int64_t>(count - kNamedAtMost)) + u" more";
    return text;
}

std::u16string MenuTitle(std::u16string_view title) {
    std::u16string shown;
    for (std::size_t index = 0; index < title.size() && index < kMenuTitleLength; ++index) {
        // A tab would start the item's accelerator column, a control character shows as a box;
        // an ampersand would underline the next letter.
        const char16_t unit = title[index];
        shown += unit < 0x20 || unit == 0x7F ? u' ' : unit;
        if (unit == u'&')
            shown += u'&';
    }
    if (title.size() > kMenuTitleLength)
        shown += u"...";
    // Between plain quotes: a menu shows a title to a person, who reads a backslash as one.
    return u"\"" + shown + u"\"";
}

} // namespace

std::u16string PutBackLine(const PutBackReport& report) {
    return Quoted(report.title) + u": " + OutcomeWords(report) + u".";
}

std::u16string UndoSummary(const std::vector<PutBackReport>& reports) {
    std::vector<const PutBackReport*> notPutBack;
    for (const PutBackReport& report : reports)
        if (report.outcome != PutBackOutcome::PutBack)
            notPutBack.push_back(&report);
    std::u16string line = u"Put back ";
    if (!notPutBack.empty())
        line += IntToText(static_cast<std::int64_t>(reports.size() - notPutBack.size())) + u" of ";
    line += Windows(reports.size());
    if (!notPutBack.empty())
        line += u"; not put back: " + NameList(notPutBack.size(), [&](std::size_t index) {
                    return Quoted(notPutBack[index]->title) + u" (" +
                           OutcomeWords(*notPutBack[index]) + u")";
                });
    return line + u".";
}

bool KeptForAnotherTry(PutBackOutcome outcome) {
    return outcome == PutBackOutcome::NotResponding || outcome == PutBackOutcome::NotTaken;
}

UndoRecord RecordAfterUndo(const UndoRecord& record, const std::vector<PutBackOutcome>& outcomes) {
    UndoRecord kept;
    for (std::size_t index = 0; index < record.entries.size() && index < outcomes.size(); ++index)
        if (KeptForAnotherTry(outcomes[index]))
            kept.entries.push_back(record.entries[index]);
    return kept;
}

std::u16string KeptForAnotherTryLine(const UndoRecord& kept) {
    return u"Still in the record for another /undo: " +
           NameList(kept.entries.size(),
                    [&](std::size_t index) { return Quoted(kept.entries[index].title); }) +
           u".";
}

std::u16string NothingToUndoLine() {
    return u"Nothing to undo: no run has placed a window since the last undo.";
}

std::u16string DamagedRecordLine(std::u16string_view why) {
    return u"The record of the last run cannot be used (" + std::u16string(why) +
           u"); no window was moved.";
}

// An empty list yields kAllPutBack, since nothing failed.
int UndoExitCodeOf(const std::vector<PutBackReport>& reports) {
    for (const PutBackReport& report : reports)
        if (report.outcome != PutBackOutcome::PutBack)
            return kSomeNotPutBack;
    return kAllPutBack;
}

std::u16string UndoMenuText(const UndoRecord& record) {
    std::u16string text = u"&Undo last placement";
    // Without this, an empty record would leave an empty pair of brackets in the menu.
    if (record.entries.empty())
        return text;
    return text + u" (" +
           NameList(record.entries.size(),
                    [&](std::size_t index) { return MenuTitle(record.entries[index].title); }) +
           u")";
}

} // namespace kf
