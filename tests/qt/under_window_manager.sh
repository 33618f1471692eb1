#!/usr/bin/env bash
# Runs the Qt tests that need a real window manager (QtUnderWindowManager.*) on a
# private X display (Xvfb, 1280 x 800) under openbox, and ends both afterwards. Where
# they cannot run it says why and ends with status 77, which marks the test as skipped:
# a tool missing (naming its Debian package), or Xvfb or openbox failing to start in
# every one of a few attempts, each on a display number not tried before. Every wait is
# bounded, and all the attempts together take at most about a minute.
#
# ctest shows nothing of a skipped test, and the logs go with the private directory:
# with VELTA_WM_SKIP_REPORT set, a skip also writes there the reason and the last lines
# of the Xvfb and openbox logs of each failed attempt (`make test` prints that file).
#
# Usage: under_window_manager.sh VELTA_QT_TESTS [TEST PROGRAM ARGUMENTS...]
# With VELTA_SCREENSHOT_DIR set, the tests save their pictures of the screen there.
set -u
tests=$1
shift
report=${VELTA_WM_SKIP_REPORT:-}
[ -n "$report" ] && rm -f "$report"

attempts=3
ready_seconds=10   # for Xvfb to take its display, and again for openbox to manage it
failures=          # what each failed attempt left in its logs

skip() {
    local why="QtUnderWindowManager skipped: $*"$'\n'"$failures"
    printf 'SKIPPED: %s' "$why"
    [ -n "$report" ] && printf '%s' "$why" >"$report"
    exit 77
}
for need in Xvfb:xvfb openbox:openbox xprop:x11-utils xwininfo:x11-utils timeout:coreutils; do
    command -v "${need%%:*}" >/dev/null || skip "${need%%:*} is not installed (Debian package ${need#*:})"
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/velta-wm.XXXXXX")
xvfb_pid=
wm_pid=
stop_servers() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    wm_pid=
    xvfb_pid=
}
trap 'stop_servers; rm -rf "$dir"' EXIT

# openbox with its default settings, writing nothing outside the private directory.
mkdir -m 700 "$dir/home" "$dir/runtime"
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/config" XDG_CACHE_HOME="$dir/home/cache"
export XDG_DATA_HOME="$dir/home/data" XDG_RUNTIME_DIR="$dir/runtime"

# A display number that no server holds: no lock file and no socket. Runs started at
# the same time begin at different numbers, and each attempt after the last one tried.
display_free() { [ ! -e "/tmp/.X$1-lock" ] && [ ! -e "/tmp/.X11-unix/X$1" ]; }
display=$((100 + $$ % 800))

# Keeps a failed attempt's story for the skip: what went wrong and its logs' last lines.
note_failure() {
    failures+="attempt $1 on :$display: $2"$'\n'
    local log
    for log in xvfb openbox; do
        [ -s "$dir/$log.log" ] || continue
        failures+="  last lines of the $log log:"$'\n'
        failures+=$(tail -n 5 "$dir/$log.log" | sed 's/^/    /')$'\n'
    done
}

# Starts Xvfb on $display and openbox on it; returns 1, with the reason in `why`, when
# either does not come up within ready_seconds.
start_servers() {
    rm -f "$dir/display" "$dir/xvfb.log" "$dir/openbox.log"
    # Xvfb writes the display number to descriptor 5 once it takes connections.
    exec 5>"$dir/display"
    Xvfb ":$display" -displayfd 5 -screen 0 1280x800x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 5>&-
    local until=$((SECONDS + ready_seconds))
    while [ ! -s "$dir/display" ] && [ "$SECONDS" -lt "$until" ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$dir/display" ]; then
        if kill -0 "$xvfb_pid" 2>/dev/null; then
            why="Xvfb was not ready within $ready_seconds s"
        else
            wait "$xvfb_pid"
            why="Xvfb ended with status $?"
        fi
        return 1
    fi
    export DISPLAY=":$display"

    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    wm_pid=$!
    until=$((SECONDS + ready_seconds))
    while [ "$SECONDS" -lt "$until" ]; do
        timeout 2 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        if ! kill -0 "$wm_pid" 2>/dev/null; then
            wait "$wm_pid"
            why="openbox ended with status $?"
            return 1
        fi
        sleep 0.1
    done
    why="openbox did not manage the display within $ready_seconds s"
    return 1
}

for attempt in $(seq "$attempts"); do
    while ! display_free "$display"; do display=$((display + 1)); done
    why=
    start_servers && break
    note_failure "$attempt" "$why"
    stop_servers
    [ "$attempt" -lt "$attempts" ] || skip "Xvfb or openbox did not start in $attempts attempts; the last: $why"
    echo "Xvfb or openbox did not start on :$display ($why); trying again on another display"
    display=$((display + 1))
    sleep 1
done

echo "Xvfb on $DISPLAY, openbox running"
# In a sanitizer build: leaks of the system's libraries are not this program's.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
QT_QPA_PLATFORM=xcb timeout -k 10 600 "$tests" --gtest_filter='QtUnderWindowManager.*' "$@"
