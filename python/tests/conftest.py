"""Runs the tools that the module must agree with: their paths come from CTest."""
import csv
import json
import os
import shlex
import subprocess

import numpy as np
import pytest


def tool_path(name):
    path = os.environ.get(name)
    if not path:
        pytest.skip(f"{name} is not set (CTest sets it to the built tool)")
    return path


def read_csv(path):
    """A CSV file as {column: float64 array}, a text column (verdict) as strings."""
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    header, body = rows[0], rows[1:]
    columns = {}
    for i, name in enumerate(header):
        cells = [row[i] for row in body]
        if name == "verdict":
            columns[name] = np.array(cells, dtype=str)
        else:
            columns[name] = np.array([float(c) for c in cells], dtype=np.float64)
    return columns


def without_outputs(record):
    """The record with its command as words and the output files' words taken out: the tool's
    command names the files it wrote, the module writes none."""
    words, kept = shlex.split(record["command"]), []
    while words:
        word = words.pop(0)
        if word in ("--output", "--measures", "--png"):
            words.pop(0)
        else:
            kept.append(word)
    return {**record, "command": kept}


class ToolRun:
    def __init__(self, status, rows, measures, record, stderr):
        self.status, self.rows, self.measures = status, rows, measures
        self.record, self.stderr = record, stderr


@pytest.fixture
def run_tool(tmp_path):
    """run_tool('SWAYLAB_SECTION', ['--steps', '1000'], measures=True) runs the tool with
    --output, --metadata (and --measures) in a temporary folder and reads them back."""

    def run(variable, arguments, measures=False):
        rows, record = tmp_path / "rows.csv", tmp_path / "record.json"
        command = [tool_path(variable), *arguments, "--output", str(rows),
                   "--metadata", str(record)]
        if measures:
            command += ["--measures", str(tmp_path / "measures.csv")]
        done = subprocess.run(command, capture_output=True, text=True)
        return ToolRun(done.returncode, read_csv(rows),
                       read_csv(tmp_path / "measures.csv") if measures else None,
                       json.loads(record.read_text()), done.stderr)

    return run


def assert_same_bits(module_columns, tool_columns):
    """Every column of the tool's CSV is in the module's result with the same float64 values,
    sign of zero and NaN included."""
    assert set(tool_columns) <= set(module_columns)
    for name, expected in tool_columns.items():
        got = np.asarray(module_columns[name])
        if expected.dtype.kind == "U":
            assert got.tolist() == expected.tolist(), name
            continue
        got = got.astype(np.float64)
        assert got.shape == expected.shape, name
        same = (got == expected) & (np.signbit(got) == np.signbit(expected))
        assert np.all(same | (np.isnan(got) & np.isnan(expected))), name
