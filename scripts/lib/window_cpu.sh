#!/usr/bin/env bash
# The window's own cost: the share of one core that the real viewer takes on a virtual X
# display while a solid is shown still (opened, so started, no key pressed) and while it
# spins (then Right Right Up), each over SECONDS (15) of the process's user + system time
# from /proc/PID/stat, for a few solids of different sizes. The X server's share is given
# beside it: what the viewer sends it, it must put on the screen. Not a test: the figures
# depend on the machine and on what else runs on it.
#   window_cpu.sh KYROLANE SOLIDS_DIR [SECONDS [SOLID...]]
# A solid is a model file's name without its .txt, or any file's name with its extension
# (an OFF file's, say).
set -euo pipefail
viewer_bin=$(realpath "$1")
solids=$(realpath "$2")
seconds=${3:-15}
shift $(( $# < 3 ? $# : 3 ))
[ $# -gt 0 ] || set -- "тетраэдр" "додекаэдр" "плосконосый додекаэдр"
source "$(dirname "$0")/display.sh"

if ! start_viewer_display; then
    echo "window_cpu: Xvfb cannot start here" >&2
    exit 1
fi
export XDG_CONFIG_HOME=$(mktemp -d)

# utime + stime of process $1, in clock ticks.
cpu_ticks() {
    # The name in parentheses may hold spaces: the fields are counted after it.
    sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

hertz=$(getconf CLK_TCK)
# The shares of processes $1 and $2 in per cent of one core over $seconds, "VIEWER SERVER".
shares() {
    local v0 x0 t0 v1 x1 t1
    v0=$(cpu_ticks "$1") x0=$(cpu_ticks "$2") t0=$(date +%s.%N)
    sleep "$seconds"
    v1=$(cpu_ticks "$1") x1=$(cpu_ticks "$2") t1=$(date +%s.%N)
    awk -v v=$((v1 - v0)) -v x=$((x1 - x0)) -v t0="$t0" -v t1="$t1" -v hz="$hertz" \
        'BEGIN {printf "%.2f %.2f\n", 100 * v / hz / (t1 - t0), 100 * x / hz / (t1 - t0)}'
}

# The solid's name last: printf pads by bytes, and the names are Cyrillic.
printf '%8s %8s %10s %10s  %s\n' "still %" "spin %" "X still %" "X spin %" solid
for solid in "$@"; do
    file=$solid
    [[ $file == *.* ]] || file=$file.txt
    (cd "$solids" && exec "$viewer_bin" "$solids/$file") &
    viewer=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kyrolane$' | head -n 1)
    [ -n "$window" ] || { echo "window_cpu: the viewer's window did not appear" >&2; exit 1; }
    # The keyboard to the window (no window manager gives it); a click steers nothing.
    click_in "$window" 300 250
    sleep 2
    read -r still xstill < <(shares "$viewer" "$XVFB_PID")
    xdotool key --delay 1 Right Right Up
    sleep 1
    read -r spin xspin < <(shares "$viewer" "$XVFB_PID")
    printf '%8s %8s %10s %10s  %s\n' "$still" "$spin" "$xstill" "$xspin" "$solid"
    kill "$viewer"
    wait "$viewer" 2>/dev/null || true
    viewer=
done
