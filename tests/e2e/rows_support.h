#pragma once
// What the tests of the rule rows share: a row's five texts, and a fixture that starts
// Kestrafold from a first start and reads and writes its rows.

#include "harness/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kfe2e {

// The five texts of a row in the order of its boxes: title, first (X), second (Y),
// third (width), fourth (height).
struct RowTexts {
    std::wstring title;
    std::wstring first;
    std::wstring second;
    std::wstring third;
    std::wstring fourth;
    friend bool operator==(const RowTexts&, const RowTexts&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const RowTexts& row) {
    return out << "{\"" << Narrow(row.title) << "\", \"" << Narrow(row.first) << "\", \""
               << Narrow(row.second) << "\", \"" << Narrow(row.third) << "\", \""
               << Narrow(row.fourth) << "\"}";
}

inline constexpr std::array<const char*, 5> kRowBoxes = {"txtProgram", "txtTop", "txtLeft",
                                                         "txtBottom", "txtRight"};

// The texts that place a window at `rect` (X, Y, width, height).
inline RowTexts Placing(std::wstring title, const Rect& rect) {
    return {std::move(title), std::to_wstring(rect.left), std::to_wstring(rect.top),
            std::to_wstring(rect.Width()), std::to_wstring(rect.Height())};
}

// Writes row `row` into the store as the rule window saves it.
inline void StoreRow(int row, const RowTexts& texts, bool maximize = false) {
    const std::array<const std::wstring*, 5> values = {&texts.title, &texts.first, &texts.second,
                                                       &texts.third, &texts.fourth};
    for (std::size_t box = 0; box < kRowBoxes.size(); ++box)
        registry::WriteText(SettingsKey(RowControl(kRowBoxes[box], row)), L"Text", *values[box]);
    registry::WriteText(SettingsKey(RowControl("chkMax", row)), L"Checked",
                        maximize ? L"-1" : L"0");
    // A store written this way has rows from before the setting "numbers are the visible
    // frame", so it keeps the window rectangle; KF_E2E_VISIBLE_FRAME=1 runs a suite with the
    // setting on instead (Wine gives no frame bounds, so every number must hold as it is).
    if (const char* on = std::getenv("KF_E2E_VISIBLE_FRAME"); on && std::string(on) == "1")
        registry::WriteText(std::wstring(Kestrafold::kSettingsRoot) + L"\\Kestrafold Settings",
                            L"Numbers are the visible frame", L"-1");
}

// The closing message: a first line that says what the run did, then five fixed lines.
inline const std::wstring kClosingMessageTail =
    L"\n\r"
    L"\n\r"
    L"            Please consider donating to receive \n\r"
    L"          a version with extended functionality. \n\r"
    L"\n\r"
    L"Visit https://kestrafold.example for more information.";

inline std::wstring ClosingMessageWith(const std::wstring& firstLine) {
    return firstLine + kClosingMessageTail;
}

inline bool IsClosingMessage(const std::wstring& text) {
    return text.size() >= kClosingMessageTail.size() &&
           text.compare(text.size() - kClosingMessageTail.size(), std::wstring::npos,
                        kClosingMessageTail) == 0 &&
           text.find(L'\n') == text.size() - kClosingMessageTail.size();
}

inline std::wstring FirstLineOf(const std::wstring& text) {
    return text.substr(0, text.find(L'\n'));
}

class RowsFixture : public testing::Test {
protected:
    void SetUp() override {
        kf.Start();
        // Keeps the main window up after a run; the tests of the flag check it themselves.
        Control("chkMinimize").SetChecked(false);
    }

    // The controls found once: finding one by its place in the layout takes a while.
    Window Control(const std::string& name) const {
        auto found = controls.find(name);
        if (found == controls.end())
            found = controls.emplace(name, kf.Control(name)).first;
        return found->second;
    }

    void SetRow(int row, const RowTexts& texts, bool maximize = false) const {
        const std::array<const std::wstring*, 5> values = {
            &texts.title, &texts.first, &texts.second, &texts.third, &texts.fourth};
        for (std::size_t box = 0; box < kRowBoxes.size(); ++box)
            Control(RowControl(kRowBoxes[box], row)).SetText(*values[box]);
        Control(RowControl("chkMax", row)).SetChecked(maximize);
    }

    RowTexts ReadRow(int row) const {
        std::array<std::wstring, 5> values;
        for (std::size_t box = 0; box < kRowBoxes.size(); ++box)
            values[box] = Control(RowControl(kRowBoxes[box], row)).Text();
        return {values[0], values[1], values[2], values[3], values[4]};
    }

    // Selects the window list's line `title`, which must be listed.
    void SelectListed(const std::wstring& title) const {
        const Window list = Control("ListBox1");
        const std::vector<std::wstring> lines = list.Lines();
        const auto found = std::find(lines.begin(), lines.end(), title);
        if (found == lines.end()) {
            throw HarnessError("\"" + Narrow(title) + "\" is not in the window list");
        }
        list.SelectLine(static_cast<int>(found - lines.begin()));
    }

    Kestrafold kf;
    mutable std::map<std::string, Window> controls;
};

} // namespace kfe2e
