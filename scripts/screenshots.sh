#!/usr/bin/env bash
# Makes the README's pictures from the real program, so that they can be made again after any
# visible change:
#   docs/rule-window.png           the rule window with a few filled rows and both lists
#   docs/tray-menu.png             the watcher's icon menu in the notification area
#   docs/tray-menu-layouts.png     the same menu with its list of layouts to restore open
#   docs/layout-name.png           the window that asks for a layout's name
#   docs/installer-components.png  the installer's components page, a description shown
#   docs/system-menu.png           the rule window's system menu with "Keep windows in place now"
#   docs/first-start.png           the rule window at a first start (from the quick start's walk)
# and, for checking by eye, every installer and uninstaller page at 96 and 144 DPI in
# build/screenshots/ (installer-<dpi>-<n>-<page>.png), and the README's quick start followed as
# written in a prefix of its own (quickstart-<step>-<what>.png).
#
# Builds what it needs, then runs Kestrafold, Wine's Notepad, Registry Editor and WordPad,
# the watcher and the installer under Wine on a virtual display of its own, in fresh prefixes
# that it deletes afterwards. Pictures are cropped to what they show and reduced to 64 colours.
#
# Usage: scripts/screenshots.sh [--no-build] [--quick-start]   (--quick-start: that walk alone)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=1 quick_start_only=0
while (($#)); do
  case "$1" in
    --no-build) build=0; shift ;;
    --quick-start) quick_start_only=1; shift ;;
    *) echo "usage: $0 [--no-build] [--quick-start]" >&2; exit 2 ;;
  esac
done

if ((build)); then
  "$root/scripts/deps.sh"
  "$root/scripts/build.sh" win
  cmake --build "$root/build/win" --target dist
fi
exe=$root/build/win/app/Kestrafold.exe
installer=$(ls "$root"/build/win/dist/Kestrafold-*-win64-installer.exe 2>/dev/null | head -1)
[[ -f $exe && -f $installer ]] || { echo "screenshots.sh: build Kestrafold.exe and the installer first" >&2; exit 1; }
docs=$root/docs
check=$root/build/screenshots
mkdir -p "$docs" "$check"

work=$(mktemp -d "${TMPDIR:-/tmp}/kf-screenshots.XXXXXX")
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb_pid=""
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [[ -n ${WINEPREFIX:-} ]]; then
    timeout 20 wineserver -k >/dev/null 2>&1 || true
    timeout 20 wineserver -w >/dev/null 2>&1 || true
  fi
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

say() { echo "screenshots.sh: $*"; }
fail() { echo "screenshots.sh: $*" >&2; exit 1; }

# ---- Display ----------------------------------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")

# ---- Helpers ----------------------------------------------------------------------------------
# Runs a Wine command quietly; a command run while the prefix's server is still starting may
# fail, so it gets three tries.
wine_quietly() { # wine_quietly COMMAND...
  local try
  for try in 1 2 3; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 2
  done
  fail "failed three times: $*"
}

# A fresh prefix for all the pictures.
new_prefix() { # new_prefix [NAME]
  export WINEPREFIX=$work/${1:-prefix}
  timeout 120 wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot failed (see $work/wineboot.log)"
  timeout 120 wineserver -w || true
  # Without a window manager, windows go exactly where they are put.
  wine_quietly wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
  # Wine draws the caption buttons with Marlett; a prefix finds it only in its own Fonts folder.
  local marlett
  for marlett in /usr/share/wine/fonts/marlett.ttf /usr/lib/wine/fonts/marlett.ttf; do
    [[ -f $marlett ]] && cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/" && break
  done
}

# Ends every program of the prefix and sets its DPI, which holds for the processes of a new
# wineserver.
restart_at_dpi() { # restart_at_dpi DPI
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  timeout 20 wineserver -w >/dev/null 2>&1 || true
  wine_quietly wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  timeout 20 wineserver -w >/dev/null 2>&1 || true
}

