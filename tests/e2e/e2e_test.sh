#!/usr/bin/env bash
# The real viewer on a virtual X display, driven with xdotool like a person: "Старт", the
# arrow keys, "Финиш", another solid chosen with the keyboard, and a missing model file.
# Every screenshot of the picture box must match the command-line tool's frame of the
# same solid, pixel for pixel. Exit 77 (skipped) only when Xvfb cannot start.
#   e2e_test.sh KYROLANE KYROLANE_CLI KYROLANE_SHOT SOLIDS_DIR OUT_DIR
set -uo pipefail
viewer_bin=$1 cli=$2 shot=$3 solids=$4 out=$5
source "$(dirname "$0")/../../scripts/lib/display.sh"
mkdir -p "$out"
rm -f "$out"/*.png

# Where the picture box's client area sits in the window's client area, and its size.
picture_x=18 picture_y=66 picture_w=581 picture_h=397

fail() {
    echo "FAIL: $*"
    exit 1
}

if ! start_virtual_display; then
    echo "SKIP: Xvfb cannot start here (is the xvfb package installed, /tmp/.X11-unix writable?)"
    exit 77
fi
viewer=
cleanup() {
    [ -n "$viewer" ] && kill "$viewer" 2>/dev/null
    stop_virtual_display
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0

# Starts the viewer in folder $1 and sets $viewer and $window.
open_viewer() {
    (cd "$1" && exec "$viewer_bin") &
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

echo "== Старт shows the first solid, tilted and still"
open_viewer "$solids"
start_button
sleep 0.6
grab_picture "$out/started.png"
render "додекаэдр.txt" "$out/started-expected.png"
"$shot" same "$out/started.png" "$out/started-expected.png" "$out/started-diff.png" ||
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

echo "== another solid, chosen with the keyboard"
click_in "$window" 300 26 # the list's text field
xdotool key Down           # entry 1
sleep 0.2
start_button
sleep 0.6
grab_picture "$out/second.png"
render "икосаэдр.txt" "$out/second-expected.png"
"$shot" same "$out/second.png" "$out/second-expected.png" "$out/second-diff.png" ||
    fail "after choosing икосаэдр and Старт the picture is not its frame (see $out)"
close_viewer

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
