#!/usr/bin/env python3
"""Validates the LV2 bundle against the LV2 schema files with sord_validate.

Usage: check_lv2_validation.py SORD_VALIDATE SCHEMA_DIR BUNDLE

Errors that the schema files raise on their own are taken out first. Of the rest,
only those the framework's generated description is known to raise are accepted (choice
parameters marked lv2:enumeration, and two UI entries under the wrong predicate); any other
error fails the check and is printed.
"""
import glob
import os
import re
import subprocess
import sys

# (message, predicate, object) of the framework's known errors; the subject may vary.
KNOWN = {
    ("Subject not in domain <http://lv2plug.in/ns/lv2core#Port>",
     "http://lv2plug.in/ns/lv2core#portProperty", "http://lv2plug.in/ns/lv2core#enumeration"),
    ("Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData>",
     "http://lv2plug.in/ns/lv2core#extensionData", "http://lv2plug.in/ns/extensions/ui#noUserResize"),
    ("Object not in range <http://lv2plug.in/ns/lv2core#Feature>",
     "http://lv2plug.in/ns/lv2core#optionalFeature", "http://lv2plug.in/ns/ext/options#interface"),
}


def errors(validator, files):
    run = subprocess.run([validator, *files], capture_output=True, text=True)
    text = run.stdout + run.stderr
    records = []
    for block in re.split(r"\n(?=error: )", text):
        if not block.startswith("error: "):
            continue
        lines = [line.strip() for line in block.splitlines() if line.strip()]
        records.append(tuple(lines[:4]))
    return records


def main():
    validator, schema_dir, bundle = sys.argv[1:4]
    schema = sorted(glob.glob(os.path.join(schema_dir, "*.lv2", "*.ttl")))
    ours = sorted(glob.glob(os.path.join(bundle, "*.ttl")))
    if not schema or not ours:
        sys.exit(f"no schema files in {schema_dir} or no description in {bundle}")
    baseline = set(errors(validator, schema))
    found = [r for r in errors(validator, schema + ours) if r not in baseline]
    unexpected = [r for r in found if len(r) < 4 or (r[0][len("error: "):], r[2], r[3]) not in KNOWN]
    print(f"{len(found)} errors beyond the schema files' own, {len(unexpected)} unexpected")
    for record in unexpected:
        print("\n  ".join(record))
    sys.exit(1 if unexpected else 0)


if __name__ == "__main__":
    main()
