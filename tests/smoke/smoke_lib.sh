# Shell helpers of the real-window tests, sourced by them.

# Calls the named check every half second until it succeeds; after the given seconds it says why,
# kills kalvero ($pid) and fails.
wait_for() {
    tries=0
    until "$1"; do
        tries=$((tries + 1))
        if [ "$tries" -gt $(($2 * 2)) ]; then
            echo "$3"
            kill -9 "$pid" 2>/dev/null || true
            return 1
        fi
        sleep 0.5
    done
}

# Succeeds once kalvero ($pid) shows a window whose title matches the pattern; sets $window.
window_titled() {
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "kalvero ended before showing its window"
        exit 1
    fi
    # --all: the window must be kalvero's and have the title (xdotool takes either by default).
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ]
}

kalvero_ended() {
    ! kill -0 "$pid" 2>/dev/null
}

# Points the home and every XDG folder into the given folder (made fresh), so that the window's
# file type registration, autosave, Qt's settings and font caches never reach the user's home.
private_home() {
    rm -rf "$1"
    mkdir -p "$1/.local/share" "$1/.config" "$1/.cache" "$1/runtime"
    chmod 700 "$1/runtime"
    export HOME="$1" XDG_DATA_HOME="$1/.local/share" XDG_CONFIG_HOME="$1/.config"
    export XDG_CACHE_HOME="$1/.cache" XDG_RUNTIME_DIR="$1/runtime"
}

# Exits 77 (skipped) when an X tool is missing.
need_x_tools() {
    for tool in xvfb-run xdotool import convert; do
        command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
    done
}

# Fails when kalvero's standard error holds a sanitizer report.
no_sanitizer_report() {
    if [ -s "$1" ] && grep -E -q 'Sanitizer|runtime error:' "$1"; then
        echo "sanitizer report:"
        cat "$1"
        return 1
    fi
}
