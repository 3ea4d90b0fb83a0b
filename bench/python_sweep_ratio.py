#!/usr/bin/env python3
"""The module's sweep against swaylab-sweep's on the same work: the processor time of each (of
every thread, so that other work on a shared machine weighs little), alternated, best of several
rounds, and the ratio module / tool (the module may cost at most 2 % more).
    PYTHONPATH=BUILD/python python3 bench/python_sweep_ratio.py BUILD/tools/sweep/swaylab-sweep
"""
import resource
import subprocess
import sys
import time

import swaylab

WORK = dict(vary="amplitude", start="1.0", stop="1.5", count=16, steps=2000000,
            measures=True)
ROUNDS = 5


def tool_seconds(tool):
    command = [tool, "--vary", WORK["vary"], "--from", WORK["start"], "--to", WORK["stop"],
               "--count", str(WORK["count"]), "--steps", str(WORK["steps"]),
               "--measures", "/dev/null"]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def module_seconds():
    started = time.process_time()
    swaylab.sweep(**WORK)
    return time.process_time() - started


def main():
    tool = sys.argv[1]
    tools, modules = [], []
    for _ in range(ROUNDS):
        tools.append(tool_seconds(tool))
        modules.append(module_seconds())
    best_tool, best_module = min(tools), min(modules)
    print(f"sweep of {WORK['count']} amplitudes x {WORK['steps'] + 1} steps, with measures, "
          f"best of {ROUNDS}")
    print(f"  swaylab-sweep    {best_tool:.3f} s of processor time")
    print(f"  swaylab.sweep()  {best_module:.3f} s of processor time")
    print(f"  module / tool    {best_module / best_tool:.3f}")


if __name__ == "__main__":
    main()
