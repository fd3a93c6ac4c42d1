#pragma once
// The rule window's system menu item that turns "numbers are the visible frame" on and off.

class TForm1;

// Adds the item, ticked as the form's setting is, below the system's own items. Choosing it
// turns the setting over, stores it at once (so /apply and the watcher follow it), and ticks or
// unticks the item; a store that refuses is shown in the error box and changes nothing.
void AddVisibleFrameMenuItem(TForm1& form);
