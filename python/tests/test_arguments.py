"""Bad arguments raise ValueError or TypeError naming the argument, before anything runs."""
import pytest

import swaylab

SWEEP = dict(vary="amplitude", start=1, stop=1.5, count=2, steps=1000)

CASES = [
    (swaylab.section, dict(amplitude="1.15x"), ValueError, "amplitude: '1.15x'"),
    (swaylab.section, dict(steps=1.5), ValueError, "steps:"),
    (swaylab.section, dict(quality=[2]), TypeError, "quality"),
    (swaylab.section, dict(theta0=True), TypeError, "theta0"),
    (swaylab.section, dict(engine="rk45"), ValueError, "engine takes 'map' or 'ode'"),
    (swaylab.section, dict(steps_per_period=100), ValueError, "steps_per_period applies"),
    (swaylab.section, dict(engine="ode", steps_per_period=8), ValueError, "steps_per_period:"),
    (swaylab.section, dict(engine="ode", per_crossing=True), ValueError, "per_crossing"),
    (swaylab.section, dict(engine="ode", section="phase"), ValueError, "section does not"),
    (swaylab.section, dict(section="sine"), ValueError, "section takes"),
    (swaylab.section, dict(measures=1), TypeError, "measures"),
    (swaylab.section, dict(threads=0), ValueError, "threads"),
    (swaylab.section, dict(threads="2"), TypeError, "threads"),
    (swaylab.section, dict(progress=3), TypeError, "progress"),
    (swaylab.section, dict(gravity=9.81), TypeError, "gravity"),
    (swaylab.sweep, dict(SWEEP, vary="gravity"), ValueError, "vary: 'gravity'"),
    (swaylab.sweep, dict(start=1, stop=2, count=2), TypeError, "vary"),
    (swaylab.sweep, dict(SWEEP, count=0), ValueError, "count"),
    (swaylab.sweep, dict(SWEEP, count=2.0), TypeError, "count"),
    (swaylab.sweep, dict(SWEEP, start="one"), ValueError, "start:"),
    (swaylab.sweep, dict(SWEEP, stop="two"), ValueError, "stop:"),
    (swaylab.sweep, dict(SWEEP, stop="1E308", start="-1E308"), ValueError, "start, stop:"),
    (swaylab.sweep, dict(SWEEP, amplitude=1.2), ValueError, "amplitude is the parameter"),
    (swaylab.sweep, dict(SWEEP, quality="x"), ValueError, "quality: 'x'"),
    (swaylab.sweep, dict(SWEEP, frm=1), TypeError, "frm"),
]


@pytest.mark.parametrize("function, keywords, error, words", CASES)
def test_bad_argument_is_named(function, keywords, error, words):
    with pytest.raises(error) as raised:
        function(**keywords)
    assert words in str(raised.value)


def test_positional_arguments_are_refused():
    with pytest.raises(TypeError):
        swaylab.section(1.0)
