#!/usr/bin/env bash
# End-to-end test on a real X display: starts The Murmelot on its own Xvfb server under the
# Openbox window manager and drives it as a person would, with real mouse and key events
# (xdotool) and the real clipboard (xclip). Started with a text file on its command line, it
# watches the intro give way to the working layout and the text-file window show that file,
# encodes a typed message and a multi-line one and copies the results, opens the log with
# Ctrl+M and leaves it for a minimised main window, loads a text file through the real Open
# dialog of the text-file window and encodes it, and ends the program through File > Exit.
# The copied texts are compared with what the cipher library gives (tests/e2e/e2e_encode).
# Then it starts the program in German and in French, finds each window by its translated
# caption, and takes one set of screenshots in each language.
# Then it goes through every window by keyboard alone, once on a screen of twice the density
# (QT_SCALE_FACTOR=2) and once with a dark palette (the qt6ct platform theme). Screenshots of
# every step are kept.
#
# Usage: tests/e2e/run-e2e.sh BUILD_DIR [PROGRAM]
#   BUILD_DIR  a build folder with the tests built (it holds tests/e2e/e2e_encode)
#   PROGRAM    the program to drive; BUILD_DIR/murmelot by default (/usr/bin/murmelot tests
#              the installed package)
# Screenshots go to build/e2e-screenshots, or to $MURMELOT_E2E_SCREENSHOTS.
set -Eeuo pipefail
# A failing command (pipes included) ends the test, never silently.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND failed" >&2' ERR

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1/tests/e2e/e2e_encode" ]; then
    echo "usage: $0 BUILD_DIR [PROGRAM] (BUILD_DIR must hold tests/e2e/e2e_encode)" >&2
    exit 2
fi
source_dir=$(realpath "$(dirname "$0")")
encoder=$(realpath "$1/tests/e2e/e2e_encode")
program=$(realpath "${2:-$1/murmelot}")
[ -x "$program" ] || { echo "FAIL: $program is not a program" >&2; exit 1; }
shots=$(realpath -m "${MURMELOT_E2E_SCREENSHOTS:-$source_dir/../../build/e2e-screenshots}")

"$source_dir/../../tools/deps.sh" e2e
# Only the display this test starts is used.
unset DISPLAY

# Every wait ends with a failure after this many seconds; a loaded machine needs far less.
readonly timeout=30

# Window geometry as the program sets it, in twips (15 make one pixel): left top width height
# of each control within its window's client area below the menu bar, and client sizes.
declare -A twips=(
    [intro]="0 0 7290 6210"
    [introFrame]="480 840 6465 3825"
    [form1]="0 0 3720 3240"
    [form1.E]="360 240 1215 495"
    [form1.sentence]="360 1440 2895 495"
    [form1.Text1]="360 2520 2895 495"
    [form2]="0 0 4680 3195"
    [form2.List2]="120 480 2055 1620"
    [form2.List1]="2400 480 2055 1620"
    [form2.Command1]="1440 2400 1695 495"
    [form3]="0 0 5400 4785"
    [form3.txtFile]="240 120 4935 3855"
    [form3.Command1]="240 4200 1455 495"
    [form3.Command3]="3600 4200 1575 495"
)
# The working layout's outer top-left corner on the screen, in pixels (200, 200 twips).
readonly form1_left=13 form1_top=13

readonly form1_caption='The Murmelot(Normal Encode/Decode)'
readonly form2_caption='Encoded/Decoded Messages'
readonly form3_caption='Text File Murmelot'
# The captions in the other languages, each program started with LANG set to the locale.
readonly languages=(de_DE.UTF-8 fr_FR.UTF-8)
declare -A translated_captions=(
    [de_DE.UTF-8]='The Murmelot (Nachrichten kodieren/dekodieren)|Kodierte/dekodierte Nachrichten|Murmelot für Textdateien|Murmelot-Hilfe'
    [fr_FR.UTF-8]='The Murmelot (encoder/décoder des messages)|Messages encodés/décodés|Murmelot pour fichiers texte|Aide de Murmelot'
)
# The title of message boxes: a name, the same in every language.
readonly message_caption='The Murmelot'

