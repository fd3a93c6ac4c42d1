#pragma once
// The rule window's system menu item that turns "numbers are the visible frame" on and off.

#include <windows.h>

class TForm1;

// Adds the item below the system's own items, ticked as the form's setting is.
void AddVisibleFrameMenuItem(TForm1& form);

// For the form's OnSystemCommand: when `command` is the item's, turns the setting over, stores
// it at once (so /apply and the watcher follow it) and ticks or unticks the item; a store that
// refuses raises kf::Error and changes nothing. False for any other command.
bool HandleVisibleFrameCommand(TForm1& form, UINT command);

// For the form's OnSystemMenuPopup: the tick as the store has it now (the watcher's menu may
// have turned the setting over meanwhile).
void RefreshVisibleFrameItem(TForm1& form);
