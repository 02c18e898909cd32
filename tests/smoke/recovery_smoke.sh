#!/bin/sh
# The real window under a virtual X server: a change to the example project, autosaved after a
# second, survives the program being killed; the next start offers it in "Recover unsaved work".
# Usage: recovery_smoke.sh KALVERO PROJECT OUT_FOLDER
# Exit 77 (skipped) when the X tools are missing.
set -eu
inside=""
if [ "${1:-}" = "--inside" ]; then
    inside=1
    shift
fi
kalvero=$1
project=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../sanitizer/lsan.supp}"
export KALVERO_AUTOSAVE_SECONDS=1

. "$here/smoke_lib.sh"

main_window_shown() {
    window_titled '^Kalvero'
}

# The title names the project once it is open (a busy machine may take a while).
project_open() {
    window_titled "^Kalvero - $(basename "$project")"
}

title_marked() {
    xdotool getwindowname "$window" | grep -q '\*$'
}

recovery_written() {
    [ -n "$(find "$XDG_DATA_HOME/kalvero/recovery" -name '*.crt' 2>/dev/null)" ]
}

question_shown() {
    window_titled '^Recover unsaved work$'
}

question_open() {
    xdotool search --all --onlyvisible --pid "$pid" --name '^Recover unsaved work$' >/dev/null 2>&1
}

inner() {
    "$kalvero" "$project" 2>"$out/stderr.txt" &
    pid=$!
    window=""
    wait_for main_window_shown 60 "no window after 60 s" || return 1
    wait_for project_open 60 "the project was not open after 60 s" || return 1
    sleep 1 # its first paint
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    # Into the table: the bottom depth of the second layer becomes 50.
    xdotool key --clearmodifiers Down Right 5 0 Return
    wait_for title_marked 10 "the title does not show the change" || return 1
    wait_for recovery_written 15 "no recovery written within 15 s" || return 1
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true

    "$kalvero" 2>>"$out/stderr.txt" &
    pid=$!
    wait_for question_shown 30 "no \"Recover unsaved work\" question after a restart" || return 1
    sleep 1
    import -window root "$out/question.png"
    # There is no window manager to stack and focus the question: raised, then a click into it
    # focuses it. On a busy machine the focus may come after the key, so the key is given again
    # while the question is still there.
    question=$window
    tries=0
    while question_open; do
        tries=$((tries + 1))
        if [ "$tries" -gt 10 ]; then
            echo "the question took no answer"
            kill -9 "$pid" 2>/dev/null || true
            return 1
        fi
        xdotool windowraise "$question" 2>/dev/null || true
        xdotool mousemove --window "$question" 30 30 click 1 2>/dev/null || true
        sleep 0.5
        xdotool key --clearmodifiers Return # Recover, the default
        sleep 1
    done
    window=""
    wait_for main_window_shown 10 "no window after recovering" || return 1
    wait_for title_marked 10 "the recovered section is not marked as changed" || return 1
    import -window root "$out/recovered.png"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
}

if [ -n "$inside" ]; then
    inner
    exit $?
fi

need_x_tools
rm -rf "$out"
mkdir -p "$out"
private_home "$out/home"
cp "$(dirname "$project")"/*.txt "$(dirname "$project")"/*.crt "$out/"
project="$out/$(basename "$project")"

failed=0
xvfb-run -a -s "-screen 0 1280x900x24" "$0" --inside "$kalvero" "$project" "$out" || failed=1
no_sanitizer_report "$out/stderr.txt" || failed=1
rm -rf "$out/home"
[ "$failed" -eq 0 ] || { cat "$out/stderr.txt" 2>/dev/null || true; exit 1; }
echo "recovery offered and opened: $out/question.png, $out/recovered.png"