# The X window id of the largest visible window whose whole title matches the regular expression
# TITLE (a program's hidden owner window may bear the same title), waited for up to 60 s.
window_of() { # window_of TITLE
  local id best="" best_area=0 WIDTH HEIGHT X Y SCREEN WINDOW
  for _ in $(seq 300); do
    # (NSIS's pages end their caption with a blank.)
    for id in $(xdotool search --onlyvisible --name "^$1 ?\$" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
      if ((WIDTH * HEIGHT > best_area)); then best=$id best_area=$((WIDTH * HEIGHT)); fi
    done
    if ((best_area > 100)); then echo "$best"; return 0; fi
    sleep 0.2
  done
  fail "no window titled '$1' appeared"
}

# Saves the screen's rectangle of window ID as PNG, reduced to 64 colours.
shoot_window() { # shoot_window ID FILE
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  shoot_area "${WIDTH}x${HEIGHT}+${X}+${Y}" "$2"
}
shoot_area() { # shoot_area GEOMETRY FILE
  import -window root -crop "$1" +repage "$work/shot.png"
  save_small "$work/shot.png" "$2"
}
save_small() { # save_small FROM TO
  convert "$1" -strip +dither -colors 64 "PNG8:$2"
  say "$(basename "$2"): $(identify -format '%wx%h' "$2"), $(stat -c %s "$2") bytes"
}

screen_hash() { import -window root rgb:- 2>/dev/null | md5sum; }
# Waits until the screen has not changed for a second (what was asked for has been drawn).
settle() {
  local last="" now
  for _ in $(seq 60); do
    sleep 1
    now=$(screen_hash)
    [[ $now == "$last" ]] && return 0
    last=$now
  done
}
# Sends KEY to window ID, waits for the screen to change, then for it to settle.
key_and_settle() { # key_and_settle ID KEY
  local before
  before=$(screen_hash)
  xdotool key --window "$1" "$2"
  for _ in $(seq 100); do
    [[ $(screen_hash) != "$before" ]] && break
    sleep 0.2
  done
  settle
}

if ((!quick_start_only)); then
# ---- The rule window --------------------------------------------------------------------------
say "the rule window"
new_prefix
restart_at_dpi 96
# Three filled rows for the three programs started below; the other rows empty. The numbers are
# X, Y, width and height: Notepad on the left half of the screen, the other two on the right.
row() { # row N TITLE X Y WIDTH HEIGHT MAXIMIZE(-1/0)
  local key='[HKEY_CURRENT_USER\Software\Quorvell\Kestrafold'
  printf '%stxtProgram%s]\n"Text"="%s"\n' "$key" "$1" "$2"
  printf '%stxtTop%s]\n"Text"="%s"\n' "$key" "$1" "$3"
  printf '%stxtLeft%s]\n"Text"="%s"\n' "$key" "$1" "$4"
  printf '%stxtBottom%s]\n"Text"="%s"\n' "$key" "$1" "$5"
  printf '%stxtRight%s]\n"Text"="%s"\n' "$key" "$1" "$6"
  printf '%schkMax%s]\n"Checked"="%s"\n' "$key" "$1" "$7"
}
{
  echo 'REGEDIT4'
  row 1 "Notepad" 0 0 960 1040 0
  row 2 "Registry Editor" 960 0 960 520 0
  row 3 "Wordpad" 960 520 960 520 0
  for n in 4 5 6 7 8; do row "$n" "" "" "" "" "" 0; done
  printf '[HKEY_CURRENT_USER\\Software\\Quorvell\\KestrafoldchkMinimize]\n"Checked"="0"\n'
} >"$work/rules.reg"
# (Wine sees the Linux file system as drive Z:.)
wine_quietly wine regedit /S "Z:${work//\//\\}\\rules.reg"
wine reg query 'HKCU\Software\Quorvell\KestrafoldtxtProgram1' /v Text 2>/dev/null | grep -q Notepad ||
  fail "the rules were not stored"
wine notepad >/dev/null 2>&1 &
wine regedit >/dev/null 2>&1 &
wine 'C:\Program Files\Windows NT\Accessories\wordpad.exe' >/dev/null 2>&1 &
window_of "Untitled - Notepad" >/dev/null
window_of "Registry Editor" >/dev/null
window_of "Document - Wine Wordpad" >/dev/null
# Started last, so that it is in front and active.
wine "$exe" >/dev/null 2>&1 &
rule_window=$(window_of "Kestrafold")
settle
# Notepad's line selected in the window list, as before a capture: a click into the list below
# its last line selects that line, then typing "u" goes to "Untitled - Notepad".
xdotool mousemove --window "$rule_window" 1000 190 click 1
key_and_settle "$rule_window" u
xdotool mousemove 1900 1070
settle
shoot_window "$rule_window" "$docs/rule-window.png"

# ---- The notification-area menu ---------------------------------------------------------------
# On a Wine desktop of its own, which has a taskbar with the notification area at the bottom
# right, as on Windows; the menu opens above the icon.
say "the notification-area menu"
restart_at_dpi 96
wine explorer /desktop=Kestrafold,800x600 "$exe" /watch >/dev/null 2>&1 &
window_of "Kestrafold - Wine desktop" >/dev/null
settle
# The watcher's icon is the only one, at the right end of the taskbar (20 px high at 96 DPI).
# Clicked near its top edge: the menu opens above the pointer and leaves the icon in sight.
xdotool mousemove 789 583
sleep 0.5
before=$(screen_hash)
xdotool click 3
for _ in $(seq 100); do [[ $(screen_hash) != "$before" ]] && break; sleep 0.2; done
settle
import -window root -crop 800x600+0+0 +repage "$work/desktop.png"
# The menu is what stands out from the desktop above the taskbar.
menu=$(convert "$work/desktop.png" -crop 800x580+0+0 +repage -format '%@' info:)
[[ $menu =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no menu above the taskbar ($menu)"
left=$((BASH_REMATCH[3] - 16)) top=$((BASH_REMATCH[4] - 16))
shoot_area "$((800 - left))x$((600 - top))+${left}+${top}" "$docs/tray-menu.png"
xdotool key Escape
# (A click beside it closes the menu where the key does not reach it.)
xdotool mousemove 400 100 click 1
settle

# ---- The layouts in the notification-area menu, and the window that asks a layout's name ----
say "the layouts in the menu"
settle
wine_quietly wine "$exe" /save Coding
wine_quietly wine "$exe" /save "Meeting room"
wine reg query 'HKCU\Software\Quorvell\Kestrafold Layouts' 2>/dev/null | grep -q Meeting ||
  fail "the layouts were not saved"
# The menu is open once what stands out above the taskbar is taller than a tooltip; a click that
# the icon took for something else is made again.
menu_box() {
  import -window root -crop 800x600+0+0 +repage "$work/desktop.png"
  convert "$work/desktop.png" -crop 800x580+0+0 +repage -format '%@' info:
}
open_tray_menu() {
  local try
  box=""
  for try in 1 2 3; do
    # Away first, so that the icon's tooltip is not what the click meets.
    xdotool mousemove 400 300
    sleep 0.5
    xdotool mousemove 789 583
    sleep 0.5
    xdotool click 3
    settle
    box=$(menu_box)
    [[ $box =~ ^[0-9]+x([0-9]+) ]] && ((BASH_REMATCH[1] > 100)) && return 0
    settle
  done
  fail "the icon's menu did not open again ($box)"
}
open_tray_menu
# Keys do not reach Wine's menus from xdotool: the items are pointed at. At 96 DPI "Save this
# layout..." stands 212 pixels below the menu's top edge, "Restore a layout" 228 (thirteen items
# of 16 pixels and three separators of 8 above them).
[[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no menu ($box)"
menu_left=${BASH_REMATCH[3]} menu_top=${BASH_REMATCH[4]}
# "Restore a layout": its list opens beside the menu.
xdotool mousemove $((menu_left + 60)) $((menu_top + 228))
settle
menu=$(menu_box)
[[ $menu =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no menu above the taskbar ($menu)"
left=$((BASH_REMATCH[3] - 16)) top=$((BASH_REMATCH[4] - 16))
shoot_area "$((800 - left))x$((600 - top))+${left}+${top}" "$docs/tray-menu-layouts.png"
# "Save this layout...": the window that asks for the name.
xdotool mousemove $((menu_left + 60)) $((menu_top + 212))
sleep 0.5
xdotool click 1
window_of "Save this layout" >/dev/null
settle
xdotool type --delay 50 "Coding"
settle
# Inside the Wine desktop the window is what stands out from it.
name_box=$(menu_box)
[[ $name_box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no name window ($name_box)"
shoot_area "$name_box" "$docs/layout-name.png"
xdotool key Escape

fi

# ---- The installer and the uninstaller, every page ------------------------------------------
# Next is each page's default button, so Return walks through them. On the components page Down
# selects the second component, which shows its description.
walk_pages() { # walk_pages TITLE PREFIX PAGE-NAME...: shoots each page, then presses Return
  local id name n=0
  id=$(window_of "$1")
  settle
  for name in "${@:3}"; do
    n=$((n + 1))
    if [[ $name == components ]]; then
      key_and_settle "$id" Down
    fi
    shoot_window "$id" "$check/$2-$n-$name.png"
    key_and_settle "$id" Return
  done
}
if ((!quick_start_only)); then
for dpi in 96 144; do
  say "the installer at $dpi DPI"
  restart_at_dpi "$dpi"
  wine "$installer" >/dev/null 2>&1 &
  walk_pages "Kestrafold Setup" "installer-$dpi" welcome components directory finish
  cp "$check/installer-$dpi-2-components.png" "$check/installer-components-$dpi.png"
  say "the uninstaller at $dpi DPI"
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  timeout 20 wineserver -w >/dev/null 2>&1 || true
  wine "C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Kestrafold\\uninstall.exe" >/dev/null 2>&1 &
  walk_pages "Kestrafold Uninstall" "uninstaller-$dpi" confirm components finished
done
cp "$check/installer-96-2-components.png" "$docs/installer-components.png"
fi

# ---- The quick start, followed as the README says --------------------------------------------
# A fresh prefix, the installer's pages with their defaults, then each step of the README's quick
# start by mouse and keyboard; each step leaves a picture to compare with what the text says.
say "the quick start"
timeout 20 wineserver -k >/dev/null 2>&1 || true
timeout 20 wineserver -w >/dev/null 2>&1 || true
new_prefix prefix-quickstart
restart_at_dpi 96
qs() { echo "$check/quickstart-$1.png"; }
# A point of the rule window's client area (96 DPI layout), for xdotool: Wine draws the frame and
# caption inside the X window.
client_click() { # client_click WINDOW X Y [BUTTON]
  xdotool mousemove --window "$1" "$((frame_x + $2))" "$((frame_y + $3))" click "${4:-1}"
}
# 1 and 2: the installer with its defaults; its last page starts Kestrafold.
wine "$installer" >/dev/null 2>&1 &
walk_pages "Kestrafold Setup" quickstart-2-installer welcome components directory finish
rule_window=$(window_of "Kestrafold")
settle
# The client area's corner inside the X window: the frame's width and the caption's height.
eval "$(xdotool getwindowgeometry --shell "$rule_window")"
frame_x=$(((WIDTH - 1196) / 2)) frame_y=$((HEIGHT - 380 - (WIDTH - 1196) / 2))
shoot_window "$rule_window" "$(qs 2-rule-window)"
# The README shows the window as a first start leaves it: rows empty, every box ticked.
cp "$(qs 2-rule-window)" "$docs/first-start.png"
# 3: Notepad where it should go (dragged by its caption), captured into row 1, the title
# shortened, Maximize unticked; then dragged away, and put back by the Kestrafold button.
drag_caption() { # drag_caption WINDOW X Y: drags the window's caption until its corner is at X, Y
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove "$((X + 100))" "$((Y + 8))" mousedown 1
  sleep 0.3
  xdotool mousemove "$(($2 + 50))" "$(($3 + 8))" sleep 0.3 mousemove "$(($2 + 100))" "$(($3 + 8))"
  sleep 0.3
  xdotool mouseup 1
  settle
}
where() { # where WINDOW: its corner and size, for the log
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "${X},${Y} ${WIDTH}x${HEIGHT}"
}
close_box() { # close_box WINDOW: clicks the close box at the caption's right end
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove "$((X + WIDTH - 10))" "$((Y + 9))" click 1
  settle
}
wine notepad >/dev/null 2>&1 &
notepad=$(window_of "Untitled - Notepad")
settle
drag_caption "$notepad" 700 420
say "Notepad where it should go: $(where "$notepad")"
xdotool windowactivate --sync "$rule_window" 2>/dev/null || xdotool windowfocus --sync "$rule_window"
client_click "$rule_window" 1150 15            # Refresh beside the window list
settle
client_click "$rule_window" 1000 200           # the list, below its last line
key_and_settle "$rule_window" u                # "Untitled - Notepad"
client_click "$rule_window" 757 34             # <=== in row 1
settle
shoot_window "$rule_window" "$(qs 3-captured)"
client_click "$rule_window" 200 34             # the title box of row 1
xdotool key End shift+Home
xdotool type Notepad
client_click "$rule_window" 648 34             # Maximize of row 1
settle
shoot_window "$rule_window" "$(qs 3-rule)"
drag_caption "$notepad" 300 600
say "Notepad dragged away: $(where "$notepad")"
xdotool windowactivate --sync "$rule_window" 2>/dev/null || true
client_click "$rule_window" 757 304            # Kestrafold
settle
say "Notepad after the Kestrafold button: $(where "$notepad")"
shoot_area 1920x1080+0+0 "$(qs 3-placed)"
xdotool key Return
settle
# 4: the rule window back (a second start brings it back, as its taskbar button does), then its
# system menu with Alt+Space and the item chosen.
wine "C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Kestrafold\\Kestrafold.exe" >/dev/null 2>&1 &
settle
xdotool windowactivate --sync "$rule_window" 2>/dev/null || true
xdotool key alt+space
settle
shoot_area 1920x1080+0+0 "$work/system-menu-screen.png"
# The menu opens at the window's top-left corner: the picture is that corner with the menu.
eval "$(xdotool getwindowgeometry --shell "$rule_window")"
convert "$work/system-menu-screen.png" -crop "250x360+$X+$Y" +repage "$work/system-menu.png"
save_small "$work/system-menu.png" "$docs/system-menu.png"
xdotool key k
settle
tray=$(xdotool search --name "Wine System Tray" 2>/dev/null | head -1)
[[ -n $tray ]] || fail "no notification area with the watcher's icon"
xdotool windowraise "$tray"
settle
shoot_area 1920x1080+0+0 "$(qs 4-watching)"
# Closed and opened again: Notepad opens where it was closed, and the watcher moves it.
drag_caption "$notepad" 900 100
say "Notepad dragged away before closing it: $(where "$notepad")"
close_box "$notepad"
wine notepad >/dev/null 2>&1 &
notepad=$(window_of "Untitled - Notepad")
sleep 2
settle
say "Notepad opened again, with the watcher: $(where "$notepad")"
shoot_area 1920x1080+0+0 "$(qs 4-reopened)"
# The icon's tooltip, pointed at.
xdotool windowraise "$tray"
eval "$(xdotool getwindowgeometry --shell "$tray")"
icon_x=$((X + 12)) icon_y=$((Y + HEIGHT - 12))
xdotool mousemove "$icon_x" "$icon_y"
sleep 3
shoot_area "400x120+$X+$Y" "$(qs 4-tooltip)"
# 5 to 7: the icon's menu (right click on the icon); its items clicked with the mouse. The menu
# is what changes on the screen; its sixteen items are of one height, with a separator (8 px at
# 96 DPI) after the sixth, the ninth, the eleventh and the fourteenth.
open_icon_menu() { # open_icon_menu PICTURE: sets menu_top, menu_left, item_height
  import -window root "$work/before-menu.png"
  xdotool mousemove "$icon_x" "$icon_y" click 3
  settle
  import -window root "$work/menu.png"
  save_small "$work/menu.png" "$1"
  local changed
  changed=$(convert "$work/before-menu.png" "$work/menu.png" -compose difference -composite -trim -format '%@' info:)
  [[ $changed =~ ^([1-9][0-9]+)x([1-9][0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "the icon's menu did not open ($changed)"
  menu_left=${BASH_REMATCH[3]} menu_top=${BASH_REMATCH[4]}
  # The items' height at 96 DPI, where the walk runs: what else changes on the screen as the
  # menu opens (the tooltip going, a window repainting) makes the changed box no measure of it.
  item_height=16
  say "the icon's menu at $menu_left,$menu_top, items $item_height pixels high"
}
click_item() { # click_item N: the Nth of the menu's sixteen items
  local separators=0 after
  for after in 6 9 11 14; do
    (($1 > after)) && separators=$((separators + 1))
  done
  xdotool mousemove "$((menu_left + 40))" "$((menu_top + 3 + 8 * separators + item_height * ($1 - 1) + item_height / 2))" click 1
  settle
}
open_icon_menu "$(qs 5-icon-menu)"
click_item 8                                   # Remember window places for this display arrangement
open_icon_menu "$(qs 5-remembered)"
xdotool mousemove 1900 1070 click 1            # closes the menu, as a click beside it does
settle
# 6: Undo last placement: the reopened Notepad goes back to where it opened.
open_icon_menu "$work/undo-menu.png"
click_item 2
say "Notepad after Undo last placement: $(where "$notepad")"
# 7: Exit, the last item: the icon goes.
open_icon_menu "$work/exit-menu.png"
click_item 16
say "the notification area after Exit: $(xdotool search --onlyvisible --name 'Wine System Tray' 2>/dev/null | wc -l) windows shown"
shoot_area 1920x1080+0+0 "$(qs 7-stopped)"

say "all pictures in docs/ together: $(cat "$docs"/*.png | wc -c) bytes"
