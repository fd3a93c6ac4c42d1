#!/usr/bin/env bash
# The zip and the installer, end to end under Wine (ctest entry e2e_install, run by run-suite.sh
# in a fresh prefix on its own display).
#
# Usage: install_test.sh --zip ZIP --installer INSTALLER --program Kestrafold.exe --version X.Y.Z
#                        --stand-in kf_stand_in.exe [--sums SHA256SUMS --manifest WINGET_YAML]
#
# Every step is judged by what it leaves on disk and in the registry, never by an exit code alone:
# a 32-bit installer under a 64-bit-only Wine installs nothing and still exits 0, and the
# uninstaller run with /S returns before it has removed anything.
set -euo pipefail

zip="" installer="" program="" version="" stand_in="" sums="" manifest=""
while (($#)); do
  case "$1" in
    --zip) zip=$2; shift 2 ;;
    --installer) installer=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --version) version=$2; shift 2 ;;
    --stand-in) stand_in=$2; shift 2 ;;
    --sums) sums=$2; shift 2 ;;
    --manifest) manifest=$2; shift 2 ;;
    *) echo "install_test.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ -f $zip && -f $installer && -f $program && -n $version && -f $stand_in ]] ||
  { echo "install_test.sh: --zip, --installer, --program, --version and --stand-in are required" >&2; exit 2; }
# Kestrafold.com is built beside Kestrafold.exe.
console_com=${program%.exe}.com
[[ -f $console_com ]] || { echo "install_test.sh: no $console_com beside the program" >&2; exit 2; }
[[ -n ${WINEPREFIX:-} && $WINEDLLOVERRIDES == *winemenubuilder.exe=d* ]] ||
  { echo "install_test.sh: run me through run-suite.sh (a fresh prefix, no menu files)" >&2; exit 2; }

