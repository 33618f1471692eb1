#!/usr/bin/env bash
# Runs the Qt tests that need a real window manager (QtUnderWindowManager.*) on a
# private X display (Xvfb, 1280 x 800) under openbox, and ends both afterwards. Where
# they cannot run (a tool missing, Xvfb or openbox failing to start) it says why and
# ends with status 77, which marks the test as skipped. Every wait is bounded.
#
# Usage: under_window_manager.sh VELTA_QT_TESTS [TEST PROGRAM ARGUMENTS...]
# With VELTA_SCREENSHOT_DIR set, the tests save their pictures of the screen there.
set -u
tests=$1
shift

skip() {
    echo "SKIPPED: $*"
    exit 77
}
for tool in Xvfb openbox xprop xwininfo timeout; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (Debian packages xvfb, openbox, x11-utils)"
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/velta-wm.XXXXXX")
xvfb_pid=
wm_pid=
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to descriptor 5 once it is ready.
exec 5>"$dir/display"
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 5>&-
for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$dir/display" ] || skip "Xvfb could not start: $(tail -n 3 "$dir/xvfb.log")"
export DISPLAY=":$(head -n 1 "$dir/display")"

# openbox with its default settings, writing nothing outside the private directory.
mkdir -m 700 "$dir/home" "$dir/runtime"
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/config" XDG_CACHE_HOME="$dir/home/cache"
export XDG_DATA_HOME="$dir/home/data" XDG_RUNTIME_DIR="$dir/runtime"
openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm_pid=$!
managed=
for _ in $(seq 100); do
    if timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        managed=yes
        break
    fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$managed" ] || skip "openbox could not start: $(tail -n 3 "$dir/openbox.log")"

echo "Xvfb on $DISPLAY, openbox running"
# In a sanitizer build: leaks of the system's libraries are not this program's.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
QT_QPA_PLATFORM=xcb timeout -k 10 600 "$tests" --gtest_filter='QtUnderWindowManager.*' "$@"
