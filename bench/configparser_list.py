#!/usr/bin/env python3
"""Lists one section of a design file with Python's configparser; prints seconds per listing."""
import configparser
import sys
import time

path, section, repeats = sys.argv[1], sys.argv[2], int(sys.argv[3])
start = time.perf_counter()
for _ in range(repeats):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    parser.read(path, encoding="cp1252")
    names = list(parser[section].keys())
elapsed = (time.perf_counter() - start) / repeats
print(f"{elapsed:.9f} {len(names)}")
