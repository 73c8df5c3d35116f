#!/usr/bin/env python3
"""Fails when an include in src/ points up or sideways: every folder may include only itself and
the folders below it (shell above editor and protractor, above training, which reads the diamond
system, above diamond, above geometry, above store, above base).

Usage: check_includes.py SRC_FOLDER
"""
import os
import re
import sys

LEVELS = {"base": 0, "store": 1, "geometry": 2, "diamond": 3, "training": 3.5, "editor": 4, "protractor": 4, "shell": 5}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')


def main(src):
    wrong = []
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in LEVELS:
            wrong.append("%s: a folder the layout does not know" % folder)
            continue
        for root, _, files in os.walk(path):
            for name in sorted(files):
                file = os.path.join(root, name)
                with open(file, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if target != folder and LEVELS.get(target, 99) >= LEVELS[folder]:
                            wrong.append("%s:%d includes %s/ from %s/" % (os.path.relpath(file, src), number,
                                                                          target, folder))
    for w in wrong:
        print(w)
    if not wrong:
        print("every include points down")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
