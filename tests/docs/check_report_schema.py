#!/usr/bin/env python3
"""make's --report JSON against docs/report.schema.json.

Usage: check_report_schema.py KVFONT SCHEMA

Makes real reports with kvfont in a few configurations that between them
give every member of the report a value of each kind the schema allows (a
strike and none, a base and none, every list with entries), and validates
each against the schema. The schema must be strict for that to mean
anything: every object of it names its members, requires them all and
allows no other, so that a member the report has and the schema lacks
fails. And every kind a member may be must have been seen in some report,
so that a part of the schema no report reaches is not taken on trust.

The validator knows the few keywords the schema uses and refuses any other,
so that no constraint is ever skipped unread.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

ANNOTATIONS = {"$schema", "$id", "title", "description"}
CHECKED = {"type", "properties", "required", "additionalProperties", "items", "enum", "minimum", "maximum",
           "pattern", "$ref", "$defs"}
TYPE_NAMES = {dict: "object", list: "array", str: "string", bool: "boolean", type(None): "null"}


def type_name(value):
    if isinstance(value, bool):
        return "boolean"
    if isinstance(value, int):
        return "integer"
    if isinstance(value, float):
        return "number"
    return TYPE_NAMES[type(value)]


class Schema:
    def __init__(self, root):
        self.root = root
        self.seen_types = {}   # schema path: the kinds of value met there
        self.seen_values = {}  # schema path of an enum: the values met there
        self.problems = []

    def resolve(self, ref):
        if not ref.startswith("#/"):
            raise ValueError(f"only local references are read, not {ref}")
        node = self.root
        for part in ref[2:].split("/"):
            node = node[part]
        return node, ref[1:]

    def validate(self, value, node, path, where):
        unknown = set(node) - ANNOTATIONS - CHECKED
        if unknown:
            self.problems.append(f"{path}: the schema uses {sorted(unknown)}, which this check does not read")
        if "$ref" in node:
            target, target_path = self.resolve(node["$ref"])
            self.validate(value, target, target_path, where)
        kind = type_name(value)
        self.seen_types.setdefault(path, set()).add(kind)
        if "type" in node:
            allowed = node["type"] if isinstance(node["type"], list) else [node["type"]]
            if kind not in allowed and not (kind == "integer" and "number" in allowed):
                self.problems.append(f"{where}: {kind} {json.dumps(value)[:60]}, the schema allows {allowed}")
                return
        if "enum" in node:
            self.seen_values.setdefault(path, set()).add(json.dumps(value))
            if value not in node["enum"]:
                self.problems.append(f"{where}: {json.dumps(value)} is none of {node['enum']}")
        if kind in ("integer", "number"):
            if "minimum" in node and value < node["minimum"]:
                self.problems.append(f"{where}: {value} is below {node['minimum']}")
            if "maximum" in node and value > node["maximum"]:
                self.problems.append(f"{where}: {value} is above {node['maximum']}")
        if kind == "string" and "pattern" in node and not re.search(node["pattern"], value):
            self.problems.append(f"{where}: {value!r} does not match {node['pattern']}")
        if kind == "object":
            properties = node.get("properties", {})
            for name in node.get("required", []):
                if name not in value:
                    self.problems.append(f"{where}: no member {name}")
            for name, member in value.items():
                if name in properties:
                    self.validate(member, properties[name], f"{path}/properties/{name}", f"{where}.{name}")
                elif node.get("additionalProperties", True) is False:
                    self.problems.append(f"{where}: the member {name} is not in the schema")
        if kind == "array" and "items" in node:
            for i, item in enumerate(value):
                self.validate(item, node["items"], f"{path}/items", f"{where}[{i}]")


def subschemas(node, path):
    """Every schema under `node`, with its path, `node` first."""
    yield node, path
    for name, member in node.get("properties", {}).items():
        yield from subschemas(member, f"{path}/properties/{name}")
    if "items" in node:
        yield from subschemas(node["items"], f"{path}/items")
    for name, member in node.get("$defs", {}).items():
        yield from subschemas(member, f"{path}/$defs/{name}")


def strictness_problems(root):
    problems = []
    if root.get("type") != "object" or not root.get("properties"):
        problems.append("the schema's top is no object with its members named")
    for node, path in subschemas(root, ""):
        types = node.get("type", [])
        types = types if isinstance(types, list) else [types]
        if "object" in types and "properties" not in node:
            problems.append(f"{path or '/'}: an object whose members are not named")
        if "properties" in node:
            if node.get("additionalProperties") is not False:
                problems.append(f"{path or '/'}: other members are allowed (additionalProperties is not false)")
            if sorted(node.get("required", [])) != sorted(node["properties"]):
                problems.append(f"{path or '/'}: not every member is required")
    return problems


def coverage_problems(schema):
    problems = []
    for node, path in subschemas(schema.root, ""):
        seen = schema.seen_types.get(path)
        if seen is None:
            problems.append(f"{path}: no report reached it")
            continue
        declared = node.get("type")
        if declared is not None:
            for kind in declared if isinstance(declared, list) else [declared]:
                if kind not in seen and not (kind == "number" and "integer" in seen):
                    problems.append(f"{path}: no report had a value of type {kind} there")
        if "enum" in node:
            for value in node["enum"]:
                if json.dumps(value) not in schema.seen_values.get(path, set()):
                    problems.append(f"{path}: no report had {json.dumps(value)} there")
    return problems


def main():
    kvfont, schema_path = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as f:
        root = json.load(f)
    problems = strictness_problems(root)

    with tempfile.TemporaryDirectory(prefix="typoran-report-schema-") as scratch:
        def kvfont_run(*args):
            done = subprocess.run([kvfont, *args], cwd=scratch, capture_output=True, text=True, timeout=600,
                                  stdin=subprocess.DEVNULL)
            if done.returncode != 0:
                sys.exit(f"kvfont {' '.join(args)}: status {done.returncode}\n{done.stderr}")

        kvfont_run("show", "--base", "--range", "U+0041", "--export", "overrides")
        configurations = {
            # kvfont's defaults, and the dialog's choices.
            "default.json": ["--face", "NanumGothic"],
            "dialog.json": ["--face", "NanumGothic", "--as-dialog", "-o", "dialog.FNT"],
            # A bitmap font: its strike, its own weight, the syllables it lacks kept from the start.
            "bitmap.json": ["--font-file", "/usr/share/fonts/X11/75dpi/gulim24.pcf.gz", "--hangul", "--missing",
                            "base", "--widths", "keep", "--hinting", "none", "-o", "bitmap.FNT"],
            # Everything beyond the dialog at once: a starting file, ranges with code points no face
            # draws and some no face has, fallback faces, a pixel size, fixed widths, shifts, overrides.
            "beyond.json": ["--face", "NanumSquare", "--hangul", "--ascii", "--range", "U+3040-U+309F", "--range",
                            "U+0E01-U+0E03", "--missing", "fallback", "--fallback-face", "NanumMyeongjo",
                            "--pixel-size", "22", "--widths", "fixed", "--digits-equal", "--range-shift",
                            "U+AC00-U+AC0F:1,-1", "--hinting", "light", "--threshold", "128", "--base",
                            "KVFONT(NanumGothic).FNT", "--override", "overrides", "-o", "beyond.FNT"],
            # A name no family has, in the desktop's substitute; legible glyphs.
            "substitute.json": ["--face", "No Such Family Anywhere", "--allow-substitute", "--ascii", "--hinting",
                                "auto", "--legible", "-o", "substitute.FNT"],
        }
        schema = Schema(root)
        for report, args in configurations.items():
            kvfont_run("make", *args, "--report", report)
            with open(os.path.join(scratch, report), encoding="utf-8") as f:
                schema.validate(json.load(f), root, "", report)
        problems += schema.problems
        problems += coverage_problems(schema)

    for problem in dict.fromkeys(problems):  # each once, in order
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
