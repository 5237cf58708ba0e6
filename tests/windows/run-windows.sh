#!/usr/bin/env bash
# The Windows program under Debian's Wine, on its own Xvfb display and in a fresh Wine prefix:
#   1. the command line, held against the Linux program byte for byte (cli_test.py);
#   2. the windows, driven with xdotool: the intro, then the main window; a typed message
#      encoded and copied out through the clipboard; a file named on the command line (spaces
#      and non-Latin letters in its name) shown in the text-file window, encoded and saved
#      through File > Save, and a UTF-16 file with a Unicode name loaded through the system's
#      Open dialog and saved under another, each compared with `murmelot encode --file`; the
#      message log and the help; the intro, the main window, the log and the help at 200%; the
#      program in German, Qt's standard buttons included. Screenshots of every window go to
#      build/windows-screenshots, or to $MURMELOT_WINDOWS_SCREENSHOTS;
#   3. the installer: a silent install; the shortcut, the uninstall entry and the .txt
#      registration read back from Wine's registry; the installed program run; a file with a
#      Unicode name opened through "Open with"; the program run from a console (tests/windows/
#      launch.c starts it both ways); a silent uninstall that leaves nothing.
#   and first, given a folder of unit tests built for Windows, each *_tests.exe in it.
# Usage: tests/windows/run-windows.sh LINUX_BUILD_DIR WINDOWS_OUTDIR [WINDOWS_TESTS_DIR]
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND failed" >&2' ERR

