#!/usr/bin/env bash
# The real viewer on a virtual X display, driven with xdotool like a person: "Старт", the
# arrow keys, "Финиш", the picture and the spin saved through the shortcuts and the file
# dialog, another solid chosen with the keyboard, an OFF file opened by the desktop entry's
# command, and a missing model file; the window's class and icon against its entry. Every
# screenshot of the picture box, the saved picture and every frame of the saved GIF must
# match the command-line tool's frames of the same solid, pixel for pixel. Exit 77 (skipped) only when Xvfb cannot start.
#   e2e_test.sh KYROLANE KYROLANE_CLI KYROLANE_SHOT SOLIDS_DIR OUT_DIR
set -uo pipefail
viewer_bin=$1 cli=$2 shot=$3 solids=$4 out=$5
source "$(dirname "$0")/../../scripts/lib/display.sh"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.gif

# Where the picture box's client area sits in the window's client area, and its size.
picture_x=18 picture_y=66 picture_w=581 picture_h=397

fail() {
    echo "FAIL: $*"
    exit 1
}

if ! start_viewer_display; then
    echo "SKIP: Xvfb cannot start here (is the xvfb package installed, /tmp/.X11-unix writable?)"
    exit 77
fi
# The dialogs keep their folders in the settings: the test's own, not the user's.
export XDG_CONFIG_HOME=$out/config
rm -rf "$XDG_CONFIG_HOME"

# Starts the viewer in folder $1 and sets $viewer and $window. Under the C locale, as a
# bare system or a service starts it: its Cyrillic titles must still reach the X server
# (and so xdotool and window managers) as text.
open_viewer() {
    (cd "$1" && LC_ALL=C LANG= LANGUAGE= exec "$viewer_bin") &
    viewer=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kyrolane$' | head -n 1)
    [ -n "$window" ] || fail "the viewer's window did not appear"
    sleep 0.5
}

close_viewer() {
    kill "$viewer" 2>/dev/null
    wait "$viewer" 2>/dev/null
    viewer=
}

