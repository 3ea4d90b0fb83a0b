"""basins() gives the labels of swaylab-basins --labels, bit for bit, and its --json record, and
refuses bad grids."""
import json
import subprocess

import numpy as np
import pytest

import swaylab
from conftest import assert_same_bits, read_csv, tool_path

BASINS = [
    pytest.param(dict(grid=12, max_periods=200), id="default-parameters"),
    pytest.param(dict(grid=10, amplitude=1.35, quality=2, theta_range=(-1, 2),
                      omega_range=(-2, 3), max_periods=150, steps_per_period=64, threads=1),
                 id="rotation-small-range"),
]


def tool_arguments(keywords):
    arguments = []
    for name, value in keywords.items():
        option = "--" + name.replace("_", "-")
        if isinstance(value, tuple):
            arguments += [option, *map(repr, value)]
        else:
            arguments += [option, repr(value)]
    return arguments


@pytest.mark.parametrize("keywords", BASINS)
def test_basins_equal_the_tool(keywords, tmp_path):
    result = swaylab.basins(**keywords)
    labels, record = tmp_path / "labels.csv", tmp_path / "record.json"
    done = subprocess.run([tool_path("SWAYLAB_BASINS"), *tool_arguments(keywords), "--labels",
                           str(labels), "--json", str(record)], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert_same_bits(result, read_csv(labels))
    assert result["record"] == json.loads(record.read_text())
    grid = keywords["grid"]
    assert result["labels"].shape == (grid, grid)
    for attractor in result["attractors"]:
        assert f"attractor {attractor['label']}: period {attractor['period']}," in done.stdout
        assert np.sum(result["label"] == attractor["label"]) == attractor["starts"]


@pytest.mark.parametrize("keywords, error, words", [
    (dict(grid=0), ValueError, "grid"),
    (dict(grid=2.5), TypeError, "grid"),
    (dict(quality=0), ValueError, "quality"),
    (dict(frequency="x"), ValueError, "frequency: 'x'"),
    (dict(theta_range=(1, 0)), ValueError, ""),
    (dict(theta_range=3), TypeError, "theta_range"),
    (dict(theta0=1), TypeError, "theta0"),
])
def test_bad_basin_argument(keywords, error, words):
    with pytest.raises(error) as raised:
        swaylab.basins(**keywords)
    assert words in str(raised.value)
