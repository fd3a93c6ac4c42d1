#pragma once
// One rule applied to the listed window titles. The window manager is reached through WindowOps
// so that the order of calls can be checked without Windows.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

using WindowHandle = std::uintptr_t; // 0 means no window

constexpr int kShowNormal = 1;    // SW_SHOWNORMAL
constexpr int kShowMaximized = 3; // SW_SHOWMAXIMIZED

class WindowOps {
public:
    virtual ~WindowOps() = default;
    // A top-level window whose whole title equals `title` regardless of case, or 0.
    virtual WindowHandle FindByTitle(std::u16string_view title) = 0;
    virtual void Show(WindowHandle window, int showCommand) = 0;
    // Top of the z-order, moved to (x, y) with outer size width x height.
    virtual void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height) = 0;
    virtual void BringToForeground(WindowHandle window) = 0;
};

// The five texts of a rule row, exactly as typed.
struct RuleTexts {
    std::u16string title;
    std::u16string first;  // X
    std::u16string second; // Y
    std::u16string third;  // width
    std::u16string fourth; // height
};

// Applies one rule to every listed title that contains the rule's title text (A-Z folded).
// For each such title: look the folded title up; skip when there is no window or any text is
// empty; show normal; convert fourth, third, second, first (a bad one throws kf::Error and ends
// everything); place; maximize if asked; bring to the foreground.
void RunRule(const RuleTexts& rule, bool maximize, const std::vector<std::u16string>& lines,
             WindowOps& ops);

} // namespace kf