failures=0
pass() { echo "  ok: $*"; }
fail() { echo "  FAILED: $*"; failures=$((failures + 1)); }
expect() { # expect DESCRIPTION COMMAND...: passes when COMMAND succeeds
  local what=$1; shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
expect_equal() { # expect_equal DESCRIPTION ACTUAL EXPECTED
  if [[ $2 == "$3" ]]; then pass "$1"; else fail "$1: got '$2', expected '$3'"; fi
}
step() { echo "== $*"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kf-install-test.XXXXXX")
started_pids=()
finish() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

# ---- Registry and processes ---------------------------------------------------------------------
# The data of one value ("" and status 1 when it is missing). Values of type REG_DWORD read as 0x..
reg_value() { # reg_value KEY NAME
  local out
  out=$(wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r') || return 1
  sed -n "s/^    $2    REG_[A-Z_]*    //p" <<<"$out"
}
reg_key_exists() { wine reg query "$1" >/dev/null 2>&1; }
reg_value_exists() { wine reg query "$1" /v "$2" >/dev/null 2>&1; }
reg_key_missing() { ! reg_key_exists "$1"; }
reg_value_missing() { ! reg_value_exists "$1" "$2"; }

# A process started with "wine exe &" is that Windows process; once ended it may linger as a
# zombie of this shell until waited for.
process_ended() {
  ! kill -0 "$1" 2>/dev/null || [[ $(ps -o stat= -p "$1" 2>/dev/null) == Z* ]]
}
wait_until() { # wait_until SECONDS COMMAND...: polls COMMAND every 0.2 s
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}
start() { # start EXE ARGS...: runs a Windows program in the background; its pid in $started
  wine "$@" >/dev/null 2>&1 &
  started=$!
  started_pids+=("$started")
}

# The rule window: a viewable X window titled "Kestrafold" bigger than the application's hidden
# 1 x 1 one (without a window manager Wine gives every top-level window an X window).
rule_window_shown() {
  local id size
  while read -r id size; do
    [[ ${size%%x*} -gt 100 ]] || continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
  done < <(xwininfo -root -tree 2>/dev/null |
    sed -n 's/^ *\(0x[0-9a-f]*\) "Kestrafold": ([^)]*) *\([0-9]*x[0-9]*\)+.*/\1 \2/p')
  return 1
}
rule_window_gone() { ! rule_window_shown; }

# The installed Kestrafold.exe running as the watcher (Linux shows a Windows process's command
# line); the stand-in is another exe and never counts.
installed_watcher='Programs.Kestrafold.Kestrafold\.exe"? /watch'
installed_watcher_running() { pgrep -f "$installed_watcher" >/dev/null; }
no_installed_watcher() { ! installed_watcher_running; }

# Starts kf_stand_in.exe with ARGS and waits for its window to exist; its pid in $started.
start_stand_in() {
  local ready=$work/stand-in-$RANDOM
  wine "$stand_in" "$@" >"$ready" 2>/dev/null &
  started=$!
  started_pids+=("$started")
  wait_until 30 grep -q ready "$ready" || fail "kf_stand_in.exe $* did not start"
}

# ---- Where things go ----------------------------------------------------------------------------
local_app_data=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
app_data=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
install_dir_win="$local_app_data\\Programs\\Kestrafold"
install_dir=$(winepath -u "$install_dir_win" 2>/dev/null)
installed_exe_win="$install_dir_win\\Kestrafold.exe"
shortcut=$(winepath -u "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Kestrafold.lnk" 2>/dev/null)
watch_shortcut=$(winepath -u "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Kestrafold - keep windows in place.lnk" 2>/dev/null)
# A shortcut's arguments are kept as UTF-16 text.
shortcut_has_arguments() { # shortcut_has_arguments FILE TEXT
  local utf16
  utf16=$(printf %s "$2" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')
  LC_ALL=C grep -qaP "$utf16" "$1"
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrafold'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# Where Task Manager's Startup tab records a Run value turned off (first byte 03).
startup_approved_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run'
turn_off_in_task_manager() {
  wine reg add "$startup_approved_key" /v Kestrafold /t REG_BINARY /d 030000009a315e217c12da01 /f >/dev/null 2>&1
}
rules_key='HKCU\Software\Quorvell'
rule_key="$rules_key\\KestrafoldtxtProgram1"
run_command="\"$installed_exe_win\" /watch"
echo "install folder: $install_dir_win"

run_installer() { # run_installer ARGS...: runs the installer and says how it ended
  local status=0
  wine "$installer" "$@" >/dev/null 2>&1 || status=$?
  echo "   (installer $* ended with $status)"
  return "$status"
}
uninstaller_done() { reg_key_missing "$uninstall_key" && [[ ! -e $install_dir ]]; }
run_uninstaller() { # run_uninstaller ARGS...: runs the uninstaller and waits for it to have finished
  wine "$install_dir_win\\uninstall.exe" "$@" >/dev/null 2>&1 || true
  # It copies itself and returns at once; the uninstall entry goes last.
  expect "the uninstaller finishes within 30 s" wait_until 30 uninstaller_done
}
expect_program_installed() {
  expect "Kestrafold.exe installed is the one built" cmp -s "$program" "$install_dir/Kestrafold.exe"
  expect "the help pages installed are the zip's" diff -r "$work/help" "$install_dir/help"
  expect "Kestrafold.com installed is the one built" cmp -s "$console_com" "$install_dir/Kestrafold.com"
  expect "uninstall.exe is there" test -f "$install_dir/uninstall.exe"
}
expect_nothing_left_but_rules() {
  expect "the install folder is gone" test ! -e "$install_dir"
  expect "the Start-menu shortcut is gone" test ! -e "$shortcut"
  expect "the watcher's Start-menu shortcut is gone" test ! -e "$watch_shortcut"
  expect "the Run value is gone" reg_value_missing "$run_key" Kestrafold
  expect "Windows' record of it turned off is gone" reg_value_missing "$startup_approved_key" Kestrafold
  expect "the uninstall entry is gone" reg_key_missing "$uninstall_key"
}

# ---- The release's sums and winget manifest --------------------------------------------------
if [[ -n $sums ]]; then
  step "The release's SHA256SUMS and winget manifest"
  dist=$(dirname "$sums")
  expect "every file of the release checks against SHA256SUMS" bash -c "cd '$dist' && sha256sum --quiet --strict -c SHA256SUMS"
  sum_names=$(awk '{print $2}' "$sums" | sort | paste -sd " ")
  expect_equal "SHA256SUMS names the zip, the installer and the manifest" "$sum_names" \
    "$(printf '%s\n' "$(basename "$zip")" "$(basename "$installer")" "${manifest#"$dist"/}" | sort | paste -sd " ")"
  installer_hash=$(sha256sum "$installer" | awk '{print toupper($1)}')
  manifest_field() { sed -n "s/^ *\(- \)\?$1: *//p" "$manifest" | head -1 | tr -d '\r'; }
  expect_equal "the manifest's InstallerSha256 is the installer's" "$(manifest_field InstallerSha256)" "$installer_hash"
  expect_equal "the manifest's version" "$(manifest_field PackageVersion)" "$version"
  expect_equal "the manifest's InstallerType" "$(manifest_field InstallerType)" "nullsoft"
  expect_equal "the manifest's Scope" "$(manifest_field Scope)" "user"
  expect_equal "the manifest's Architecture" "$(manifest_field Architecture)" "x64"
  expect_equal "the manifest's silent switch" "$(manifest_field Silent)" "/S"
  expect_equal "the manifest's ProductCode is the uninstall key's name" "$(manifest_field ProductCode)" "Kestrafold"
  expect_equal "the manifest's Publisher is the uninstall entry's" "$(manifest_field Publisher)" "Quorvell"
fi

# ---- The help pages ------------------------------------------------------------------------------
# Every link and picture of the help pages in FOLDER points to a file there (and a #section to
# an id of that page); no link is left to a Markdown page.
help_links_whole() { # help_links_whole FOLDER
  local page target file fragment broken=0
  for page in "$1"/*.html; do
    while read -r target; do
      case $target in http://* | https://* | mailto:*) continue ;; esac
      file=${target%%#*}
      fragment=${target#"$file"}
      fragment=${fragment#\#}
      [[ -n $file ]] || file=$(basename "$page")
      if [[ ! -f $1/$file ]]; then
        echo "   $(basename "$page"): $target: no such file"; broken=1; continue
      fi
      if [[ -n $fragment ]] && ! grep -q "id=\"$fragment\"" "$1/$file"; then
        echo "   $(basename "$page"): $target: no such section"; broken=1
      fi
    done < <(grep -o 'href="[^"]*"\|src="[^"]*"' "$page" | sed 's/^[a-z]*="//; s/"$//')
  done
  ((broken == 0))
}
source_root=$(cd "$(dirname "$0")/../.." && pwd)
help_pages=(index.html)
for page in "$source_root"/docs/*.md; do
  [[ $(basename "$page") == development.md ]] || help_pages+=("$(basename "${page%.md}").html")
done
help_pictures=()
for picture in "$source_root"/docs/*.png; do help_pictures+=("$(basename "$picture")"); done

# ---- The zip ------------------------------------------------------------------------------------
step "The zip: $(basename "$zip")"
listing=$(cmake -E tar tf "$zip" | sort)
while read -r entry; do echo "   $entry"; done <<<"$listing"
expected_listing=$(printf '%s\n' Kestrafold.com Kestrafold.exe README.txt "${help_pages[@]/#/help/}" "${help_pictures[@]/#/help/}" | sort | paste -sd " ")
expect_equal "the zip holds the exe, the console companion, the README and the help pages with their pictures" "$(paste -sd " " <<<"$listing")" "$expected_listing"
(cd "$work" && cmake -E tar xf "$zip")
expect "the zip's exe is the one built" cmp -s "$program" "$work/Kestrafold.exe"
expect "the zip's Kestrafold.com is the one built" cmp -s "$console_com" "$work/Kestrafold.com"
expect "the zip's README is text with Windows line ends" grep -q $'^Kestrafold\r$' "$work/README.txt"
expect "the zip's README points to the help pages" grep -qF 'help\index.html' "$work/README.txt"
expect "the zip's README has no Markdown links or pictures" bash -c "! grep -qE '\]\(|!\[' '$work/README.txt'"
expect "every link and picture of the zip's help pages is there" help_links_whole "$work/help"
expect "the help's start page is the README" grep -q '<h1 id="kestrafold">Kestrafold</h1>' "$work/help/index.html"

# ---- A first installation, silent, without start with Windows ----------------------------------
step "Silent installation"
wine reg add "$rule_key" /v Text /d 'kept rule' /f >/dev/null 2>&1
run_installer /S || true
expect_program_installed
[[ -f $install_dir/Kestrafold.exe ]] || { echo "install_test.sh: nothing installed, stopping here"; exit 1; }
expect "the Start-menu shortcut is there" test -f "$shortcut"
expect "the shortcut starts the installed exe" grep -qaF "$installed_exe_win" "$shortcut"
expect "the watcher's Start-menu shortcut is there" test -f "$watch_shortcut"
expect "the watcher's shortcut starts the installed exe" grep -qaF "$installed_exe_win" "$watch_shortcut"
expect "the watcher's shortcut passes /watch" shortcut_has_arguments "$watch_shortcut" /watch
expect "no Run value without the component" reg_value_missing "$run_key" Kestrafold
expect_equal "DisplayName" "$(reg_value "$uninstall_key" DisplayName)" "Kestrafold"
expect_equal "DisplayVersion" "$(reg_value "$uninstall_key" DisplayVersion)" "$version"
expect_equal "Publisher" "$(reg_value "$uninstall_key" Publisher)" "Quorvell"
expect_equal "DisplayIcon" "$(reg_value "$uninstall_key" DisplayIcon)" "$installed_exe_win,0"
expect_equal "InstallLocation" "$(reg_value "$uninstall_key" InstallLocation)" "$install_dir_win"
expect_equal "UninstallString" "$(reg_value "$uninstall_key" UninstallString)" "\"$install_dir_win\\uninstall.exe\""
expect_equal "QuietUninstallString" "$(reg_value "$uninstall_key" QuietUninstallString)" "\"$install_dir_win\\uninstall.exe\" /S"
expect_equal "NoModify" "$(reg_value "$uninstall_key" NoModify)" "0x1"
expect_equal "NoRepair" "$(reg_value "$uninstall_key" NoRepair)" "0x1"
size_kib=$(($(reg_value "$uninstall_key" EstimatedSize || echo 0)))
expected_kib=$((($(find "$install_dir" -type f -printf '%s\n' | paste -sd +)) / 1024))
expect "EstimatedSize ($size_kib KiB) is the folder's size ($expected_kib KiB)" test $((size_kib - expected_kib)) -ge -1 -a $((size_kib - expected_kib)) -le 1
expect "nothing written for all users" reg_key_missing 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrafold'
expect "no watcher started where none ran" no_installed_watcher

# ---- The installed program starts -------------------------------------------------------------
step "The installed Kestrafold starts"
start "$installed_exe_win"
kestrafold=$started
expect "its rule window is shown within 30 s" wait_until 30 rule_window_shown

# ---- Installing over a running Kestrafold, with start with Windows ------------------------------
step "Installing again while Kestrafold and its watcher run, with /AUTOSTART=1"
start_stand_in KestrafoldWatcher "Kestrafold watcher" hidden
watcher=$started
turn_off_in_task_manager
run_installer /S /AUTOSTART=1 || true
expect "the rule window was closed" rule_window_gone
expect "the Kestrafold process has ended" process_ended "$kestrafold"
expect "the watcher has ended" process_ended "$watcher"
# Only Kestrafold's own saving writes every row; the test seeded one.
expect "Kestrafold saved its rules as it closed" reg_value_exists "$rules_key\\KestrafoldchkMinimize" Checked
expect_equal "the stored rule is kept" "$(reg_value "$rule_key" Text)" "kept rule"
expect_equal "the Run value starts the watcher" "$(reg_value "$run_key" Kestrafold)" "$run_command"
expect "the start turned off in Task Manager is on again" reg_value_missing "$startup_approved_key" Kestrafold
expect_program_installed
expect "the watcher runs again, now the installed one" wait_until 30 installed_watcher_running
# Ended here: the next step writes over the installed exe, which Windows would refuse while it
# runs and Linux lets happen under the running process.
pkill -f "$installed_watcher" || true
expect "the installed watcher is ended for the next step" wait_until 10 no_installed_watcher

# ---- A Kestrafold that does not close: the installer stops before changing anything -------------
step "Installing while a Kestrafold window ignores WM_CLOSE"
echo "not the program" >"$install_dir/Kestrafold.exe" # stands for an older version
start_stand_in TForm1 Kestrafold stubborn
stubborn=$started
status=0
run_installer /S /AUTOSTART=0 || status=$?
expect "the installer reports the failure (exit $status)" test "$status" -ne 0
expect_equal "the installed exe was left as it was" "$(cat "$install_dir/Kestrafold.exe")" "not the program"
expect_equal "the Run value was left as it was" "$(reg_value "$run_key" Kestrafold)" "$run_command"
kill "$stubborn"
wait_until 10 process_ended "$stubborn" || true

# ---- Over an older version: the program replaced, start with Windows kept as it was -----------
step "Installing over an older version"
wine reg add "$uninstall_key" /v DisplayVersion /d 0.9.0 /f >/dev/null 2>&1
echo '<p>a page the older version had</p>' >"$install_dir/help/older-page.html"
run_installer /S || true
expect_program_installed
expect "the older version's page is gone from help" test ! -e "$install_dir/help/older-page.html"
expect_equal "DisplayVersion is the new one" "$(reg_value "$uninstall_key" DisplayVersion)" "$version"
expect_equal "the Run value stays when the component is not asked for" "$(reg_value "$run_key" Kestrafold)" "$run_command"
expect_equal "the stored rule is kept" "$(reg_value "$rule_key" Text)" "kept rule"
expect "no watcher started where none ran" no_installed_watcher

# ---- Silent uninstallation: the rules stay ------------------------------------------------------
step "Silent uninstallation while the watcher runs, started from its Start-menu shortcut"
wine start /unix "$watch_shortcut" >/dev/null 2>&1 || true
expect "the shortcut starts the installed watcher" wait_until 30 installed_watcher_running
watcher=$(pgrep -f "$installed_watcher" | head -1)
turn_off_in_task_manager
run_uninstaller /S
expect "the watcher has ended" wait_until 10 process_ended "$watcher"
expect_nothing_left_but_rules
expect_equal "the stored rule is kept" "$(reg_value "$rule_key" Text)" "kept rule"

# ---- A file of the person's own in help\ (a folder chosen that had one): kept --------------------
step "Uninstallation where help\\ holds a file of the person's own"
run_installer /S || true
expect_program_installed
echo 'my own notes' >"$install_dir/help/my notes.txt"
wine "$install_dir_win\\uninstall.exe" /S >/dev/null 2>&1 || true
expect "the uninstaller finishes within 30 s" wait_until 30 reg_key_missing "$uninstall_key"
expect "the person's own file in help is kept" test -f "$install_dir/help/my notes.txt"
expect "the help pages are gone" test ! -e "$install_dir/help/index.html"
expect "the program is gone" test ! -e "$install_dir/Kestrafold.exe"
rm -rf "$install_dir"

# ---- Uninstallation with /REMOVERULES=1: only our rules go --------------------------------------
step "Uninstallation with /REMOVERULES=1"
run_installer /S /AUTOSTART=1 || true
expect_program_installed
wine reg add "$rules_key\\OtherProgram" /v Text /d 'not ours' /f >/dev/null 2>&1
wine reg add "$rules_key\\Kestrafold Places" /v 'Arrangement 1' /d 'remembered' /f >/dev/null 2>&1
wine reg add "$rules_key\\Kestrafold Settings" /v 'Numbers are the visible frame' /d '0' /f >/dev/null 2>&1
run_uninstaller /S /REMOVERULES=1
expect_nothing_left_but_rules
expect "our rules are gone" reg_key_missing "$rule_key"
expect "the remembered window places are gone" reg_key_missing "$rules_key\\Kestrafold Places"
expect "the setting \"numbers are the visible frame\" is gone" reg_key_missing "$rules_key\\Kestrafold Settings"
expect_equal "another program's key under Quorvell stays" "$(reg_value "$rules_key\\OtherProgram" Text)" "not ours"

echo
if ((failures)); then
  echo "install_test.sh: $failures check(s) failed"
  exit 1
fi
echo "install_test.sh: all checks passed"
