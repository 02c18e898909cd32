#!/bin/sh
# Runs what starts the window or kalvero-cli (window tests, the command-line tests, the real window
# under Xvfb) with a stand-in for the user's home and no XDG folders set, as a user's shell has
# them, and fails if anything was written there: every test keeps to a home of its own.
# Usage: home_untouched.sh TEST_UI TEST_CLI WINDOW_SMOKE KALVERO PROJECT OUT_FOLDER
set -eu
test_ui=$1
test_cli=$2
window_smoke=$3
kalvero=$4
project=$5
out=$6

rm -rf "$out"
mkdir -p "$out/user"
user_home=$(cd "$out/user" && pwd)
run_as_user() {
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
        -u XDG_RUNTIME_DIR HOME="$user_home" "$@"
}

run_as_user "$test_ui" --gtest_filter='StartUpTest.*:RecoveryTest.Autosave*:UndoTest.Closing*' \
    >"$out/test_ui.txt" 2>&1 || { cat "$out/test_ui.txt"; exit 1; }
run_as_user "$test_cli" --gtest_filter='Cli.RenderWritesEachFormat:Cli.SectionFileAndBitmaps' \
    >"$out/test_cli.txt" 2>&1 || { cat "$out/test_cli.txt"; exit 1; }
status=0
run_as_user "$window_smoke" "$kalvero" "$project" "$out/smoke" >"$out/smoke.txt" 2>&1 || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    cat "$out/smoke.txt"
    exit 1
fi

left=$(find "$user_home" -mindepth 1 | head -n 20)
if [ -n "$left" ]; then
    echo "the tests wrote into the user's home:"
    echo "$left"
    exit 1
fi
echo "the stand-in home is untouched"
