"""The engine runs without the GIL, reports progress on the calling thread, and stops at Ctrl+C."""
import os
import signal
import subprocess
import sys
import threading

import pytest

import swaylab


def test_other_thread_runs_during_a_sweep():
    counter = [0]
    done = threading.Event()

    def count():
        while not done.is_set():
            counter[0] += 1

    seen = []
    callers = set()

    def progress(now, total):
        seen.append(counter[0])
        callers.add(threading.get_ident())
        assert 0 <= now <= total

    other = threading.Thread(target=count)
    other.start()
    try:
        swaylab.sweep(vary="amplitude", start=1.1, stop=1.2, count=2, steps=8000000,
                      threads=1, progress=progress)
    finally:
        done.set()
        other.join()
    assert callers == {threading.get_ident()}
    # Between the progress calls the GIL was free: the counting thread went on.
    assert len(seen) >= 2 and seen[-1] > seen[0]


def test_progress_reaches_the_total_and_its_exception_stops_the_run():
    calls = []
    swaylab.section(steps=200000, progress=lambda done, total: calls.append((done, total)))
    assert calls[-1] == (100, 100)

    def fail(done, total):
        raise RuntimeError("enough")

    with pytest.raises(RuntimeError, match="enough"):
        swaylab.section(steps=50000000, progress=fail)


CHILD = r"""
import sys, swaylab
call = sys.argv[1]
def progress(done, total):
    print("running", flush=True)
try:
    if call == "sweep":
        swaylab.sweep(vary="amplitude", start=1, stop=1.5, count=4, steps=200000000,
                      threads=2, progress=progress)
    else:
        swaylab.section(steps=2000000000, progress=progress, engine=call)
except KeyboardInterrupt:
    print("interrupted", flush=True)
"""


@pytest.mark.parametrize("call", ["map", "ode", "sweep"])
def test_ctrl_c_stops_the_run(call):
    child = subprocess.Popen([sys.executable, "-c", CHILD, call], stdout=subprocess.PIPE,
                             text=True, env=os.environ)
    try:
        assert child.stdout.readline() == "running\n"
        child.send_signal(signal.SIGINT)
        rest, _ = child.communicate(timeout=120)
    finally:
        child.kill()
    assert "interrupted" in rest
    assert child.returncode == 0
