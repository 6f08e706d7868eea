#!/usr/bin/python3
# The file managers' menus: the Dolphin service menus parse as desktop entries, the Nemo actions carry
# their keys, the Nautilus extension (under a stand-in for the file manager's module) offers the types
# every selected file takes and runs the command, and a menu's command, run as the file manager runs
# it on a private session bus, converts three files beside them and ends with one notification; Cancel
# pressed in that notification stops the batch.
# Usage: check-menus.py MENUS_DIR VELLUMIN
import configparser
import glob
import json
import os
import pathlib
import shlex
import subprocess
import sys
import tempfile
import time
import types

menus, vellumin = sys.argv[1], sys.argv[2]
here = pathlib.Path(__file__).resolve().parent
problems = []

# Dolphin: desktop entries of the "Service" kind, which the validator knows only for applications.
service_only = ('but the type is "Service" while this key is only valid for type "Application"')
for entry in sorted(glob.glob(f"{menus}/kio/servicemenus/*.desktop")):
    run = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    errors = [line for line in (run.stdout + run.stderr).splitlines() if line.strip() and service_only not in line]
    problems += [f"{os.path.basename(entry)}: {line}" for line in errors]

# Nemo: every action has what Nemo needs to show and run it.
actions = {}
for action in sorted(glob.glob(f"{menus}/nemo/actions/*.nemo_action")):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(action)
    keys = parser["Nemo Action"] if parser.has_section("Nemo Action") else {}
    for key in ("Name", "Exec", "Selection", "Mimetypes"):
        if key not in keys:
            problems.append(f"{os.path.basename(action)} has no {key}")
    actions[os.path.basename(action)] = dict(keys)

# Nautilus: the extension under a stand-in module.
started = []


class Item:
    def __init__(self, name, label):
        self.name, self.label, self.submenu, self.handler = name, label, None, None

    def set_submenu(self, menu):
        self.submenu = menu

    def connect(self, signal, handler, *args):
        self.handler = lambda: handler(self, *args)


class Menu:
    def __init__(self):
        self.items = []

    def append_item(self, item):
        self.items.append(item)


class GObjectBase:
    pass


class MenuProvider:
    pass


nautilus = types.SimpleNamespace(MenuProvider=MenuProvider, MenuItem=lambda name, label: Item(name, label), Menu=Menu)
gobject = types.SimpleNamespace(GObject=GObjectBase)
sys.modules["gi"] = types.ModuleType("gi")
sys.modules["gi.repository"] = types.SimpleNamespace(GObject=gobject, Nautilus=nautilus)
sys.path.insert(0, f"{menus}/nautilus-python/extensions")
import vellumin_menu  # noqa: E402
# What the extension starts is recorded, not run.
vellumin_menu.subprocess = types.SimpleNamespace(Popen=lambda args, *rest, **named: started.append(args))


class File:
    def __init__(self, path, mime, folder=False):
        self.path, self.mime, self.folder = path, mime, folder

    def is_directory(self):
        return self.folder

    def get_uri_scheme(self):
        return "file"

    def get_mime_type(self):
        return self.mime

    def get_location(self):
        return types.SimpleNamespace(get_path=lambda: self.path)


provider = vellumin_menu.VelluminMenu()
# The extension speaks the reader's language; these cases read English whatever the caller's is.
os.environ["LANGUAGE"] = "en"


def offered(files):
    items = provider.get_file_items(files)
    converts = [i for i in items if i.name == "Vellumin::Convert"]
    return ([i.name.split("::")[-1] for i in converts[0].submenu.items] if converts else [],
            [i.label for i in items if i.name != "Vellumin::Convert"], converts)


cases = [
    ([File("/a/song.wav", "audio/x-wav"), File("/a/clip.mp4", "video/mp4")],
     ["mp3", "m4a", "aac", "flac", "oga", "ogg", "wav", "wma", "aiff", "ac3"]),
    ([File("/a/photo.png", "image/png"), File("/a/report.pdf", "application/pdf")], ["png", "jpg"]),
    ([File("/a/photo.png", "image/png"), File("/a/letter.doc", "application/msword")], ["pdf"]),
    ([File("/a/song.wav", "audio/x-wav"), File("/a/report.pdf", "application/pdf")], []),
    # No engine takes Opus, so an audio type alone does not earn it a menu.
    ([File("/a/voice.opus", "audio/x-opus+ogg")], []),
    ([File("/a/sheet.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")], ["pdf"]),
]
for files, expected in cases:
    got, others, _ = offered(files)
    if got != expected:
        problems.append(f"Nautilus offers {got} for {[f.mime for f in files]}, not {expected}")
    # The app opens what some engine converts.
    opens = [] if files[0].mime == "audio/x-opus+ogg" else ["Open in Vellumin"]
    if others != opens:
        problems.append(f"Nautilus shows {others} beside Convert to for {[f.mime for f in files]}")
if provider.get_file_items([File("/a/folder", "inode/directory", folder=True)]):
    problems.append("Nautilus offers items for a folder")
_, _, converts = offered(cases[0][0])
converts[0].submenu.items[0].handler()
if started != [["vellumin", "convert", "--from-menu", "--to", "mp3", "--", "/a/song.wav", "/a/clip.mp4"]]:
    problems.append(f"Nautilus ran {started}")

