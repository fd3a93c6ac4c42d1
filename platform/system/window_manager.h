#pragma once
// The window-manager calls the program makes on other programs' top-level windows.

#include "core/desktop.h"
#include "platform/system/file_names.h"
#include "platform/system/process_rights.h"
#include "platform/system/window_program.h"
#include "rules/placement.h"
#include "rules/settle.h"
#include "survey/title_list.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kf {

// How a run treats the windows it places.
enum class Activation {
    // The window's run and /apply: restore, place on top, bring to the foreground.
    Foreground,
    // The watcher: place and maximize without activating, leaving the z-order and the
    // foreground window as they were.
    Quiet,
};

class Win32WindowOps final : public WindowOps {
public:
    // `programs`, where given, keeps the windows' programs for longer than this object lives
    // (a run makes one per row); otherwise it keeps its own.
    explicit Win32WindowOps(Activation activation = Activation::Foreground,
                            WindowPrograms* programs = nullptr)
        : activation_(activation), programs_(programs) {}
    Win32WindowOps(const Win32WindowOps&) = delete;
    Win32WindowOps& operator=(const Win32WindowOps&) = delete;
    // A run that stops half-way (a bad number) still lets the last window take in its changes,
    // so it cannot come up later over the error box.
    ~Win32WindowOps() override;

    WindowHandle FindByTitle(std::u16string_view title) override;
    // The first window with that title (A-Z folded), in z-order, that is visible, a main window
    // (see TreatmentFor) and of the row's program. The windows' titles are read once per
    // WindowPrograms (see WindowsTitled).
    WindowHandle FindByTitleOfProgram(std::u16string_view title, const RowTarget& target) override;
    std::u16string ProgramOf(WindowHandle window) override;
    ProgramNamesEqual ProgramNames() override { return SameFileName; }
    void Show(WindowHandle window, int showCommand) override;
    void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height) override;
    void BringToForeground(WindowHandle window) override;
    SettledWindow Settle(WindowHandle window) override;
    SettledWindow Look(WindowHandle window) override;
    // Whether the wait at the end of the calls on `window` saw it take what they asked: false
    // also when it did not answer in time, or took it in too late for the wait.
    bool TookAsk(WindowHandle window) const {
        return reinterpret_cast<HWND>(window) == current_ && currentTook_;
    }
    std::optional<FrameMargins> Margins(WindowHandle window) override;
    // The monitors the run has just read (their rectangles and DPIs): the waits judge by them,
    // and they are not read again.
    void UseMonitors(const std::vector<MonitorArea>& areas);
    // Its program runs with higher rights than this one (RefusedForRightsOf).
    bool Refuses(WindowHandle window) override;
    RefusalReason RefusalReasonFor(WindowHandle window) override;
    // Whether `window` got no call because it did not answer before the first (see Reaches). A
    // window that answered and then took its calls in late is not silent.
    bool Silent(WindowHandle window) const {
        const HWND target = reinterpret_cast<HWND>(window);
        return std::any_of(silent_.begin(), silent_.end(),
                           [target](const SilentWindow& entry) { return entry.window == target; });
    }

