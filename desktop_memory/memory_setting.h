#pragma once
// The setting that turns the memory of every window's place on and off, beside "Numbers are the
// visible frame" under "Kestrafold Settings" (settings/frame_setting.h), with the same rule: a
// new store starts with it on, a store with rule rows from before it keeps it off, so nothing
// changes for a person after an update without asking.

#include <string_view>

namespace kf {

inline constexpr std::u16string_view kKeepEveryPlaceValue = u"Keep every window's place";

} // namespace kf
