#!/usr/bin/env python3
"""Checks the texts' tables against the code.

usage: check-translations.py LUPDATE TABLES_DIR -- LUPDATE_OPTIONS...

Every key lupdate finds in the code must be in the English source table; every key of the English
table must have a finished entry in each shipped language, keeping the placeholders the program fills
in; every text with a count has its English plural forms.
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(?:L?n|\d|@)")


def messages(path):
    """(context, source) -> (numerus, [forms] or None when unfinished or gone)."""
    table = {}
    for context in ET.parse(path).getroot().findall("context"):
        name = context.findtext("name")
        for message in context.findall("message"):
            translation = message.find("translation")
            state = translation.get("type") if translation is not None else "unfinished"
            if state in ("vanished", "obsolete"):
                continue
            numerus = message.get("numerus") == "yes"
            if numerus:
                forms = [form.text or "" for form in translation.findall("numerusform")]
            else:
                forms = [translation.text or ""]
            finished = state is None and forms and all(form.strip() for form in forms)
            table[(name, message.findtext("source"))] = (numerus, forms if finished else None)
    return table


def placeholders(text):
    return sorted(p for p in PLACEHOLDER.findall(text) if p not in ("%n", "%Ln"))


def main():
    lupdate, tables = sys.argv[1], sys.argv[2]
    options = sys.argv[sys.argv.index("--") + 1:]
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        fresh = os.path.join(scratch, "keys.ts")
        subprocess.run([lupdate, *options, "-ts", fresh], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        in_code = messages(fresh)
    english_path = os.path.join(tables, "vellumin_en.ts")
    english = messages(english_path)
    for key, (numerus, _) in sorted(in_code.items()):
        if key not in english:
            problems.append(f"en: missing {key[0]} \"{key[1]}\" (run the update_translations target)")
        elif english[key][0] != numerus:
            problems.append(f"en: \"{key[1]}\" has a count in the code but not in the table, or the reverse")
    for key, (numerus, forms) in english.items():
        if numerus and forms is None:
            problems.append(f"en: \"{key[1]}\" lacks its English plural forms")
    languages = sorted(f[len("vellumin_"):-len(".ts")] for f in os.listdir(tables)
                       if f.startswith("vellumin_") and f.endswith(".ts") and f != "vellumin_en.ts")
    if not languages:
        problems.append("no shipped language besides English")
    for language in languages:
        table = messages(os.path.join(tables, f"vellumin_{language}.ts"))
        for key, (numerus, _) in sorted(english.items()):
            entry = table.get(key)
            if entry is None:
                problems.append(f"{language}: missing \"{key[1]}\"")
                continue
            if entry[1] is None:
                problems.append(f"{language}: unfinished \"{key[1]}\"")
                continue
            wanted = placeholders(key[1])
            for form in entry[1]:
                if placeholders(form) != wanted:
                    problems.append(f"{language}: \"{form}\" does not keep the placeholders of \"{key[1]}\"")
            if numerus and not any("%n" in form or "%Ln" in form for form in entry[1]):
                problems.append(f"{language}: \"{key[1]}\" never shows its count")
    for problem in problems:
        print(problem)
    print(f"{len(english)} keys; languages checked: {', '.join(languages)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