if [ $# -lt 2 ] || [ $# -gt 3 ] || [ ! -x "$1/murmelot" ] || [ ! -f "$2/murmelot.exe" ]; then
    echo "usage: $0 LINUX_BUILD_DIR WINDOWS_OUTDIR [WINDOWS_TESTS_DIR] (with murmelot and murmelot.exe in them)" >&2
    exit 2
fi
source_dir=$(realpath "$(dirname "$0")")
linux=$(realpath "$1/murmelot")
out=$(realpath "$2")
exe=$out/murmelot.exe
setup=$(ls "$out"/*setup*.exe)
shots=$(realpath -m "${MURMELOT_WINDOWS_SCREENSHOTS:-$source_dir/../../build/windows-screenshots}")
readonly timeout=60
passed=0

source "$source_dir/../xsession.sh"
unset DISPLAY

# A fresh prefix, 64-bit only, that asks for no Mono or Gecko download and writes no desktop menus.
export WINEPREFIX=$scratch/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LANG=C.UTF-8
wine_cleanup() {
    wineserver -k 2>/dev/null || true
    xsession_cleanup
}
trap wine_cleanup EXIT

step() { echo "-- $*"; }
ok() {
    passed=$((passed + 1))
    echo "   ok: $*"
}
fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$shots/failure.png" 2>/dev/null || true
    echo "windows stage: $passed passed, 1 failed"
    exit 1
}
wait_for() { # description command...
    local description=$1 deadline=$((SECONDS + timeout))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || fail "timed out after ${timeout}s waiting for $description"
        sleep 0.2
    done
}

mkdir -p "$shots"
rm -f "$shots"/*.png
step "a fresh Wine prefix on its own display"
start_xsession
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for "the window manager" wm_ready
wineboot -i >"$scratch/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -5 "$scratch/wineboot.log")"
wineserver -w
# One Wine server for all the runs, rather than one started for each. Its services start now,
# away from the output of the runs, which they would hold open.
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1

# Starts the program as Windows does from a console and through Open with.
launch=$scratch/launch.exe
x86_64-w64-mingw32-gcc -municode -O2 -Wall -Wextra -Werror -o "$launch" "$source_dir/launch.c" ||
    fail "the launcher does not build"
windows_path() { # path: the path as Windows programs see it under Wine
    printf 'Z:%s' "${1//\//\\}"
}

if [ $# -eq 3 ]; then
    step "0. the unit tests built for Windows"
    mapfile -t unit_tests < <(find "$3" -name '*_tests.exe' | sort)
    ((${#unit_tests[@]} > 0)) || fail "no unit tests in $3"
    for unit_test in "${unit_tests[@]}"; do
        wine "$unit_test" --gtest_brief=1 >"$scratch/unit.log" 2>&1 ||
            fail "$(basename "$unit_test") under Wine: $(tr -d '\r' <"$scratch/unit.log" | grep -E 'FAILED|Failure' | head -20)"
        ok "$(basename "$unit_test"): $(tr -d '\r' <"$scratch/unit.log" | grep -E '^\[  PASSED  \]' || true)"
    done
fi

step "1. the command line against the Linux program"
python3 "$source_dir/cli_test.py" "$linux" "$exe" "$scratch/cli" || fail "the command line differs from Linux"
ok "the command line gives the Linux bytes and statuses"
# Ctrl+C in the console while -o is written from a standard input that has not ended: the
# unfinished file goes, the old file stays as it was, and the program ends. (Wine ends it with
# status 0, Windows with 0xC000013A.)
stopped=$scratch/stopped
mkdir -p "$stopped"
printf 'old\r\n' >"$stopped/out.txt"
(cd "$stopped" && wine "$launch" stop-while-writing "$(windows_path "$exe")" encode -f - -o out.txt \
    >"$scratch/stopped.log" 2>&1) || fail "Ctrl+C while writing: $(tr -d '\r' <"$scratch/stopped.log")"
[ "$(ls -A "$stopped")" = out.txt ] || fail "Ctrl+C while writing left $(ls -A "$stopped" | tr '\n' ' ')"
[ "$(cat "$stopped/out.txt")" = $'old\r' ] || fail "Ctrl+C while writing changed the old file"
ok "Ctrl+C while -o writes leaves the old file and nothing beside it"

step "2. the windows"
# Window sizes as the program sets them, in pixels at 100% (15 twips make one pixel).
px() { echo $((($1 + 7) / 15)); }
readonly form1_caption='The Murmelot(Normal Encode/Decode)' form2_caption='Encoded/Decoded Messages'
readonly form3_caption='Text File Murmelot' form4_caption='Murmelot Help' title='The Murmelot'
window_named() { # caption: the one visible window with it
    local pattern
    pattern="^$(sed 's/[][\.*^$()+?{}|/]/\\&/g' <<<"$1")\$"
    window=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1)
    [ -n "$window" ]
}
find_window() { wait_for "the window \"$1\"" window_named "$1"; }
gone() { # caption
    local caption=$1
    not_shown() { ! window_named "$caption"; }
    wait_for "the window \"$1\" to close" not_shown
}
screenshot() { # name window
    geometry "$2"
    import -window root -crop "${w}x$h+$x+$y" +repage "$shots/$1.png" || fail "no screenshot of $1"
}
# Clicks a control given in twips (left top width height) under a menu bar of `bar` pixels.
click_twips() { # window bar left top width height
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool mousemove --window "$1" $(($(px "$3") + $(px "$5") / 2)) $(($2 + $(px "$4") + $(px "$6") / 2)) click 1
}
clipboard_is() { # file
    timeout 5 xclip -o -selection clipboard -t UTF8_STRING >"$scratch/copied" 2>/dev/null &&
        cmp -s "$1" "$scratch/copied"
}

# Picks a menu item from the keyboard: Alt and the menu's letter, then the item's letter.
menu_item() { # window menu-letter item-letter
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool key "alt+$2"
    sleep 0.5
    xdotool key "$3"
}
# Names with letters outside the keyboard's layout are pasted, as a user with another layout
# would; Wine reads the X clipboard.
paste_text() { # text
    printf '%s' "$1" | xclip -selection clipboard -i
    sleep 0.3
    xdotool key ctrl+v
}
# Encodes the text in the text-file window `form3` and gives `name` to File > Save, whose menu is
# under Alt+`menu-letter`; screenshots the Save dialog as `shot` if one is named.
encode_and_give_name() { # menu-letter name [shot]
    click_twips "$form3" "$bar3" 240 4200 1455 495 # Encode
    sleep 2
    menu_item "$form3" "$1" s
    find_window "$title"
    [ -z "${3:-}" ] || screenshot "$3" "$window"
    paste_text "$2"
    xdotool key Return
}
# Waits until `name` in $files, where the loaded file came from, holds the bytes of
# `murmelot encode --file SOURCE`.
saved_as_encoded() { # source name
    local name=$2
    (cd "$files" && "$linux" encode --file "$1") >"$scratch/expected-file"
    saved() { cmp -s "$scratch/expected-file" "$files/$name"; }
    wait_for "File > Save to write the bytes of murmelot encode --file to $name" saved
}
encode_and_save() { # source name [shot]
    encode_and_give_name f "$2" "${3:-}"
    saved_as_encoded "$1" "$2"
}

files=$scratch/files
mkdir -p "$files"
letter="Brief an Jürgen 日本.txt"
cp "$source_dir/../e2e/letter.txt" "$files/$letter"
# The second file is UTF-16, which its saved copy keeps.
second="Grüße aus Köln Жж.txt"
{ printf '\xff\xfe' && iconv -f UTF-8 -t UTF-16LE "$source_dir/../e2e/letter.txt"; } >"$files/$second"
(cd "$files" && wine "$exe" "$letter" >"$scratch/program.log" 2>&1 || true) &
program=$!
started+=("$program")
find_window "$form1_caption"
form1=$window
screenshot 01-intro "$form1"
find_window "$form3_caption"
form3=$window
ok "the intro, then the text-file window with the file named on the command line"
sleep 1
screenshot 02-text-file "$form3"
geometry "$form3"
bar3=$((h - $(px 4785)))
((bar3 > 0)) || fail "the text-file window has no menu bar ($h pixels high)"
encode_and_save "$letter" "encoded copy.txt" 03-save-dialog
ok "File > Save wrote the bytes of murmelot encode --file"
screenshot 04-text-file-encoded "$form3"
# File > Load: the system's Open dialog, a Unicode name pasted into it.
menu_item "$form3" f l
# The program gives the dialog no caption: Windows then shows "Open", Wine nothing. It is the
# window that takes the focus from the text-file window.
dialog_active() {
    window=$(xdotool getactivewindow 2>/dev/null) && [ "$window" != "$form3" ] && xwininfo -id "$window" >/dev/null 2>&1
}
wait_for "the Open dialog" dialog_active
dialog=$window
sleep 1
screenshot 05-open-dialog "$dialog"
paste_text "$(windows_path "$files/$second")"
xdotool key Return
dialog_closed() { ! xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable; }
wait_for "the Open dialog to close" dialog_closed
sleep 1
encode_and_save "$second" "Ausgabe für Köln Жж 日本.txt"
ok "a Unicode name through the Open dialog and another through the Save dialog, in UTF-16"
click_twips "$form3" "$bar3" 3600 4200 1575 495 # Back to Normal Messages
gone "$form3_caption"

geometry "$form1"
bar1=$((h - $(px 3240)))
((bar1 > 0)) || fail "the main window has no menu bar ($h pixels high)"
screenshot 06-main "$form1"
message="Meet me at NOON, by the old mill"
click_twips "$form1" "$bar1" 360 1440 2895 495 # the message box
xdotool key ctrl+a Delete
xdotool type --delay 20 "$message"
click_twips "$form1" "$bar1" 360 240 1215 495 # Encode
"$linux" encode "$message" | head -c -1 >"$scratch/expected-message"
sleep 1
click_twips "$form1" "$bar1" 360 2520 2895 495 # the result
xdotool key ctrl+a ctrl+c
wait_for "the encoded message on the clipboard" clipboard_is "$scratch/expected-message"
ok "a typed message, encoded and copied through the clipboard, is the Linux program's"
screenshot 07-main-encoded "$form1"
# The message log (Ctrl+M) and the help (Help > Help, closed with Escape) from the main window.
show_log_and_help() { # shot-of-the-log shot-of-the-help
    xdotool windowactivate --sync "$form1" 2>/dev/null || true
    xdotool key ctrl+m
    find_window "$form2_caption"
    sleep 0.5
    screenshot "$1" "$window"
    log_width=$w
    menu_item "$form1" h h
    find_window "$form4_caption"
    sleep 0.5
    screenshot "$2" "$window"
    help_width=$w
    xdotool key Escape
    gone "$form4_caption"
}
show_log_and_help 08-message-log 09-help
log_width_100=$log_width help_width_100=$help_width
ok "the message log and the help"
restart_wine() {
    wineserver -k 2>/dev/null || true
    wineserver -p
    wine cmd /c exit </dev/null >/dev/null 2>&1
}
restart_wine
wait "$program" 2>/dev/null || true

# Twice the density, as a Windows display set to 200%: every window twice as large, its text
# drawn at twice the size rather than scaled up.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
(cd "$files" && wine "$exe" >"$scratch/program-200.log" 2>&1 || true) &
started+=($!)
find_window "$form1_caption"
form1=$window
screenshot 10-intro-200 "$form1"
sleep 8
window_named "$form1_caption" || fail "the main window at 200% is gone"
screenshot 11-main-200 "$form1"
((w >= 2 * $(px 3720) - 4)) || fail "the main window at 200% is $w pixels wide, not twice $(px 3720)"
show_log_and_help 12-message-log-200 13-help-200
((log_width >= 2 * log_width_100 - 4)) || fail "the message log at 200% is $log_width pixels wide, not twice $log_width_100"
((help_width >= 2 * help_width_100 - 4)) || fail "the help at 200% is $help_width pixels wide, not twice $help_width_100"
ok "the intro, the main window, the message log and the help at 200% are twice as large"
restart_wine
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1

# In German: the program's texts and Qt's own, which the program carries on Windows. Saving over
# a file asks with Qt's standard buttons, answered "&Ja" with Alt+J.
replaced="alt.txt"
printf 'old\r\n' >"$files/$replaced"
(cd "$files" && LANG=de_DE.UTF-8 wine "$exe" "$letter" >"$scratch/program-de.log" 2>&1 || true) &
started+=($!)
find_window "Murmelot für Textdateien"
form3=$window
sleep 1
screenshot 14-text-file-de "$form3"
encode_and_give_name d "$replaced"
sleep 1
find_window "$title"
screenshot 15-replace-question-de "$window"
xdotool key alt+j
saved_as_encoded "$letter" "$replaced"
ok "in German, with Qt's standard buttons in German"
restart_wine

step "3. the installer"
wine "$setup" /S >"$scratch/setup.log" 2>&1 || fail "the silent install failed"
user_dir=$(ls -d "$WINEPREFIX"/drive_c/users/*/ | grep -v /Public/ | head -n1)
installed="$user_dir/AppData/Local/Programs/The Murmelot"
[ -f "$installed/murmelot.exe" ] || fail "no murmelot.exe in $installed"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/The Murmelot.lnk"
[ -f "$shortcut" ] || fail "no Start menu shortcut"
ok "installed for the user, with a Start menu shortcut"
reg_value() { # key name
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  */, ""); print }'
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TheMurmelot'
[ "$(reg_value "$uninstall_key" DisplayName)" = "The Murmelot" ] || fail "DisplayName is not The Murmelot"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "2.00" ] || fail "DisplayVersion is not 2.00"
[[ "$(reg_value "$uninstall_key" DisplayIcon)" == *murmelot.exe,0 ]] || fail "DisplayIcon is not the program's"
uninstall=$(reg_value "$uninstall_key" UninstallString)
[[ "$uninstall" == *uninstall.exe\" ]] || fail "UninstallString is $uninstall"
ok "the uninstall entry: DisplayName, DisplayVersion, DisplayIcon, UninstallString"
app_key='HKCU\Software\Classes\Applications\murmelot.exe'
wine reg query "$app_key\\SupportedTypes" 2>/dev/null | tr -d '\r' | grep -q '^ *\.txt ' ||
    fail "SupportedTypes does not name .txt"
open_command=$(wine reg query "$app_key\\shell\\open\\command" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
[[ "$open_command" == *'murmelot.exe" "%1"' ]] || fail "the open command is $open_command"
if wine reg query 'HKCU\Software\Classes\.txt' /ve 2>/dev/null | tr -d '\r' | grep -qi murmelot; then
    fail "the installer took the .txt default"
fi
ok "Open with for .txt, and the .txt default left alone"
version=$(wine "$installed/murmelot.exe" --version 2>/dev/null)
[ "$version" = "The Murmelot 2.00" ] || fail "the installed program says $version"
ok "the installed program runs"

# Open with: a Unicode name through the registered command, into the text-file window.
(cd "$files" && wine "$launch" open-with 'Applications\murmelot.exe' "$(windows_path "$files/$second")" \
    >"$scratch/open-with.log" 2>&1) || fail "Open with did not start the program: $(cat "$scratch/open-with.log")"
find_window "$form3_caption"
form3=$window
sleep 1
screenshot 16-open-with "$form3"
encode_and_save "$second" "Open with Жж.txt"
ok "Open with shows a file with a Unicode name in the text-file window"
restart_wine

# Typed at a cmd prompt: the program prints into the console it was started from, in UTF-8 while
# it runs, and gives the console its code page back.
in_console() { # arguments...: the console's lines, then "status N codepage SAME|CHANGED"
    (cd "$files" && wine "$launch" console "$(windows_path "$installed/murmelot.exe")" "$@" 2>&1 | tr -d '\r')
}
console_message="Grüße aus Köln Жж"
expected_console="$("$linux" encode "$console_message")"
console=$(in_console encode "$console_message")
[ "$console" = "$expected_console"$'\n'"status 0 codepage SAME" ] ||
    fail "in a console, encode printed: $console (expected $expected_console)"
console=$(in_console encode --file "no such file.txt")
[[ "$console" == "murmelot: "*"no such file.txt"*$'\n'"status 1 codepage SAME" ]] ||
    fail "in a console, a missing file gave: $console"
ok "in a console: the Linux bytes in UTF-8, a failure on its line, the exit status, the code page kept"
wine "$installed/uninstall.exe" /S >"$scratch/uninstall.log" 2>&1 || fail "the silent uninstall failed"
uninstalled() { [ ! -e "$installed" ]; }
wait_for "the uninstaller to remove the program's folder" uninstalled
[ ! -e "$shortcut" ] || fail "the shortcut is left"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall entry is left"
! wine reg query "$app_key" >/dev/null 2>&1 || fail "the Open with entry is left"
ok "the silent uninstall left nothing"

echo "windows stage: $passed passed, 0 failed"
