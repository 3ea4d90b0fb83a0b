#!/usr/bin/env bash
# Executes a notebook into a temporary folder with jupyter nbconvert; fails on any error in a
# cell. Exit 77 (skipped) where nbconvert is not installed.
#   tests/notebook.sh NOTEBOOK
set -euo pipefail
command -v jupyter-nbconvert >/dev/null || { echo "jupyter-nbconvert is not installed"; exit 77; }
export PYDEVD_DISABLE_FILE_VALIDATION=1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
jupyter-nbconvert --to notebook --execute --ExecutePreprocessor.timeout=300 \
  --output-dir "$out" "$1"
grep -q '"output_type": "error"' "$out"/*.ipynb && { echo "a cell raised an error"; exit 1; }
grep -q "rows" "$out"/*.ipynb
