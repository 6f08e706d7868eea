#!/usr/bin/env python3
"""Writes resources/remote-config.json: the output catalog this installation can produce and the
pairs of types that no engine can convert (so the validator refuses them before any upload), from the
engines' own table as the program prints it (`vellumin types --json`).

Run it again after the table changes: python3 tools/remote-config-template.py PATH/TO/vellumin
With --check it writes nothing and fails when the file is not what it would write.
"""
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def load_json(program):
    """What a built vellumin prints of its engines' table."""
    return json.loads(subprocess.run([program, "types", "--json"], check=True, capture_output=True, text=True).stdout)


def load_table(program):
    """The type table of a built vellumin: its types and the pairs some engine converts."""
    table = load_json(program)
    pairs = {(pair["input"], pair["output"]) for pair in table["pairs"]}
    return table["types"], pairs


def outputs(types):
    """The offered output types and their names, in the table's order."""
    return [(t["type"], t["name"]) for t in types if "name" in t]


def main():
    programs = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(programs) != 1:
        sys.exit(__doc__)
    types, pairs = load_table(programs[0])
    offered = outputs(types)
    inputs = [entry["type"] for entry in json.loads((ROOT / "resources/InputType.json").read_text())]
    refused = []
    for source in inputs:
        blocked = [target for target, _ in offered if (source, target) not in pairs]
        if len(blocked) == len(offered):
            refused.append({"input": source, "output": "all"})
        else:
            refused.extend({"input": source, "output": target} for target in blocked)
    entries = {
        "output_types": json.dumps([{"type": t, "name": n} for t, n in offered], separators=(",", ":")),
        "unconvertable_types": json.dumps(refused, separators=(",", ":")),
    }
    text = json.dumps({"entries": entries}, indent=1) + "\n"
    target = ROOT / "resources/remote-config.json"
    if "--check" in sys.argv[1:]:
        if target.read_text() != text:
            sys.exit(f"{target} is not what the engines' table gives: run python3 tools/remote-config-template.py "
                     "PATH/TO/vellumin")
        print(f"{target.name} is current: {len(offered)} output types, {len(refused)} refused pairs")
        return
    target.write_text(text)
    print(f"{len(offered)} output types, {len(refused)} refused pairs")


if __name__ == "__main__":
    main()