# The menus speak the languages the program speaks: desktop entries carry each, and the Nautilus
# extension picks the reader's.
for language, expected in (("de", "In MP3 Audio umwandeln"), ("ja", "MP3 Audio に変換")):
    for path, section in ((f"{menus}/kio/servicemenus/vellumin-convert-mp3.desktop", "Desktop Entry"),
                          (f"{menus}/nemo/actions/vellumin-convert-mp3.nemo_action", "Nemo Action")):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(path, encoding="utf-8")
        got = parser[section].get(f"Name[{language}]")
        if got != expected:
            problems.append(f"{os.path.basename(path)} names itself {got!r} in {language}, not {expected!r}")
for language, submenu, opener in (("de", "Umwandeln in", "In Vellumin öffnen"), ("ja", "変換", "Vellumin で開く")):
    os.environ["LANGUAGE"] = language
    _, others, converts = offered(cases[0][0])
    if converts[0].label != submenu or others != [opener]:
        problems.append(f"Nautilus in {language} shows {converts[0].label!r} and {others}")
os.environ["LANGUAGE"] = "en"

# A menu's command, as Nemo runs it, on three files: results beside them, one notification at the end.
work = tempfile.mkdtemp()
command = shlex.split(actions["vellumin-convert-mp3.nemo_action"]["Exec"])
command = [vellumin if word == "vellumin" else word for word in command]


def run_menu(name, seconds, answer=""):
    """Runs the menu's command on three tones of the given lengths in a fresh home of their own, with the
    stand-in notification server, which presses Cancel when answer is "cancel"."""
    folder = f"{work}/{name}"
    os.makedirs(folder)
    files = []
    for n, duration in enumerate(seconds):
        path = f"{folder}/take {n}.wav"
        subprocess.run(["ffmpeg", "-loglevel", "error", "-nostdin", "-f", "lavfi", "-i", f"sine=duration={duration}",
                        path], check=True)
        files.append(path)
    words = list(command)
    index = words.index("%F")
    words[index:index + 1] = files
    log = f"{folder}/notifications.jsonl"
    env = dict(os.environ, VELLUMIN_HOME=f"{folder}/home", VELLUMIN_GROUP_HOME=f"{folder}/group",
               VELLUMIN_CONFIG=f"{folder}/vellumin.conf", LANGUAGE="en")
    env.pop("QT_QPA_PLATFORM", None)
    # The notifications' English texts are checked, whatever the developer's language.
    env.pop("VELLUMIN_LANGUAGE", None)
    env.pop("VELLUMIN_PSEUDO_LANGUAGE", None)
    script = f"""/usr/bin/python3 {shlex.quote(str(here / 'fake-notifications.py'))} {shlex.quote(log)} {answer} &
server=$!
for i in $(seq 50); do gdbus introspect --session --dest org.freedesktop.Notifications \
    --object-path /org/freedesktop/Notifications >/dev/null 2>&1 && break; sleep 0.1; done
{' '.join(shlex.quote(word) for word in words)}
status=$?
kill $server
exit $status"""
    run = subprocess.run(["dbus-run-session", "--", "bash", "-c", script], capture_output=True, text=True, env=env,
                         timeout=240)
    notes = [json.loads(line) for line in open(log)] if os.path.exists(log) else []
    history = subprocess.run([vellumin, "history"], capture_output=True, text=True, env=env, timeout=60).stdout
    return run, notes, files, history.splitlines()


began = time.time()
run, notes, files, _ = run_menu("converted", [1, 2, 3])
if run.returncode != 0:
    problems.append(f"the menu command failed ({run.returncode}): {run.stderr.strip()[-500:]}")
for path in files:
    if not os.path.exists(path[:-len(".wav")] + ".mp3"):
        problems.append(f"{os.path.basename(path)[:-len('.wav')]}.mp3 is not beside its original")
if not notes or notes[-1]["summary"] != "3 files converted" or "open" not in notes[-1]["actions"]:
    problems.append(f"the last notification is {notes[-1] if notes else None}")
if notes and "cancel" not in notes[0]["actions"]:
    problems.append(f"the progress notification offers no Cancel: {notes[0]}")
if len({note["id"] for note in notes}) != 1:
    problems.append(f"the notifications replace one another: ids {[note['id'] for note in notes]}")

# Cancel pressed in the progress notification stops the batch as Ctrl-C would: long files, none converted,
# each recorded as cancelled, and the last notification says so.
cancelled_run, cancelled_notes, long_files, history = run_menu("cancelled", [600, 600, 600], "cancel")
if cancelled_run.returncode != 130:
    problems.append(f"Cancel in the notification ended the command with {cancelled_run.returncode}, not 130: "
                    f"{cancelled_run.stderr.strip()[-500:]}")
for path in long_files:
    if os.path.exists(path[:-len(".wav")] + ".mp3"):
        problems.append(f"{os.path.basename(path)} was converted after Cancel")
if len([line for line in history if line == "WAV to MP3: Cancelled"]) != 3:
    problems.append(f"the history after Cancel is {history}")
if not cancelled_notes or cancelled_notes[-1]["summary"] != "0 of 3 files converted":
    problems.append(f"the last notification after Cancel is {cancelled_notes[-1] if cancelled_notes else None}")

for problem in problems:
    print(problem, file=sys.stderr)
print(f"{len(glob.glob(f'{menus}/kio/servicemenus/*.desktop'))} service menus, {len(actions)} Nemo actions, "
      f"{len(cases)} Nautilus selections; the menu command took {time.time() - began:.1f} s "
      f"and sent {len(notes)} notifications")
sys.exit(1 if problems else 0)
