#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times shell commands in turns, one run of each per round, so that a machine that slows down
or speeds up during the benchmark moves them all alike; writes each one's mean, spread and median
in seconds as CSV, in hyperfine's first columns.
Usage: in_turns.py --runs N --prepare CMD --csv FILE NAME COMMAND [NAME COMMAND ...]"""
import argparse
import statistics
import subprocess
import time

parser = argparse.ArgumentParser()
parser.add_argument("--runs", type=int, default=20)
parser.add_argument("--warmup", type=int, default=2)
parser.add_argument("--prepare", default="true")
parser.add_argument("--csv", required=True)
parser.add_argument("commands", nargs="+", metavar="NAME COMMAND")
arguments = parser.parse_args()

if len(arguments.commands) % 2 != 0:
    parser.error("each command needs a name before it")
commands = dict(zip(arguments.commands[::2], arguments.commands[1::2]))
times = {name: [] for name in commands}
for round_ in range(arguments.warmup + arguments.runs):
    for name, command in commands.items():
        subprocess.run(arguments.prepare, shell=True, check=True)
        start = time.perf_counter()
        subprocess.run(command, shell=True, check=True)
        if round_ >= arguments.warmup:
            times[name].append(time.perf_counter() - start)

with open(arguments.csv, "w") as out:
    out.write("command,mean,stddev,median\n")
    for name, runs in times.items():
        out.write(f"{name},{statistics.mean(runs)},{statistics.stdev(runs)},"
                  f"{statistics.median(runs)}\n")
