#!/usr/bin/python3
# The manual pages render with man, list every option the programs' --help lists, and the bash
# completion loads and offers the output types after --to.
# Usage: check-manuals-and-completions.py MAN_DIR VELLUMIN VELLUMIN_SERVER COMPLETIONS_DIR
import os
import re
import subprocess
import sys
import tempfile

man_dir, vellumin, server, completions = sys.argv[1:5]
problems = []
home = tempfile.mkdtemp()
env = dict(os.environ, VELLUMIN_HOME=f"{home}/home", VELLUMIN_GROUP_HOME=f"{home}/group",
           VELLUMIN_CONFIG=f"{home}/vellumin.conf", VELLUMIN_SERVER_CONFIG=f"{home}/server.conf")
env.pop("QT_QPA_PLATFORM", None)


def options(text):
    return set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", text))


def rendered(page):
    run = subprocess.run(["man", "-l", os.path.join(man_dir, page)], capture_output=True, text=True,
                         env=dict(env, MANWIDTH="100", MAN_KEEP_FORMATTING="0"))
    if run.returncode != 0 or len(run.stdout) < 200:
        problems.append(f"{page} does not render: {run.stderr.strip()}")
    # Bold and underline come as overstrikes; hyphens may come out as Unicode minus or hyphen signs.
    text = re.sub(r".\x08", "", run.stdout)
    return text.replace("\u2010", "-").replace("\u2212", "-")


for page, program, args in [("vellumin.1", vellumin, ["convert", "--help"]),
                            ("vellumin-server.8", server, ["--help"]),
                            ("zerazoz.1", None, None)]:
    text = rendered(page)
    if program is None:
        continue
    helped = subprocess.run([program] + args, capture_output=True, text=True, env=env).stdout
    for option in sorted(options(helped) - options(text)):
        problems.append(f"{page} does not describe {option}, which {os.path.basename(program)} --help lists")

script = f"""
source {completions}/vellumin.bash
complete -p vellumin >/dev/null || exit 3
COMP_WORDS=(vellumin convert --to m); COMP_CWORD=3; _vellumin; echo "${{COMPREPLY[@]}}"
"""
bin_dir = os.path.dirname(vellumin)
offered = subprocess.run(["bash", "-c", script], capture_output=True, text=True,
                         env=dict(env, PATH=f"{bin_dir}:{env['PATH']}"))
if offered.returncode != 0 or "mp3" not in offered.stdout.split():
    problems.append(f"bash completion offers {offered.stdout.strip()!r} after --to m ({offered.stderr.strip()})")

for problem in problems:
    print(problem, file=sys.stderr)
print(f"{3 - sum('render' in p for p in problems)} of 3 pages render; completion after --to m: {offered.stdout.strip()}")
sys.exit(1 if problems else 0)
