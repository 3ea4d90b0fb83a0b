#!/usr/bin/env bash
# The manual pages of the four programs: each renders without a warning, keeps every option
# of the program's --help as one tagged paragraph (help2man breaks a wrapped description into
# a tag and a loose paragraph, .IP or .HP, which no page may hold), and names no decimal
# separator "currently" in use, which would be the build machine's.
#   tests/man_pages.sh PAGE_DIR PROGRAM...
set -euo pipefail
pages=$1
shift
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

for program in "$@"; do
  name=$(basename "$program")
  page="$pages/$name.1.gz"
  [ -f "$page" ] || { fail "no manual page $page"; continue; }
  roff=$(zcat "$page")
  warnings=$(groff -man -Tutf8 -ww -z <<<"$roff" 2>&1) || fail "$name: groff failed"
  [ -z "$warnings" ] || fail "$name: groff warns: $warnings"
  grep -n '^\.\(IP\|HP\)' <<<"$roff" && fail "$name: a broken-off paragraph (.IP or .HP)"
  grep -qi 'currently' <<<"$roff" && fail "$name: the page names a separator currently in use"
  # Every option of --help heads its own tagged paragraph: .TP, then the option in bold.
  while read -r option; do
    roff_option=${option//-/\\-}
    grep -A1 -x '\.TP' <<<"$roff" | grep -qF "\\fB$roff_option\\fR" ||
      fail "$name: $option is not a tagged paragraph of its own"
  done < <(QT_QPA_PLATFORM=offscreen "$program" --help | grep -o '^ \+--[a-z0-9-]\+')
  for section in NAME SYNOPSIS DESCRIPTION MODEL OUTPUT COPYRIGHT 'SEE ALSO'; do
    grep -qx "\.SH \"\?$section\"\?" <<<"$roff" || fail "$name: no section $section"
  done
done
[ "$failures" -eq 0 ] && echo "the manual pages of $# programs render cleanly, every option in place"
exit "$failures"
