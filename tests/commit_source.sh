#!/usr/bin/env bash
# cmake/WriteCommit.cmake: the commit of a git checkout's top folder; "unknown" for sources
# without git (a tarball) and for a folder inside another checkout (a source package unpacked
# in someone's repository); the file rewritten only when its text changes.
#   tests/commit_source.sh SOURCE_DIR
set -uo pipefail
source=$(realpath "$1")
script="$source/cmake/WriteCommit.cmake"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
commit_of() { sed -n 's/.*return "\(.*\)";.*/\1/p' "$1"; }

mkdir "$work/tarball"
cmake -DSOURCE_DIR="$work/tarball" -DOUTPUT="$work/tarball.cpp" -P "$script" || fail "no file"
[ "$(commit_of "$work/tarball.cpp")" = unknown ] || fail "sources without git: $(cat "$work/tarball.cpp")"

git -C "$work" init -q outer && mkdir "$work/outer/unpacked"
git -C "$work/outer" -c user.name=t -c user.email=t@t commit -q --allow-empty -m outer
cmake -DSOURCE_DIR="$work/outer/unpacked" -DOUTPUT="$work/inner.cpp" -P "$script"
[ "$(commit_of "$work/inner.cpp")" = unknown ] || fail "a folder inside another checkout: $(cat "$work/inner.cpp")"

cmake -DSOURCE_DIR="$work/outer" -DOUTPUT="$work/outer.cpp" -P "$script"
[ "$(commit_of "$work/outer.cpp")" = "$(git -C "$work/outer" rev-parse HEAD)" ] ||
  fail "the checkout's commit: $(cat "$work/outer.cpp")"
touch -d '2000-01-01' "$work/outer.cpp"
cmake -DSOURCE_DIR="$work/outer" -DOUTPUT="$work/outer.cpp" -P "$script"
[ "$(stat -c %Y "$work/outer.cpp")" = "$(date -d '2000-01-01' +%s)" ] ||
  fail "the same commit rewrote the file"
echo "the commit is the checkout's, or unknown"