# Typed messages; a line break stands for a press of Return.
readonly messages=(
    # Each alphabet starts at the next cycle position, so every letter meets every table,
    # the escaped ones included.
    'ABCDEFGHIJKLMNOPQRSTUVWXYZ, abcdefghijklmnopqrstuvwxyz, ABCDEFGHIJKLMNOPQRSTUVWXYZ "Quoted" 123 é!'
    $'Meet me at NOON\ntomorrow, by the "old" mill\n\nZoo, Quay, Jinx'
)
# Keys typed as they are on a European keyboard (X keysym names).
readonly accented_keysyms=(eacute)
readonly fixture=letter.txt

source "$source_dir/../xsession.sh"
murmelot=
murmelot_should_run=false

step() {
    echo "-- $*"
}

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        import -window root "$shots/failure.png" 2>/dev/null && echo "   screen at the failure: $shots/failure.png" >&2
    fi
    if [ -s "$scratch/murmelot.log" ]; then
        echo "   the program's output:" >&2
        sed 's/^/   | /' "$scratch/murmelot.log" >&2
    fi
    exit 1
}

running() { # pid
    local state
    state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]
}

check_alive() {
    running "${started[0]}" || fail "Xvfb ended"
    running "${started[1]}" || fail "the window manager ended"
    if $murmelot_should_run && ! running "$murmelot"; then
        fail "the program ended unexpectedly"
    fi
}

# Polls a command until it succeeds; fails after the time-out.
wait_for() { # description command...
    local description=$1 deadline=$((SECONDS + timeout))
    shift
    until "$@"; do
        [ -n "${DISPLAY:-}" ] && check_alive
        ((SECONDS < deadline)) || fail "timed out after ${timeout}s waiting for $description"
        sleep 0.1
    done
}

px() { # twips
    echo $((($1 + 7) / 15))
}

# Pixels of a twips rectangle: left top width height.
rect() { # name
    local left top width height
    read -r left top width height <<<"${twips[$1]}"
    echo "$(px "$left") $(px "$top") $(px "$width") $(px "$height")"
}

# The visible windows of the program whose caption is the given text, one id per line.
windows_named() { # caption
    local pattern
    pattern="^$(sed 's/[][\.*^$()+?{}|/]/\\&/g' <<<"$1")\$"
    xdotool search --all --onlyvisible --pid "$murmelot" --name "$pattern" 2>/dev/null
}

has_window_named() { # caption
    windows_named "$1" >/dev/null
}

visible_windows() {
    xdotool search --onlyvisible --pid "$murmelot" 2>/dev/null | sort || true
}

# Sets window to the one visible window with the caption, waiting for it.
window=
find_window() { # caption
    wait_for "the window \"$1\" to show" has_window_named "$1"
    window=$(windows_named "$1")
    [ "$(wc -l <<<"$window")" -eq 1 ] || fail "more than one window \"$1\" shows"
}

# Sets window to a visible window of the program not among the given ones (a menu or dialog).
new_window_of() { # description windows-before
    local before=$2
    new_window() {
        window=$(comm -13 <(echo "$before") <(visible_windows) | sed -n 1p)
        [ -n "$window" ]
    }
    wait_for "$1" new_window
}

# Sets bar to the height of a window's menu bar: its client area less the area under the bar.
menu_bar_height() { # window form
    local width height
    geometry "$1"
    read -r _ _ width height <<<"$(rect "$2")"
    [ "$w" -eq "$width" ] || fail "$2 is $w pixels wide, expected $width"
    bar=$((h - height))
}

# The window manager's frame around a window: sets frame_left frame_top frame_width frame_height.
frame() { # window
    local extents left right top bottom
    geometry "$1"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    frame_left=$((x - left)) frame_top=$((y - top))
    frame_width=$((w + left + right)) frame_height=$((h + top + bottom))
}

