"""plane() gives, row by row, the measures that swaylab-sweep gives with the second parameter
fixed at that row's value."""
import subprocess

import numpy as np
import pytest

import swaylab
from conftest import assert_same_bits, read_csv, tool_path

PLANES = [
    pytest.param(dict(vary="amplitude", start=1.0, stop=1.5, count=4, vary2="quality",
                      start2=1.5, stop2=2.5, count2=3, steps=150000), id="map"),
    pytest.param(dict(vary="amplitude", start=1.0, stop=1.5, count=4, vary2="frequency",
                      start2=0.6, stop2=0.7, count2=2, steps=150000, engine="ode"), id="ode"),
]


@pytest.mark.parametrize("keywords", PLANES)
def test_plane_rows_equal_the_tool_sweeps(keywords, run_tool):
    plane = swaylab.plane(**keywords)
    count, count2 = keywords["count"], keywords["count2"]
    assert len(plane["lambda1"]) == count * count2
    for j in range(count2):
        row = slice(j * count, (j + 1) * count)
        value2 = plane["value2"][row]
        assert np.all(value2 == value2[0])
        arguments = ["--vary", keywords["vary"], "--from", repr(keywords["start"]), "--to",
                     repr(keywords["stop"]), "--count", str(count),
                     "--" + keywords["vary2"], repr(float(value2[0])),
                     "--steps", str(keywords["steps"])]
        if "engine" in keywords:
            arguments += ["--engine", keywords["engine"]]
        tool = run_tool("SWAYLAB_SWEEP", arguments, measures=True)
        assert tool.status == 0, tool.stderr
        assert_same_bits({name: column[row] for name, column in plane.items()
                          if name not in ("faults", "value2")}, tool.measures)


@pytest.mark.parametrize("keywords, error, words", [
    (dict(vary2="amplitude"), ValueError, ""),
    (dict(start2="x"), ValueError, "start2:"),
    (dict(count2=0), ValueError, "count2"),
    (dict(vary2="gravity"), ValueError, "vary2: 'gravity'"),
    (dict(continuation=True), ValueError, "continuation"),  # on the map
])
def test_bad_plane_argument(keywords, error, words):
    arguments = dict(PLANES[0].values[0], **keywords)
    with pytest.raises(error) as raised:
        swaylab.plane(**arguments)
    assert words in str(raised.value)


def test_plane_with_continuation_equals_the_tools(tmp_path):
    """continuation=True: the chains along the frequency give swaylab-sweep --continuation's
    measures, bit for bit."""
    plane = swaylab.plane(vary="frequency", start=0.6, stop=0.7, count=3, vary2="amplitude",
                          start2=1.0, stop2=1.5, count2=4, steps=300000, engine="ode",
                          continuation=True)
    fixed = swaylab.plane(vary="frequency", start=0.6, stop=0.7, count=3, vary2="amplitude",
                          start2=1.0, stop2=1.5, count2=4, steps=300000, engine="ode")
    assert not np.array_equal(plane["lambda1"], fixed["lambda1"])
    measures = tmp_path / "m.csv"
    done = subprocess.run([tool_path("SWAYLAB_SWEEP"), "--vary", "frequency", "--from", "0.6",
                           "--to", "0.7", "--count", "3", "--vary2", "amplitude", "--from2", "1.0",
                           "--to2", "1.5", "--count2", "4", "--steps", "300000",
                           "--continuation", "--measures", str(measures)],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert_same_bits({name: column for name, column in plane.items() if name != "faults"},
                     read_csv(measures))