private:
    // What the run reads of the window it is at once rather than at every step: what stays as
    // it is for the window's life (its thread and process, whether its DPI awareness differs
    // from this program's), its invisible borders before the first call, and its style at the
    // look before that call. Read when first asked for, and forgotten when the run asks about
    // another window.
    struct WindowAtHand {
        HWND window = nullptr;
        DWORD thread = 0;
        DWORD process = 0;
        std::optional<std::optional<FrameMargins>> margins;
        std::optional<bool> awarenessDiffers;
        std::optional<LONG> lookedStyle; // kept only until the first call on it
    };
    WindowAtHand& AtHand(HWND window);
    bool OwnThread(HWND window) { return AtHand(window).thread == GetCurrentThreadId(); }
    std::optional<FrameMargins> MarginsAtHand(HWND window);
    std::int32_t SlackAtHand(HWND window, const RECT& rect);
    // Its rectangle, whether it is maximized and, with `withDpi`, its DPI; not `exists` when it
    // is gone.
    WindowState StateOf(HWND window, bool withDpi);
    // Whether `thread` answered a round trip of this run so lately that it is not asked again
    // before the first call on another of its windows (see kAnsweredLatelyMs).
    bool AnsweredLately(DWORD thread) const;
    // `answeredAt`: when it answered; none where it did not (it is asked again).
    void NoteAnswer(DWORD thread, std::optional<ULONGLONG> answeredAt);

    void NoteCall(HWND window, BOOL succeeded);
    // Before the first call on another program's window: whether it answers (unless its thread
    // has just answered for another of its windows: see AnsweredLately). A window that does
    // not answer (or one of higher rights that the system lets no message through to) gets no
    // call at all for the rest of this object's life, so nothing of the run is queued for it
    // to take in when its program answers again.
    bool Reaches(HWND window);
    void MaximizeQuietly(HWND window);
    // Waits until `window` has taken `ask` (see AwaitPlacement); false when it did not answer.
    bool AwaitAsk(HWND window, const PlacementAsk& ask);
    // The monitors' DPIs, read once with the monitors the waits judge by: whether every monitor
    // has one DPI (then no move can change a window's DPI, and it is not read before and after
    // each move), and whether none is scaled (at 100 % nothing is scaled for a window of another
    // DPI awareness either, so its awareness is not read).
    struct MonitorDpis {
        bool one = true;
        bool noneScaled = true;
    };
    const MonitorDpis& Dpis();
    bool OneDpi() { return Dpis().one; }

    WindowPrograms& Programs();

    Activation activation_;
    WindowPrograms* programs_;
    std::unique_ptr<WindowPrograms> ownPrograms_;
    HWND unsettled_ = nullptr; // another program's window with changes not yet taken in
    HWND current_ = nullptr;   // the window the calls are about, and what they met
    bool currentRefused_ = false;
    bool currentResponded_ = true;
    bool currentTook_ = false;
    bool currentSilent_ = false; // it did not answer before the first call: no call made
    // Windows that did not answer before their first call, each with its thread and whether the
    // system denied the message (higher rights) rather than the window not answering. Another
    // window of a thread listed here is not asked again: the thread's one message queue answers
    // for all of its windows, and each ask of a hung thread would wait the full time.
    struct SilentWindow {
        HWND window = nullptr;
        DWORD thread = 0;
        bool denied = false;
    };
    std::vector<SilentWindow> silent_;
    // What the calls on the current window asked of it, and its DPI before it was placed.
    bool currentPlaced_ = false;
    PlacementAsk currentAsk_;
    std::uint32_t currentDpiBefore_ = 96;
    std::optional<FrameMargins> currentMargins_;      // its invisible borders before it was placed
    std::optional<std::vector<WindowRect>> monitors_; // read once, when a wait needs them
    std::optional<MonitorDpis> dpis_;
    // The wait's last look at the window it waited for, while no call has been made on it since:
    // the run's outcome read right after it (Settle) takes it rather than looking again.
    HWND waitLooked_ = nullptr;
    WindowState waitLook_;
    WindowAtHand atHand_;
    ProcessRightsCache rights_; // each process's token read once in this object's life
    std::unordered_map<DWORD, ULONGLONG> answeredAt_; // thread -> when it last answered
};

// The window's invisible borders: its rectangle against the visible frame the desktop window
// manager reports; none where it reports none (Wine) or the two do not fit.
std::optional<FrameMargins> FrameMarginsOf(HWND window);

// How many pixels each edge of the window may be off an asked place: a pixel or two where its
// DPI awareness differs from this program's and the system scales its coordinates.
std::int32_t RoundingSlackOf(HWND window);

// A window's title as the window list keeps it: at most kMaxTitleLength units, empty when it
// has none or it cannot be read.
std::u16string WindowTitle(HWND window);

// Every top-level window's title, sorted and without repeats under the user's locale.
SortedTitleList SurveyWindowTitles();

// The outer rectangle of the window with exactly this title (any letter case), if there is one;
// with `visibleFrame`, its visible frame where its borders can be known.
std::optional<WindowRect> FindWindowRectByTitle(std::u16string_view title,
                                                bool visibleFrame = false);

} // namespace kf
