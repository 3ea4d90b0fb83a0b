"""The module's arrays are the tools' CSV values bit for bit, and its records their records."""
import pytest

import swaylab
from conftest import assert_same_bits, without_outputs

SHORT = {"steps": 300000}

# (keywords of section(), whether it faults)
SECTIONS = [
    pytest.param(dict(SHORT), id="default-short"),
    pytest.param(dict(amplitude=1.5, steps=400000, skip=0, measures=True), id="chaotic-measures"),
    pytest.param(dict(amplitude=1.35, steps=300000, per_crossing=True, section="phase",
                      position=1), id="per-crossing-phase"),
    pytest.param(dict(amplitude="1.5", frequency="0.6666666", steps=300000, measures=True,
                      engine="ode"), id="ode-measures"),
    pytest.param(dict(steps=300000, engine="ode", steps_per_period=64, threads=1),
                 id="ode-64"),
    pytest.param(dict(SHORT, threads=1, measures=True), id="one-thread"),
]

FAULTS = [
    pytest.param(dict(quality=0, steps=10, measures=True), 0, id="q0-map"),
    pytest.param(dict(quality=0, steps=1000, measures=True, engine="ode"), 1, id="q0-ode"),
    pytest.param(dict(omega0="1E308", steps=10, skip=0), None, id="runaway-map"),
    pytest.param(dict(omega0="1E308", steps=1000, skip=0, engine="ode"), None,
                 id="runaway-ode"),
]


def tool_arguments(keywords):
    """The tool's command line for the same keywords."""
    arguments = []
    for name, value in keywords.items():
        if name in ("measures", "threads"):
            continue
        option = "--" + name.replace("_", "-")
        if value is True:
            arguments.append(option)
        else:
            arguments += [option, value if isinstance(value, str) else repr(value)]
    return arguments


@pytest.mark.parametrize("keywords", SECTIONS)
def test_section_equals_the_tool(keywords, run_tool):
    result = swaylab.section(**keywords)
    tool = run_tool("SWAYLAB_SECTION", tool_arguments(keywords), keywords.get("measures", False))
    assert tool.status == 0, tool.stderr
    assert len(tool.rows["step"]) > 0
    assert_same_bits(result, tool.rows)
    if tool.measures is not None:
        assert_same_bits(result["measures"], tool.measures)
    assert without_outputs(result["record"]) == without_outputs(tool.record)


@pytest.mark.parametrize("keywords, step", FAULTS)
def test_fault_raises_with_the_rows_until_then(keywords, step, run_tool):
    with pytest.raises(swaylab.FaultError) as raised:
        swaylab.section(**keywords)
    fault = raised.value
    assert isinstance(fault, RuntimeError)
    tool = run_tool("SWAYLAB_SECTION", tool_arguments(keywords), keywords.get("measures", False))
    assert tool.status == 1
    assert fault.message and fault.message in tool.stderr
    assert fault.step >= 0
    if step is not None:
        assert fault.step == step
    if keywords.get("engine") == "ode":
        assert f"the equation's step {fault.step}:" in tool.stderr
    assert_same_bits(fault.result, tool.rows)
    if tool.measures is not None:
        assert_same_bits(fault.result["measures"], tool.measures)
    assert without_outputs(fault.result["record"]) == without_outputs(tool.record)


SWEEPS = [
    pytest.param(dict(vary="amplitude", start=1.0, stop=1.5, count=6, steps=200000,
                      measures=True), id="amplitude-map"),
    pytest.param(dict(vary="amplitude", start=1.0, stop=1.5, count=6, steps=200000,
                      measures=True, engine="ode"), id="amplitude-ode"),
    pytest.param(dict(vary="quality", start=-2, stop=2, count=5, steps=100000, skip=0,
                      measures=True, threads=2), id="quality-with-fault-map"),
    pytest.param(dict(vary="quality", start=-2, stop=2, count=5, steps=100000, skip=0,
                      measures=True, engine="ode"), id="quality-with-fault-ode"),
    pytest.param(dict(vary="steps", start=0, stop=200000, count=3, skip=0, per_crossing=True,
                      section="phase"), id="steps-per-crossing"),
]


@pytest.mark.parametrize("keywords", SWEEPS)
def test_sweep_equals_the_tool(keywords, run_tool):
    result = swaylab.sweep(**keywords)
    arguments = {("from" if k == "start" else "to" if k == "stop" else k): v
                 for k, v in keywords.items()}
    tool = run_tool("SWAYLAB_SWEEP", tool_arguments(arguments), keywords.get("measures", False))
    assert_same_bits(result, tool.rows)
    if tool.measures is not None:
        assert_same_bits(result["measures"], tool.measures)
    assert without_outputs(result["record"]) == without_outputs(tool.record)
    # A value that faults is told by both, and the sweep goes on.
    assert tool.status == (1 if result["faults"] else 0), tool.stderr
    for fault in result["faults"]:
        assert f"value {fault['text']}: {fault['message']}" in tool.stderr


# The sweeps above with a value that faults (quality 0, in the first step), and sweeps whose
# every value runs away and faults thousands of steps in, each at its own step.
FAULTED_SWEEPS = [case for case in SWEEPS if "fault" in case.id] + [
    pytest.param(dict(vary="quality", start=-0.05, stop=-0.04, count=4, steps=steps, skip=0,
                      threads=2, engine=engine), id=f"runaway-{engine}")
    for engine, steps in (("map", 30000), ("ode", 300000))
]


@pytest.mark.parametrize("keywords", FAULTED_SWEEPS)
def test_sweep_fault_has_the_step_of_its_section(keywords):
    """Each faulted value of a sweep tells the step and message that section() raises for that
    value alone, on either engine and from any thread."""
    faults = swaylab.sweep(**keywords)["faults"]
    assert faults
    fixed = {name: value for name, value in keywords.items()
             if name not in ("vary", "start", "stop", "count", "threads")}
    for fault in faults:
        with pytest.raises(swaylab.FaultError) as raised:
            swaylab.section(**fixed, **{keywords["vary"]: fault["text"]})
        assert fault["step"] >= 0
        assert (fault["step"], fault["message"]) == (raised.value.step, raised.value.message)
