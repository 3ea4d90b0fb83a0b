"""plane() gives, row by row, the measures that swaylab-sweep gives with the second parameter
fixed at that row's value, and the record of swaylab-sweep --vary2 for the same plane."""
import json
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
                          if name not in ("faults", "value2", "record")}, tool.measures)


def plane_tool_arguments(keywords):
    """swaylab-sweep's arguments for the same plane, its engine named (the module's default is
    the map, the tool's plane's the equation)."""
    names = {"start": "from", "stop": "to", "start2": "from2", "stop2": "to2"}
    arguments = []
    for name, value in dict(keywords, engine=keywords.get("engine", "map")).items():
        if name != "threads":
            arguments += ["--" + names.get(name, name).replace("_", "-"),
                          value if isinstance(value, str) else repr(value)]
    return arguments


# A plane with faulting points (quality 0) on either engine.
FAULTED_PLANES = [
    pytest.param(dict(vary="quality", start=-1, stop=1, count=3, vary2="amplitude", start2=1.0,
                      stop2=1.2, count2=2, steps=20000, threads=2, engine=engine), id=engine)
    for engine in ("map", "ode")
]


@pytest.mark.parametrize("keywords", PLANES + FAULTED_PLANES)
def test_plane_record_is_the_tools(keywords, tmp_path):
    result = swaylab.plane(**keywords)
    record = tmp_path / "plane.json"
    done = subprocess.run([tool_path("SWAYLAB_SWEEP"), *plane_tool_arguments(keywords),
                           "--metadata", str(record)], capture_output=True, text=True)
    assert done.returncode == (1 if result["faults"] else 0), done.stderr
    expected = json.loads(record.read_text())
    # The tool's command ends with the output it wrote; the module writes none.
    suffix = " --metadata " + str(record)
    assert expected["command"].endswith(suffix)
    expected["command"] = expected["command"][:-len(suffix)]
    assert result["record"] == expected


@pytest.mark.parametrize("keywords", FAULTED_PLANES)
def test_plane_fault_has_the_step_of_its_section(keywords):
    plane = swaylab.plane(**keywords)
    assert len(plane["faults"]) == keywords["count2"]
    fixed = {name: value for name, value in keywords.items()
             if not name.startswith(("vary", "start", "stop", "count", "threads"))}
    for fault in plane["faults"]:
        point = {keywords["vary"]: fault["value"], keywords["vary2"]: fault["value2"]}
        with pytest.raises(swaylab.FaultError) as raised:
            swaylab.section(**fixed, **point)
        assert fault["step"] >= 0
        assert (fault["step"], fault["message"]) == (raised.value.step, raised.value.message)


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
