#pragma once
// The setting "numbers are the visible frame" in the store, beside the rule rows
// (settings/frame_setting.h).

#include <string_view>

namespace kf {

// A program setting under "Kestrafold Settings" that a new store starts with on and a store with
// rule rows from before the setting existed keeps off (settings/frame_setting.h), by its value
// name: as stored; where it is not stored yet, what the store's rows call for.
bool ReadNewStoreSetting(std::u16string_view valueName);
// The same, written to the store where it was not there yet, so that the choice made for a new
// store outlives the rows saved later. Reading or writing that fails leaves the store as it was.
bool SettleNewStoreSetting(std::u16string_view valueName);
// Raises kf::Error when the registry refuses.
void WriteProgramSetting(std::u16string_view valueName, bool on);

// The setting as stored; where it is not stored yet, what the store's rows call for.
bool ReadNumbersAreVisibleFrame();

// The same, written to the store where it was not there yet, so that the choice made for a new
// store outlives the rows saved later. Reading or writing that fails leaves the store as it was.
bool SettleNumbersAreVisibleFrame();

// Raises kf::Error when the registry refuses.
void WriteNumbersAreVisibleFrame(bool visibleFrame);

} // namespace kf