grab_picture() {
    local origin
    origin=$(window_origin "$window")
    "$shot" grab $(( ${origin% *} + picture_x )) $(( ${origin#* } + picture_y )) \
        "$picture_w" "$picture_h" "$1" || fail "cannot take a screenshot"
}

# shows PICTURE EXPECTED DIFF: whether the picture box comes to show EXPECTED within ten
# seconds, grabbed into PICTURE, so that a loaded machine's slow first ticks do not fail it.
shows() {
    local try
    for try in $(seq 1 50); do
        grab_picture "$1"
        "$shot" same "$1" "$2" "$3" >/dev/null && return 0
        sleep 0.2
    done
    "$shot" same "$1" "$2" "$3"
}

# render SOLID OUT [ARGS...]: the tool's frame of SOLID (a file in the solids folder).
render() {
    local solid=$1 png=$2
    shift 2
    (cd "$solids" && "$cli" render "$solid" -o "$png" "$@") || fail "kyrolane-cli render $solid $*"
}

# Prints the first tick in 1..$3 whose frame of solid $2 with keys $4 matches $1.
matching_tick() {
    local picture=$1 solid=$2 most=$3 keys=$4 n
    for n in $(seq 1 "$most"); do
        render "$solid" "$out/ref.png" --keys "$keys" --ticks "$n"
        if "$shot" same "$picture" "$out/ref.png" >/dev/null; then
            echo "$n"
            return 0
        fi
    done
    return 1
}

start_button() { click_in "$window" 56 32; }
finish_button() { click_in "$window" 560 32; }

echo "== the window is the desktop entry's: its class, its icon"
open_viewer "$solids"
desktop_entry=$(dirname "$0")/../../desktop/org.kyrolane.Kyrolane.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"
# WM_CLASS(STRING) = "instance", "class"; the desktop matches the class.
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
[ "$class" = "$wm_class" ] || fail "WM_CLASS is '$class', the desktop entry says '$wm_class'"
# Read whole first: grep -q would leave xprop writing into a closed pipe, which pipefail
# takes for a failure.
icon=$(xprop -id "$window" _NET_WM_ICON)
[[ $icon == *"Icon (128 x 128)"* ]] || fail "the window has no 128 x 128 icon"

echo "== Старт shows the first solid, tilted and still"
render "додекаэдр.txt" "$out/started-expected.png"
start_button
shows "$out/started.png" "$out/started-expected.png" "$out/started-diff.png" ||
    fail "the picture after Старт is not the frame of додекаэдр.txt (see $out)"

echo "== Right three times and Up once turn it as the tool does"
turned=
for attempt in 1 2 3; do
    # All four presses must fall between the same two ticks to match one --keys frame.
    xdotool key --delay 1 Right Right Right Up
    sleep 0.5
    grab_picture "$out/turned.png"
    if tick=$(matching_tick "$out/turned.png" "додекаэдр.txt" 40 RRRU); then
        echo "   matches tick $tick after the presses"
        turned=yes
        break
    fi
    echo "   attempt $attempt: the presses straddled a tick; starting again"
    start_button
    sleep 0.4
done
[ -n "$turned" ] || fail "the turning picture matches no frame of the tool (see $out/turned.png)"

echo "== Финиш stops it"
finish_button
sleep 0.3
grab_picture "$out/finished-1.png"
sleep 0.6
grab_picture "$out/finished-2.png"
"$shot" same "$out/finished-1.png" "$out/finished-2.png" "$out/finished-diff.png" ||
    fail "the picture still changes after Финиш"

echo "== the picture and the spin saved from the stopped window"
stopped_tick=$(matching_tick "$out/finished-2.png" "додекаэдр.txt" 400 RRRU) ||
    fail "the stopped picture matches no frame of the tool (see $out/finished-2.png)"
echo "   stopped at tick $stopped_tick"
# save_through_dialog KEYS TITLE FILE: the shortcut, then the file's name typed into the
# dialog. A click on the picture first gives the window the keyboard again (there is no
# window manager to do it once a dialog has closed); a click without a drag steers nothing.
save_through_dialog() {
    click_in "$window" 300 250
    xdotool key "$1"
    timeout 20 xdotool search --sync --onlyvisible --name "^$2\$" >/dev/null ||
        fail "no file dialog for $1"
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 5 "$3"
    xdotool key Return
    for _ in $(seq 1 100); do
        [ -s "$3" ] && return 0
        sleep 0.1
    done
    fail "$1 wrote no $3"
}
save_through_dialog ctrl+s "Сохранить картинку" "$out/saved.png"
render "додекаэдр.txt" "$out/saved-expected.png" --keys RRRU --ticks "$stopped_tick"
"$shot" same "$out/saved.png" "$out/saved-expected.png" "$out/saved-diff.png" ||
    fail "the saved picture is not the frame on show (see $out)"
save_through_dialog ctrl+shift+s "Сохранить анимацию" "$out/recorded.gif"
# The window records from the frame on show: its frame k is the tool's tick stopped + k.
(cd "$solids" && "$cli" animate "додекаэдр.txt" --keys RRRU --turn -o "$out/turn.gif") ||
    fail "kyrolane-cli animate"
turn=$("$shot" gif-frames "$out/turn.gif") || fail "cannot count the frames of a full turn"
(cd "$solids" && "$cli" animate "додекаэдр.txt" --keys RRRU --frames $(( stopped_tick + turn )) \
    -o "$out/through.gif") || fail "kyrolane-cli animate --frames"
"$shot" gif-same "$out/recorded.gif" "$out/through.gif" "$stopped_tick" ||
    fail "the recorded GIF is not the tool's ticks $(( stopped_tick + 1 )) to $(( stopped_tick + turn ))"
"$shot" gif-frame "$out/recorded.gif" 1 "$out/recorded-1.png" || fail "no first frame"
render "додекаэдр.txt" "$out/recorded-1-expected.png" --keys RRRU --ticks $(( stopped_tick + 1 ))
"$shot" same "$out/recorded-1.png" "$out/recorded-1-expected.png" "$out/recorded-1-diff.png" ||
    fail "the recording's first frame is not the next tick's frame (see $out)"
echo "   $turn frames, a full turn, as the tool records them"
kill -0 "$viewer" 2>/dev/null || fail "the viewer ended while saving"

echo "== another solid, chosen with the keyboard"
click_in "$window" 300 26 # the list's text field
xdotool key Down           # entry 1
sleep 0.2
render "икосаэдр.txt" "$out/second-expected.png"
start_button
shows "$out/second.png" "$out/second-expected.png" "$out/second-diff.png" ||
    fail "after choosing икосаэдр and Старт the picture is not its frame (see $out)"
close_viewer

echo "== \"Open with Kyrolane\": the desktop entry's command with an OFF file shows it at once"
opened=$(mktemp -d)
cp "$(dirname "$0")/../data/octahedron.off" "$opened/мой октаэдр.off"
read -r -a command < <(sed -n 's/^Exec=//p' "$desktop_entry")
[ "${command[0]}" = kyrolane ] && [ "${command[1]}" = %f ] || fail "Exec is '${command[*]}'"
(cd "$opened" && LC_ALL=C exec "$viewer_bin" "$opened/мой октаэдр.off") &
viewer=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kyrolane$' | head -n 1)
[ -n "$window" ] || fail "the viewer's window did not appear"
# No «Старт»: the file is started as it opens.
(cd "$opened" && "$cli" render "мой октаэдр.off" -o "$out/opened-expected.png") || fail "render"
shows "$out/opened.png" "$out/opened-expected.png" "$out/opened-diff.png" ||
    fail "the file opened from the command line is not on show (see $out)"
close_viewer
rm -r "$opened"

echo "== a missing model file, twenty fast clicks: one message, one Return, the window stays"
empty=$(mktemp -d)
open_viewer "$empty"
origin=$(window_origin "$window")
xdotool mousemove $(( ${origin% *} + 56 )) $(( ${origin#* } + 32 )) click --repeat 20 --delay 1 1
for _ in $(seq 1 50); do
    count=$(xdotool search --onlyvisible --name '^Kyrolane$' 2>/dev/null | wc -l)
    [ "$count" -ge 2 ] && break
    sleep 0.1
done
[ "$count" -ge 2 ] || fail "no error message for the missing file"
sleep 0.5
count=$(xdotool search --onlyvisible --name '^Kyrolane$' | wc -l)
[ "$count" -eq 2 ] || fail "$((count - 1)) message boxes for one burst of clicks, not 1"
xdotool key Return
sleep 0.5
kill -0 "$viewer" 2>/dev/null || fail "the viewer ended after the error"
[ "$(xdotool search --onlyvisible --name '^Kyrolane$' | wc -l)" -eq 1 ] ||
    fail "the error message did not close, or the window is gone"
close_viewer
rmdir "$empty"

echo "PASS"