is_active() { # window
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# Moves the mouse onto the centre of a control and clicks it.
click_control() { # window menu-bar-height control
    local left top width height
    read -r left top width height <<<"$(rect "$3")"
    xdotool mousemove --window "$1" $((left + width / 2)) $((top + $2 + height / 2)) click 1
}

# Clicks the point of a window given in pixels.
click_at() { # window x y
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# A whole-screen screenshot and, for a window, its framed picture cut from it.
screenshot() { # name [window]
    import -window root "$shots/$1.png" || fail "cannot take a screenshot"
    if [ $# -eq 2 ]; then
        frame "$2"
        convert "$shots/$1.png" -crop "${frame_width}x$frame_height+$frame_left+$frame_top" +repage \
            "$shots/$1-window.png"
    fi
}

# A number computed over a part of the screen, with ImageMagick's fx expressions.
screen_measure() { # x y w h expression
    import -window root -crop "${3}x$4+$1+$2" +repage png:- | convert png:- -format "%[fx:$5]" info:
}

# Dark runs (text) along one axis of a part of an image, printed as "start end" lines;
# axis x gives columns, y rows. Runs closer than `gap` pixels are joined.
dark_runs() { # image x y w h axis gap
    local scale
    [ "$6" = x ] && scale="${4}x1!" || scale="1x${5}!"
    convert "$1" -crop "${4}x$5+$2+$3" +repage -colorspace gray -threshold 50% -negate \
        -scale "$scale" -depth 8 txt:- |
        awk -v axis="$6" -v gap="$7" -F'[,:]' 'NR > 1 {
            at = (axis == "x") ? $1 : $2
            dark = ($0 !~ /gray\(0\)/)
            if (dark) {
                if (start == "" || at - end > gap) { if (start != "") print start, end; start = at }
                end = at
            }
        } END { if (start != "") print start, end }'
}

# Selects all of a text box's text with Ctrl+A and copies it with Ctrl+C, then waits until the
# clipboard holds the expected text (a file). On X11 a copied line break is LF, so CR LF is
# compared as LF; a line break held in another form still shows, in the encoding that follows
# it, since its CR takes a cycle position there.
copy_and_compare() { # window menu-bar-height control expected-file what
    local expected=$scratch/expected copied=$scratch/copied
    sed 's/\r$//' "$4" >"$expected"
    click_control "$1" "$2" "$3"
    wait_for "the window of $3 to be active" is_active "$1"
    xdotool key ctrl+a ctrl+c
    clipboard_matches() {
        timeout 5 xclip -o -selection clipboard -t UTF8_STRING >"$copied" 2>/dev/null &&
            cmp -s "$expected" "$copied"
    }
    local deadline=$((SECONDS + timeout))
    until clipboard_matches; do
        check_alive
        if ((SECONDS >= deadline)); then
            echo "   expected: $(od -An -c "$expected" | tr -s ' \n' ' ' | head -c 600)" >&2
            echo "   copied:   $(od -An -c "$copied" | tr -s ' \n' ' ' | head -c 600)" >&2
            fail "$5: the text copied from $3 is not the expected one"
        fi
        sleep 0.2
    done
    echo "   $5: the copy of $3 is as expected ($(wc -c <"$copied") bytes)"
}

# Clicks a menu title of a window's menu bar, then the item at the given fraction of the
# opened menu's height, with a screenshot of the open menu. Titles are found on the screen:
# dark text on the light bar.
choose_menu_item() { # window menu-bar-height title-index item-fraction name screenshot
    local titles title_start title_end before
    geometry "$1"
    import -window root "$scratch/bar.png"
    titles=$(dark_runs "$scratch/bar.png" "$x" "$y" "$w" "$2" x 6)
    read -r title_start title_end <<<"$(sed -n "$3p" <<<"$titles")"
    [ -n "$title_end" ] || fail "no menu title $3 in the menu bar (titles at: $(tr '\n' ' ' <<<"$titles"))"
    before=$(visible_windows)
    click_at "$1" $(((title_start + title_end) / 2)) $(($2 / 2))
    new_window_of "the menu of $5 to open" "$before"
    local menu=$window
    geometry "$menu"
    screenshot "$6"
    click_at "$menu" $((w / 2)) "$(awk -v h="$h" -v f="$4" 'BEGIN { printf "%d", h * f }')"
    menu_closed() {
        ! visible_windows | grep -x "$menu" >/dev/null
    }
    wait_for "the menu of $5 to close" menu_closed
}

mkdir -p "$shots"
rm -f "$shots"/*.png

step "starting Xvfb and the window manager"
start_xsession
echo "   display $DISPLAY"
wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null
}
wait_for "the window manager to start" wm_ready
# A key of its own for each accented letter the messages hold, as a European keyboard has.
# Without one xdotool remaps a spare key for each such letter while typing, and a busy
# program may read that key after the map has been put back.
for keysym in "${accented_keysyms[@]}"; do
    spare=$(xmodmap -pke | awk '$1 == "keycode" && NF == 3 && !spare { spare = $2 } END { print spare }')
    [ -n "$spare" ] || fail "no spare key for $keysym"
    xmodmap -e "keycode $spare = $keysym" || fail "cannot map a key to $keysym"
done

# Starts the program in the C locale with the given environment settings (NAME=value) added,
# and the arguments after --.
start_program() { # [settings...] [-- arguments...]
    local settings=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        settings+=("$1")
        shift
    done
    [ $# -eq 0 ] || shift
    (
        cd "$scratch/files"
        # Qt's own widgets and dialogs, whatever desktop the test was started from.
        unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
            XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID \
            LANGUAGE LC_ALL LC_MESSAGES
        export LANG=C.UTF-8
        [ ${#settings[@]} -eq 0 ] || export "${settings[@]}"
        QT_QPA_PLATFORM=xcb exec "$program" "$@"
    ) >"$scratch/murmelot.log" 2>&1 &
    murmelot=$!
    started+=("$murmelot")
    murmelot_should_run=true
}

# Waits for the program to end by itself with status 0.
program_ended() {
    murmelot_should_run=false
    ended() {
        ! running "$murmelot"
    }
    wait_for "the program to end" ended
    local status=0
    wait "$murmelot" || status=$?
    # Reaped, so its number may belong to someone else now: not ours to end any more.
    started=("${started[@]:0:2}")
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

is_mapped() { # window
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

step "starting $program"
mkdir "$scratch/files"
cp "$source_dir/$fixture" "$scratch/files/"
# Every line of the file is followed by CR LF in the loaded text.
{
    cat "$scratch/files/$fixture"
    [ "$(tail -c 2 "$scratch/files/$fixture" | od -An -tx1 | tr -d ' ')" = 0d0a ] || printf '\r\n'
} >"$scratch/loaded"
start_program -- "$fixture"

step "1. the intro gives way to the working layout"
find_window "$form1_caption"
form1=$window
geometry "$form1"
read -r _ _ intro_width intro_height <<<"$(rect intro)"
[ "$w" -eq "$intro_width" ] && [ "$h" -eq "$intro_height" ] ||
    fail "the window first shows ${w}x$h, not the intro's ${intro_width}x$intro_height without menu bar"
read -r frame_x frame_y frame_w frame_h <<<"$(rect introFrame)"
# A picture of the title, not a flat black window.
intro_painted() {
    [ "$(screen_measure $((x + frame_x)) $((y + frame_y)) "$frame_w" "$frame_h" 'standard_deviation > 0.05')" = 1 ]
}
wait_for "the intro's first frame to be painted" intro_painted
screenshot 01-intro "$form1"
intro_seen=$SECONDS

working_layout() {
    geometry "$form1"
    [ "$w" -ne "$intro_width" ]
}
wait_for "the working layout" working_layout
echo "   the working layout shows after about $((SECONDS - intro_seen)) s of intro"
# The file named on the command line shows in the text-file window; Back leaves it.
find_window "$form3_caption"
form3=$window
menu_bar_height "$form3" form3
copy_and_compare "$form3" "$bar" form3.txtFile "$scratch/loaded" "$fixture from the command line"
screenshot 02-command-line-file "$form3"
click_control "$form3" "$bar" form3.Command3
text_file_hidden() {
    ! has_window_named "$form3_caption"
}
wait_for "Back to hide the text-file window" text_file_hidden
menu_bar_height "$form1" form1
form1_bar=$bar
((form1_bar > 0)) || fail "the working layout has no menu bar"
frame "$form1"
[ "$frame_left" -eq "$form1_left" ] && [ "$frame_top" -eq "$form1_top" ] ||
    fail "the working layout's window is at $frame_left,$frame_top, expected $form1_left,$form1_top"
read -r _ _ bg_w bg_h <<<"$(rect form1)"
# The orange and yellow background picture fills the area under the menu bar.
background_painted() {
    geometry "$form1"
    [ "$(screen_measure "$x" $((y + form1_bar)) "$bg_w" "$bg_h" 'mean.r > mean.b + 0.15')" = 1 ]
}
wait_for "the background picture" background_painted
screenshot 02-working-layout "$form1"

step "2. typed messages, encoded by a click on Encode, copied from the result box"
for i in "${!messages[@]}"; do
    message=${messages[i]}
    what="message $((i + 1))"
    click_control "$form1" "$form1_bar" form1.sentence
    wait_for "the main window to be active" is_active "$form1"
    xdotool key ctrl+a Delete
    mapfile -t lines <<<"$message"
    for ((l = 0; l < ${#lines[@]}; l++)); do
        ((l == 0)) || xdotool key Return
        [ -z "${lines[l]}" ] || xdotool type --delay 15 "${lines[l]}"
    done
    # A typed line break is CR LF in the text box.
    printf '%s' "$message" | sed 's/$/\r/; $s/\r$//' >"$scratch/typed"
    copy_and_compare "$form1" "$form1_bar" form1.sentence "$scratch/typed" "$what as typed"
    click_control "$form1" "$form1_bar" form1.E
    "$encoder" message <"$scratch/typed" >"$scratch/encoded"
    copy_and_compare "$form1" "$form1_bar" form1.Text1 "$scratch/encoded" "$what encoded"
    screenshot "03-message-$((i + 1))" "$form1"
done

step "3. Ctrl+M shows the message log with the pairs"
is_active "$form1" || fail "the main window lost the focus"
xdotool key ctrl+m
find_window "$form2_caption"
form2=$window
menu_bar_height "$form2" form2
[ "$bar" -eq 0 ] || fail "the log window is $h pixels high, expected $((h - bar))"
screenshot 04-message-log "$form2"
# Each list shows one row per Encode, the plain texts in List2 and the encoded in List1.
for list in form2.List2 form2.List1; do
    read -r left top width height <<<"$(rect "$list")"
    geometry "$form2"
    # Inside the list's frame, above its horizontal scroll bar.
    rows=$(dark_runs "$shots/04-message-log.png" $((x + left + 3)) $((y + top + 3)) $((width - 6)) $((height * 2 / 3)) y 2 | wc -l)
    [ "$rows" -eq "${#messages[@]}" ] || fail "$list shows $rows rows, expected ${#messages[@]}"
done
echo "   both lists show ${#messages[@]} rows"
# Back brings the main window back even when the user has minimised it meanwhile.
xdotool windowminimize "$form1"
main_minimised() {
    ! is_mapped "$form1"
}
wait_for "the main window to be minimised" main_minimised
click_control "$form2" 0 form2.Command1
log_hidden() {
    ! has_window_named "$form2_caption"
}
wait_for "Back to Murmelot to hide the log" log_hidden
main_back() {
    is_mapped "$form1" && is_active "$form1"
}
wait_for "Back to Murmelot to restore and activate the minimised main window" main_back

step "4. Tools > Encode .txt Files, File > Load of a text file, Encode"
choose_menu_item "$form1" "$form1_bar" 2 0.5 "Tools > Encode .txt Files" 05-menu-tools
find_window "$form3_caption"
form3=$window
menu_bar_height "$form3" form3
form3_bar=$bar
((form3_bar > 0)) || fail "the text-file window has no menu bar"
screenshot 06-text-file "$form3"
before=$(visible_windows)
# Load is the first of the menu's two items.
choose_menu_item "$form3" "$form3_bar" 1 0.25 "File > Load" 07-menu-file-load
new_window_of "the Open dialog" "$before"
dialog=$window
wait_for "the Open dialog to be active" is_active "$dialog"
xdotool type --delay 15 "$scratch/files/$fixture"
screenshot 08-open-dialog "$dialog"
xdotool key Return
dialog_closed() {
    ! visible_windows | grep -x "$dialog" >/dev/null
}
wait_for "the Open dialog to close" dialog_closed
copy_and_compare "$form3" "$form3_bar" form3.txtFile "$scratch/loaded" "$fixture loaded"
click_control "$form3" "$form3_bar" form3.Command1
"$encoder" text <"$scratch/loaded" >"$scratch/encoded"
copy_and_compare "$form3" "$form3_bar" form3.txtFile "$scratch/encoded" "$fixture encoded"
screenshot 09-text-file-encoded "$form3"

step "5. File > Exit ends the program"
choose_menu_item "$form1" "$form1_bar" 1 0.5 "File > Exit" 10-menu-file-exit
program_ended

for locale in "${languages[@]}"; do
    language=${locale%%_*}
    IFS='|' read -r main_caption log_caption text_file_caption help_caption <<<"${translated_captions[$locale]}"
    step "6. the windows in $locale"
    start_program "LANG=$locale"
    find_window "$main_caption"
    form1=$window
    wait_for "the working layout" working_layout
    menu_bar_height "$form1" form1
    form1_bar=$bar
    wait_for "the background picture" background_painted
    screenshot "$language-01-main" "$form1"
    click_control "$form1" "$form1_bar" form1.sentence
    wait_for "the main window to be active" is_active "$form1"
    xdotool key ctrl+m
    find_window "$log_caption"
    screenshot "$language-02-message-log" "$window"
    click_control "$window" 0 form2.Command1
    choose_menu_item "$form1" "$form1_bar" 2 0.5 "Tools > Encode .txt Files" "$language-03-menu-tools"
    find_window "$text_file_caption"
    form3=$window
    menu_bar_height "$form3" form3
    screenshot "$language-04-text-file" "$form3"
    # Encode of the empty text: the message box, over the wait notice.
    click_control "$form3" "$bar" form3.Command1
    find_window "$message_caption"
    screenshot "$language-05-message" "$window"
    xdotool key Return
    message_closed() {
        ! has_window_named "$message_caption"
    }
    wait_for "the message to close" message_closed
    choose_menu_item "$form1" "$form1_bar" 4 0.25 "Help > How to use Murmelot" "$language-06-menu-help"
    find_window "$help_caption"
    screenshot "$language-07-help" "$window"
    choose_menu_item "$form1" "$form1_bar" 1 0.5 "File > Exit" "$language-08-menu-file"
    program_ended
done

# Keys typed into the active window, once it is the expected one.
keys_to() { # window keys...
    local target=$1
    shift
    wait_for "the window $target to be active" is_active "$target"
    xdotool key --delay 40 "$@"
}

# Waits until no visible window has the caption.
gone() { # caption
    has_no_window() {
        ! has_window_named "$1"
    }
    wait_for "the window \"$1\" to go" has_no_window "$1"
}

# Every window once more, reached by keyboard alone: menus by their mnemonics, buttons by Tab
# and Return, windows left by Escape. Screenshots are named after the given prefix.
keyboard_tour() { # prefix settings...
    local prefix=$1 first_width before
    shift
    start_program "$@"
    find_window "$form1_caption"
    form1=$window
    geometry "$form1"
    first_width=$w
    menu_bar_shown() {
        geometry "$form1"
        [ "$w" -ne "$first_width" ]
    }
    wait_for "the working layout" menu_bar_shown
    xdotool windowactivate "$form1" 2>/dev/null || true
    # The message box holds the focus at the working layout's start: a long message, then
    # Tab to Encode and Return.
    keys_to "$form1" ctrl+a
    xdotool type --delay 10 "A message longer than the box, to show its scroll bar at work"
    keys_to "$form1" Tab Return
    sleep 0.5
    screenshot "$prefix-01-main" "$form1"

    keys_to "$form1" ctrl+m
    find_window "$form2_caption"
    screenshot "$prefix-02-message-log" "$window"
    keys_to "$window" Escape
    gone "$form2_caption"

    keys_to "$form1" alt+t e
    find_window "$form3_caption"
    local form3=$window
    # Encode with no text: the notice, with its icon.
    before=$(visible_windows)
    keys_to "$form3" Tab Return
    new_window_of "the notice about the empty text" "$before"
    screenshot "$prefix-03-notice" "$window"
    keys_to "$window" Return
    keys_to "$form3" shift+Tab
    local line
    for line in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
        xdotool type --delay 2 "Line $line of a text wider than its window, so that both scroll bars show"
        xdotool key Return
    done
    screenshot "$prefix-04-text-file" "$form3"
    before=$(visible_windows)
    keys_to "$form3" alt+f s
    new_window_of "the save prompt" "$before"
    screenshot "$prefix-05-save-prompt" "$window"
    keys_to "$window" Escape
    keys_to "$form3" Escape
    gone "$form3_caption"

    keys_to "$form1" alt+h h
    find_window "Murmelot Help"
    screenshot "$prefix-06-help" "$window"
    keys_to "$window" Escape
    gone "Murmelot Help"

    keys_to "$form1" alt+f x
    program_ended
}

step "7. every window by keyboard, on a screen of twice the density"
keyboard_tour 11-scale-2 QT_SCALE_FACTOR=2

step "8. every window by keyboard, with a dark palette"
mkdir -p "$XDG_CONFIG_HOME/qt6ct"
cat >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" <<'CONF'
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
standard_dialogs=default
style=Fusion
CONF
keyboard_tour 12-dark QT_QPA_PLATFORMTHEME=qt6ct

echo "== end-to-end test passed; screenshots in $shots"
