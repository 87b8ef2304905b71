# Shell helpers for driving the real viewer on a virtual X display, like a person would:
# sourced by the end-to-end test and by the scripts that take pictures of the viewer.

# Starts Xvfb on a free display and exports DISPLAY; returns 1 when it cannot start.
# Where no session gave a runtime folder (a bare system, a service), it makes one for the
# programs run on the display, which Qt otherwise warns of.
start_virtual_display() {
    command -v Xvfb >/dev/null 2>&1 || return 1
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        OWN_RUNTIME_DIR=$(mktemp -d) && export XDG_RUNTIME_DIR=$OWN_RUNTIME_DIR
    fi
    local n
    for n in $(seq 91 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -dpi 96 >/dev/null 2>&1 &
        XVFB_PID=$!
        local i
        for i in $(seq 1 50); do
            if [ -e "/tmp/.X11-unix/X$n" ]; then
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill "$XVFB_PID" 2>/dev/null
    done
    return 1
}

stop_virtual_display() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    XVFB_PID=
    if [ -n "${OWN_RUNTIME_DIR:-}" ]; then
        rm -rf "$OWN_RUNTIME_DIR"
        unset XDG_RUNTIME_DIR OWN_RUNTIME_DIR
    fi
}

# Starts the virtual display for the real viewer, with Qt on X at a scale of 1, and stops
# on exit the viewer whose process is $viewer (empty while none runs), then the display.
# Returns 1 when Xvfb cannot start.
start_viewer_display() {
    start_virtual_display || return 1
    viewer=
    trap stop_viewer_display EXIT
    export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0
}

stop_viewer_display() {
    if [ -n "${viewer:-}" ]; then
        kill "$viewer" 2>/dev/null
    fi
    stop_virtual_display
}

# Waits for a visible window whose name matches $1 and prints its id.
wait_for_window() {
    xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# Prints "X Y" of the window's client area on the screen.
window_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# Clicks at (X, Y) of the client area of window $1.
click_in() {
    local origin
    origin=$(window_origin "$1")
    xdotool mousemove $(( ${origin% *} + $2 )) $(( ${origin#* } + $3 )) click 1
}
