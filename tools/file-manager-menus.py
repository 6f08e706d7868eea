#!/usr/bin/env python3
"""Writes the file managers' "Convert to" menus into OUTDIR, from the engines' table as the program
prints it (`vellumin types --json`, as the catalog template reads it): a Dolphin service menu per output
type (kio/servicemenus), a Nemo action per output type (nemo/actions) and a Nautilus extension
(nautilus-python/extensions). An output type is offered for a selection only when every selected file's
MIME type is that of a type some engine converts to it, on this device or through the server.

Usage: file-manager-menus.py OUTDIR PATH/TO/vellumin
"""
import importlib.util
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
spec = importlib.util.spec_from_file_location("catalog", ROOT / "tools/remote-config-template.py")
catalog = importlib.util.module_from_spec(spec)
spec.loader.exec_module(catalog)

EXEC = "vellumin convert --from-menu --to {type} -- %F"


def offered(types, pairs):
    """Each output type with its name and the MIME types of every type converted to it. A song may be
    put in a video's container, but a menu offers it what people turn songs into: sound."""
    mimes = {t["type"]: t["mimeTypes"] for t in types}
    family = {t["type"]: t["family"] for t in types}
    result = []
    for target, name in catalog.outputs(types):
        patterns = sorted({m for source, output in pairs if output == target
                           and not (family[source] == "audio" and family[target] != "audio")
                           for m in mimes.get(source, [])})
        if patterns:
            result.append((target, name, patterns))
    return result


def desktop_mimes(patterns):
    return ";".join(patterns) + ";"


def localized(key, texts, english, argument=None):
    """A desktop entry's key in English and in every language the program speaks: "Name=...",
    "Name[de]=..."."""
    lines = []
    for language, table in sorted(texts.items(), key=lambda item: item[0] != "en"):
        text = table[english].replace("%1", argument) if argument is not None else table[english]
        lines.append(f"{key}={text}" if language == "en" else f"{key}[{language}]={text}")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    (out / "kio/servicemenus").mkdir(parents=True, exist_ok=True)
    (out / "nemo/actions").mkdir(parents=True, exist_ok=True)
    (out / "nautilus-python/extensions").mkdir(parents=True, exist_ok=True)
    table = catalog.load_json(sys.argv[2])
    texts = table["menuTexts"]
    types = offered(*catalog.load_table(sys.argv[2]))
    every = sorted({p for _, _, patterns in types for p in patterns})
    for target, name, patterns in types:
        (out / f"kio/servicemenus/vellumin-convert-{target}.desktop").write_text(
            "[Desktop Entry]\nType=Service\n" + localized("Name", texts, "Convert to %1", name) +
            f"X-KDE-ServiceTypes=KonqPopupMenu/Plugin\nMimeType={desktop_mimes(patterns)}\nActions=convert;\n" +
            localized("X-KDE-Submenu", texts, "Convert to") + "X-KDE-Priority=TopLevel\n\n"
            f"[Desktop Action convert]\nName={name}\nIcon=vellumin\nExec={EXEC.format(type=target)}\n")
        (out / f"nemo/actions/vellumin-convert-{target}.nemo_action").write_text(
            "[Nemo Action]\n" + localized("Name", texts, "Convert to %1", name) +
            localized("Comment", texts, "Converts the selected files to %1 with Vellumin", target.upper()) +
            f"Exec={EXEC.format(type=target)}\nIcon-Name=vellumin\nSelection=NotNone\n"
            f"Mimetypes={desktop_mimes(patterns)}\nDependencies=vellumin;\n")
    (out / "kio/servicemenus/vellumin-open.desktop").write_text(
        "[Desktop Entry]\nType=Service\n" + localized("Name", texts, "Open in Vellumin") +
        f"X-KDE-ServiceTypes=KonqPopupMenu/Plugin\nMimeType={desktop_mimes(every)}\nActions=open;\n\n"
        "[Desktop Action open]\n" + localized("Name", texts, "Open in Vellumin") + "Icon=vellumin\nExec=vellumin %F\n")
    (out / "nemo/actions/vellumin-open.nemo_action").write_text(
        "[Nemo Action]\n" + localized("Name", texts, "Open in Vellumin") +
        localized("Comment", texts, "Hands the selected files to Vellumin") + "Exec=vellumin %F\n"
        f"Icon-Name=vellumin\nSelection=NotNone\nMimetypes={desktop_mimes(every)}\n"
        "Dependencies=vellumin;\n")
    rows = ",\n    ".join(f"({t!r}, {n!r}, {p!r})" for t, n, p in types)
    (out / "nautilus-python/extensions/vellumin_menu.py").write_text(
        NAUTILUS.replace("@TYPES@", rows).replace("@EVERY@", repr(every))
        .replace("@TEXTS@", json.dumps(texts, ensure_ascii=False, indent=1, sort_keys=True)))
    print(f"{len(types)} output types in the menus, in {len(texts)} languages")


NAUTILUS = '''# "Convert to" in Nautilus: the output types every selected file can be converted to, and "Open in
# Vellumin". Written by tools/file-manager-menus.py from the engines' table.
import os
import subprocess

from gi.repository import GObject, Nautilus

# Output type, its name, and the MIME types converted to it.
TYPES = [
    @TYPES@,
]
EVERY = @EVERY@
# The menu's words in each language the program speaks.
TEXTS = @TEXTS@


def _text(english):
    """The text in the reader's language, as the program picks it: the first of LANGUAGE, then the
    locale, whole ("pt_BR") or by its language alone ("de")."""
    wanted = os.environ.get("LANGUAGE", "").split(":") + [os.environ.get(name, "") for name in
                                                          ("LC_ALL", "LC_MESSAGES", "LANG")]
    for entry in wanted:
        name = entry.split(".")[0].split("@")[0]
        for candidate in (name, name.split("_")[0]):
            if candidate in TEXTS:
                return TEXTS[candidate][english]
    return english


def _accepts(patterns, mime):
    return mime in patterns


class VelluminMenu(GObject.GObject, Nautilus.MenuProvider):
    def get_file_items(self, *args):
        files = args[-1]  # (window, files) before Nautilus 43, (files) since
        if not files or any(f.is_directory() or f.get_uri_scheme() != "file" for f in files):
            return []
        mimes = [f.get_mime_type() for f in files]
        paths = [f.get_location().get_path() for f in files]
        items = []
        offered = [(t, n) for t, n, patterns in TYPES if all(_accepts(patterns, m) for m in mimes)]
        if offered:
            top = Nautilus.MenuItem(name="Vellumin::Convert", label=_text("Convert to"))
            submenu = Nautilus.Menu()
            top.set_submenu(submenu)
            for target, name in offered:
                item = Nautilus.MenuItem(name="Vellumin::Convert::" + target, label=name)
                item.connect("activate", self._convert, target, paths)
                submenu.append_item(item)
            items.append(top)
        if all(_accepts(EVERY, m) for m in mimes):
            item = Nautilus.MenuItem(name="Vellumin::Open", label=_text("Open in Vellumin"))
            item.connect("activate", self._open, paths)
            items.append(item)
        return items

    def _convert(self, item, target, paths):
        subprocess.Popen(["vellumin", "convert", "--from-menu", "--to", target, "--"] + paths)

    def _open(self, item, paths):
        subprocess.Popen(["vellumin"] + paths)
'''

if __name__ == "__main__":
    main()
