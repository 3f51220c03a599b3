#!/bin/sh
# runner_test.sh SOURCE FOLDER: tools/run-windows-tests.cmd, run by Wine's cmd over
# FOLDER\tests, which holds a passing and a failing stand-in test program. It
# refuses without KIT_THROWAWAY_MACHINE=1 before running either; with it, it runs
# both, hands them the folders, counts one of each and fails.
source=$1 folder=$2
failed=0
fail() { echo "runner_test: $*"; failed=1; }
# Relative names: cmd under Wine starts in this folder as Windows sees it.
cd "$source" || exit 1
relative=$(realpath --relative-to="$source" "$folder" | tr / '\\')
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The runner's output without carriage returns, then "exit CODE".
run() {
    "$source/tools/wine-run" cmd /c 'tools\run-windows-tests.cmd' "$relative" >"$log" 2>&1
    rc=$?
    tr -d '\r' <"$log"
    echo "exit $rc"
}

out=$(unset KIT_THROWAWAY_MACHINE; run)
printf '%s\n' "$out"
case $out in
    "run-windows-tests: refusing to start, because KIT_THROWAWAY_MACHINE is not 1."*"Internet-settings keys"*"shortcuts"*) ;;
    *) fail "no refusal with its reason" ;;
esac
case $out in *stand-in*) fail "a test ran although the runner refused" ;; esac
case $out in *"exit 0") fail "the refusal exited 0" ;; esac

out=$(KIT_THROWAWAY_MACHINE=1; export KIT_THROWAWAY_MACHINE; run)
printf '%s\n' "$out"
last=$(printf '%s\n' "$out" | grep -v '^exit ' | tail -n 1)
[ "$last" = "1 passed, 1 failed" ] || fail "the closing line is \"$last\""
case $out in *"exit 0") fail "a failing test left the runner's exit at 0" ;; esac
case $out in *"FAILED: fails"*) ;; *) fail "the failing program is not named" ;; esac
# Backslashes doubled: these are patterns.
for given in 'KIT_DIR=*\\runner-check\\kit' 'KIT_TEST_DATA=*\\runner-check\\test-data' \
    'KIT_ARTIFACTS=*\\runner-check\\artifacts' 'argument --gtest_brief=1'; do
    case $out in *"stand-in: "$given*) ;; *) fail "the tests were not given $given" ;; esac
done
exit $failed
