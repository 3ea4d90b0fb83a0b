#!/usr/bin/env bash
# `swaylab --help` and `--version` answer without a display and without opening a window,
# while the window itself cannot start there (which shows that no display was reached).
#   tests/program_help.sh SWAYLAB VERSION
set -euo pipefail
program=$1
version=$2
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

for option in --help -h; do
  status=0
  timeout 10 "${no_display[@]}" "$program" "$option" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 0 ] || fail "$option: exit status $status"
  head -n 1 "$work/out" | grep -qx 'Usage: swaylab \[--help\] \[--version\]' ||
    fail "$option: no usage line: $(head -n 1 "$work/out")"
  [ ! -s "$work/err" ] || fail "$option wrote to standard error: $(cat "$work/err")"
done

status=0
timeout 10 "${no_display[@]}" "$program" --version >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] && [ "$(cat "$work/out")" = "swaylab $version" ] ||
  fail "--version: status $status, '$(cat "$work/out")'"

status=0
timeout 10 "${no_display[@]}" "$program" --help >/dev/full 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -q 'cannot write to standard output' "$work/err" ||
  fail "--help into a full device: status $status, '$(cat "$work/err")'"

# Without those options the program needs a display, and here there is none.
status=0
timeout 10 "${no_display[@]}" "$program" >/dev/null 2>&1 || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "the window started without a display"

[ "$failures" -eq 0 ] && echo "swaylab answers --help and --version without a display"
exit "$failures"
