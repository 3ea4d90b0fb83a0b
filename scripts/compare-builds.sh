#!/usr/bin/env bash
# Runs the tools of two builds on a table of command lines and compares their rows, measures,
# pictures, error texts, records and exit statuses byte for byte: the check before and after a
# change that may touch a run. The records' date and commit lines are left out. Prints one line per command line that differs, and a count.
#   scripts/compare-builds.sh OLD_BUILD_FOLDER NEW_BUILD_FOLDER
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: scripts/compare-builds.sh OLD_BUILD NEW_BUILD" >&2; exit 2; }
old=$1 new=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=(
  "section"
  "section --amplitude 1.5 --steps 5000000 --skip 0 --measures M --png P"
  "section --amplitude 1.35 --frequency -0.6666666 --steps 3000000 --per-crossing"
  "section --amplitude 1.15 --position 1 --section phase --steps 3000000 --measures M"
  "section --quality 0 --steps 10 --measures M"
  "section --steps 0"
  "section --quality -2 --steps 3000000 --measures M"
  "section --frequency 1.7E308 --steps 20000 --skip 0 --png P"
  "section --omega0 1E308 --steps 10 --skip 0"
  "section --theta0 1E19 --steps 100 --skip 0"
  "section --scale 1E300 --steps 100000 --skip 0"
  "section --quality two --measures M"
  "sweep --vary amplitude --from 1 --to 1.5 --count 40 --steps 400000 --measures M --png P"
  "sweep --vary quality --from -2 --to 2 --count 9 --steps 300000 --skip 0 --threads 2 --width 2 --measures M"
  "sweep --vary amplitude --from 1.3 --to 1.5 --count 12 --steps 300000 --per-crossing --section phase --threads 3 --width 16"
  "sweep --vary amplitude --from 1.3 --to 1.5 --count 12 --steps 300000 --threads 1 --width 1 --png P"
  "sweep --vary steps --from 0 --to 200000 --count 5 --skip 0 --measures M"
  "section --amplitude 1,5 --steps 100000 --per-crossing --section phase --metadata D"
  "sweep --vary amplitude --from 1 --to 1.5 --count 3 --steps 100000 --per-crossing --metadata D"
  "sweep --vary amplitude --from 1x --to 2 --count 3"
  "sweep --vary amplitude --from 1 --to 2y --count 3"
  "sweep --vary amplitude --from -1E308 --to 1E308 --count 3"
  "sweep --vary amplitude --from 1 --to 2 --count 3 --quality q"
  "sweep --vary amplitude --from 1 --to 2 --count 3 --amplitude 1"
  "sweep --vary skip --from 1.5 --to 2000.5 --count 3 --steps 100000 --metadata D"
  "sweep --vary amplitude --from 1 --to 1.5 --count 8 --vary2 quality --from2 1.5 --to2 2 --count2 5 --steps 2000000 --png P --measures M"
  "basins --quality 5 --frequency 1 --amplitude 1.66 --grid 60 --png P"
  "basins --grid 150 --max-periods 40 --png P --threads 2"
)
differ=0
for run in "${runs[@]}"; do
  read -ra words <<<"$run"
  tool=${words[0]}
  args=("${words[@]:1}")
  for side in old new; do
    folder=$old
    [ "$side" = new ] && folder=$new
    program="$folder/tools/section/swaylab-section"
    [ "$tool" = sweep ] && program="$folder/tools/sweep/swaylab-sweep"
    [ "$tool" = basins ] && program="$folder/tools/basins/swaylab-basins"
    mkdir -p "$work/$side"
    rm -f "$work/$side"/*
    resolved=()
    for arg in "${args[@]}"; do
      case $arg in
        M) resolved+=("$work/$side/m.csv") ;;
        P) resolved+=("$work/$side/p.png") ;;
        D) resolved+=("$work/$side/d.json") ;;
        *) resolved+=("$arg") ;;
      esac
    done
    status=0
    LC_ALL=C "$program" "${resolved[@]}" >"$work/$side/rows.csv" 2>"$work/$side/err.txt" || status=$?
    echo "$status" >"$work/$side/status"
    # The progress line and the output paths are not the run's.
    sed -i -e 's/^.*\r//' -e "s|$work/$side/||g" "$work/$side/err.txt"
    # A record's date and commit differ between two builds by nature; its paths name the side.
    [ -e "$work/$side/d.json" ] &&
      sed -i -e '/^  "date": /d' -e '/^  "commit": /d' -e "s|$work/$side/||g" "$work/$side/d.json"
  done
  for file in rows.csv err.txt status m.csv p.png d.json; do
    if [ -e "$work/old/$file" ] || [ -e "$work/new/$file" ]; then
      cmp -s "$work/old/$file" "$work/new/$file" || { echo "differs in $file: $run"; differ=$((differ + 1)); }
    fi
  done
done
echo "${#runs[@]} command lines, $differ differences"
[ "$differ" -eq 0 ]
