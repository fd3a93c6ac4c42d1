#pragma once
// What a screen reader calls each control of the rule window. The window's look is fixed: one
// row of column captions above eight rows of boxes, and buttons named "Clear" and "<===". A
// screen reader names a box from the caption just before it among the windows, so every box
// would be read as "edit" and every "<===" alike; each control therefore carries a name of its
// own that says its row and its role.

#include <string>
#include <string_view>

namespace kf {

// The spoken name of the rule window's control `controlName` ("txtTop3": "Rule 3, X"), or empty
// where the control's own caption already says it (the labels, the main button, "Minimize when
// actioned") or the name is not one of the window's.
std::u16string AccessibleNameOf(std::u16string_view controlName);

} // namespace kf
