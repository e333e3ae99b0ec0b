#!/usr/bin/env python3
"""Holds every #include "..." of the program's folders to the one-way order.

Usage: check_includes.py SOURCE_ROOT

Each folder may include its own files and those of the folders its arrows
reach, directly or through other folders. Includes are written from the
project root, so an include that starts with no folder of the table (or
with "..") is refused too. tests/, bench/ and fuzz/ may include what they
test and are not checked. Prints one line per include against the order
and exits 1 when there is any.
"""

import os
import re
import sys

# Which folder may include which: the arrows of the order. A folder reaches
# what its arrows reach, and so on down.
MAY_INCLUDE = {
    "app": ["making", "preview", "resources", "platform/framework"],
    "cli": ["making"],
    "web": ["making", "cli"],
    "making": ["faces", "librarytext", "sheets"],
    "faces": ["generation", "codepoints"],
    "librarytext": ["generation", "codepoints"],
    "sheets": ["generation", "codepoints"],
    "codepoints": ["fontimage"],
    "generation": ["glyphs", "platform/gdi"],
    "glyphs": ["fontimage"],
    "fontimage": ["io"],
    "io": [],
    "preview": ["platform/framework"],
    "resources": ["platform/framework"],
    "platform/framework": ["platform/gdi"],
    "platform/gdi": ["platform/kernel"],
    "platform/kernel": [],
    # Programs that build or show project assets.
    "tools": ["fontimage"],
    # ShowTemplate fills the dialog's lists as the dialog starts them.
    "resources/tools": ["resources", "generation", "app"],
}

# Includes against the order that are known and on their way out: (file,
# include). One that is no longer there fails the check too, so that its
# line goes with it.
KNOWN_EXCEPTIONS = set()

NOT_CHECKED = ("tests", "bench", "fuzz")
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def reach(folder):
    """The folders `folder` may include, itself among them."""
    seen, todo = {folder}, [folder]
    while todo:
        for target in MAY_INCLUDE[todo.pop()]:
            if target not in seen:
                seen.add(target)
                todo.append(target)
    return seen


def folder_of(path):
    """The folder of the table that holds `path` (the longest that does), or None."""
    best = None
    for folder in MAY_INCLUDE:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def source_files(root):
    for directory, subdirectories, files in os.walk(root):
        relative = os.path.relpath(directory, root)
        # Build trees (they hold a CMakeCache.txt, or are the build*/ of the
        # root that .gitignore names, such as build-web/ with the sources of
        # the libraries it builds), hidden folders and the unchecked ones
        # are skipped.
        subdirectories[:] = sorted(
            name for name in subdirectories
            if not name.startswith(".")
            and not os.path.exists(os.path.join(directory, name, "CMakeCache.txt"))
            and not (relative == "." and (name == "build" or name.startswith("build-")))
            and not (relative == "." and name in NOT_CHECKED))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(relative, name))


def main():
    root = sys.argv[1]
    reaches = {folder: reach(folder) for folder in MAY_INCLUDE}
    violations = []
    exceptions_seen = set()
    for path in source_files(root):
        folder = folder_of(path)
        if folder is None:
            violations.append(f"{path}: its folder has no row in the table of {sys.argv[0]}")
            continue
        with open(os.path.join(root, path), encoding="utf-8") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                if (path, included) in KNOWN_EXCEPTIONS:
                    exceptions_seen.add((path, included))
                    continue
                target = folder_of(included)
                if included.split("/")[0] in NOT_CHECKED:
                    violations.append(f"{path}:{number}: {folder}/ may not include \"{included}\"")
                elif target is None or ".." in included.split("/"):
                    violations.append(f"{path}:{number}: \"{included}\" is not written from a folder of the project")
                elif target not in reaches[folder]:
                    violations.append(f"{path}:{number}: {folder}/ may not include \"{included}\"")
    for path, included in sorted(KNOWN_EXCEPTIONS - exceptions_seen):
        violations.append(f"{path} no longer includes \"{included}\": remove it from KNOWN_EXCEPTIONS")
    for violation in violations:
        print(violation)
    if violations:
        print(f"{len(violations)} include(s) against the one-way order (the table is in {sys.argv[0]})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
