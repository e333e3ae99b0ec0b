#!/usr/bin/env python3
"""The kvfont commands of README.md and docs/*.md, run as they are written.

Usage: check_commands.py KVFONT SOURCE_DIR

Each Markdown file's commands run in the order they come, in a folder of the
file's own, through bash, with `kvfont` (and `build/cli/kvfont`) the kvfont
given and `~` a home folder of its own that holds a small music library
(`~/Music`) and a font file (`~/Downloads/MyFont.ttf`), in the C.UTF-8
locale. What counts as a command:

- in a ```sh block, every line that runs kvfont (a line ending in `\\` goes
  on on the next); it must end with status 0, or with the status that a
  comment `# status N` at its end names;
- in a ```console block, every line `$ COMMAND`; the lines after it, up to
  the next `$` line, are what it prints (standard output, then standard
  error): a line `…` stands for any number of lines, and `…` inside a line
  for any text. A command that prints a line starting `kvfont:` must end
  with status 2, any other with 0, or with its `# status N`.

Other blocks (```text) are shown, not run; lines of other programs are left
to the reader.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

KVFONT_LINE = re.compile(r"^(?:[A-Z_]+=\S+\s+)*(?:build/cli/)?kvfont(?:\s|$)")
STATUS_COMMENT = re.compile(r"#\s*status\s+(\d+)\b")
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


class Command:
    def __init__(self, source, line, text, status, shown):
        self.source, self.line, self.text, self.status, self.shown = source, line, text, status, shown


def blocks(path):
    """(info string, first line number, lines) of each fenced code block."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        opening = re.match(r"^```(\S*)\s*$", lines[i])
        if not opening:
            i += 1
            continue
        start, body = i + 1, []
        i += 1
        while i < len(lines) and not lines[i].startswith("```"):
            body.append(lines[i])
            i += 1
        yield opening.group(1), start + 1, body
        i += 1


def joined(lines, first):
    """The logical lines of a shell block: (line number, text), continuations joined."""
    logical, number, text = [], None, ""
    for offset, line in enumerate(lines):
        if number is None:
            number = first + offset
        if line.endswith("\\"):
            text += line[:-1]
            continue
        logical.append((number, text + line))
        number, text = None, ""
    if number is not None:
        logical.append((number, text))
    return logical


def commands(path, source):
    found = []
    for info, first, body in blocks(path):
        if info == "sh":
            for number, text in joined(body, first):
                if KVFONT_LINE.match(text.strip()):
                    status = STATUS_COMMENT.search(text)
                    found.append(Command(source, number, text.strip(), int(status.group(1)) if status else 0, None))
        elif info == "console":
            current = None
            for offset, line in enumerate(body):
                if line.startswith("$ "):
                    current = None
                    text = line[2:].strip()
                    if KVFONT_LINE.match(text):
                        status = STATUS_COMMENT.search(text)
                        current = Command(source, first + offset, text, int(status.group(1)) if status else None, [])
                        found.append(current)
                elif current is not None:
                    current.shown.append(line)
            for command in found:
                if command.shown is not None and command.status is None:
                    command.status = 2 if any(s.startswith("kvfont:") for s in command.shown) else 0
    return found


def shown_pattern(shown):
    """A pattern of the whole output from the lines a console block shows of it."""
    pattern = ""
    for line in shown:
        if line.strip() == "…":
            pattern += r"(?:[^\n]*\n)*?"
        else:
            pattern += re.escape(line).replace("…", r"[^\n]*?") + r"\n"
    return pattern


def as_the_system_names_fonts(output):
    """The output with each font file of the suite's folders (TYPORAN_FONT_DIRS, which hold links to
    the system's font files) named by the file its link leads to, as the pages show it."""
    for folder in filter(None, os.environ.get("TYPORAN_FONT_DIRS", "").split(":")):
        output = re.sub(re.escape(folder.rstrip("/")) + r"/[^\s\"'(),]+", lambda m: os.path.realpath(m.group(0)),
                        output)
    return output


def music_library(home):
    """A small library: folders, a playlist, lyrics and a text file, Korean and accented names."""
    music = os.path.join(home, "Music")
    os.makedirs(os.path.join(music, "가요"))
    os.makedirs(os.path.join(music, "Café"))
    files = {
        "list.m3u": "#EXTM3U\n#EXTINF:230,아이유 - 좋은 날\n가요/좋은 날.txt\n",
        "가요/좋은 날.lrc": "[ti:좋은 날]\n[ar:아이유]\n[00:01.00]어쩜 이렇게 하늘은 더 파란 건지\n",
        "가요/좋은 날.txt": "좋은 날\n",
        "Café/Sigur Rós.txt": "Hoppípolla 🎵\n",
    }
    for name, text in files.items():
        with open(os.path.join(music, name), "w", encoding="utf-8") as f:
            f.write(text)


def main():
    kvfont, source_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    pages = ["README.md"] + sorted(
        os.path.join("docs", name) for name in os.listdir(os.path.join(source_dir, "docs")) if name.endswith(".md"))
    failures, ran = [], 0
    with tempfile.TemporaryDirectory(prefix="typoran-doc-commands-") as scratch:
        bin_dir = os.path.join(scratch, "bin")
        os.makedirs(bin_dir)
        os.symlink(kvfont, os.path.join(bin_dir, "kvfont"))
        for page in pages:
            folder = os.path.join(scratch, page.replace("/", "_"))
            home, work = os.path.join(folder, "home"), os.path.join(folder, "work")
            os.makedirs(os.path.join(home, "Downloads"))
            os.makedirs(work)
            music_library(home)
            shutil.copyfile(FONT_FILE, os.path.join(home, "Downloads", "MyFont.ttf"))
            # The pages show what kvfont prints in English.
            environment = {name: value for name, value in os.environ.items()
                           if name not in ("LC_ALL", "LC_MESSAGES", "LANGUAGE")}
            environment.update(HOME=home, PATH=bin_dir + os.pathsep + os.environ["PATH"], LANG="C.UTF-8")
            for command in commands(os.path.join(source_dir, page), page):
                text = re.sub(r"^((?:[A-Z_]+=\S+\s+)*)build/cli/kvfont", r"\1kvfont", command.text)
                done = subprocess.run(["bash", "-c", text], cwd=work, env=environment, capture_output=True,
                                      timeout=900, stdin=subprocess.DEVNULL)
                ran += 1
                output = as_the_system_names_fonts((done.stdout + done.stderr).decode("utf-8", "replace"))
                where = f"{command.source}:{command.line}: {command.text}"
                if done.returncode != command.status:
                    failures.append(f"{where}\n  status {done.returncode}, not {command.status}\n"
                                    + "".join(f"  | {line}\n" for line in output.splitlines()[-8:]))
                elif command.shown is not None:
                    output = output if output.endswith("\n") or output == "" else output + "\n"
                    if not re.fullmatch(shown_pattern(command.shown), output):
                        failures.append(f"{where}\n  printed other than the page shows:\n"
                                        + "".join(f"  | {line}\n" for line in output.splitlines()[:40]))
    for failure in failures:
        print(failure)
    print(f"{ran} commands run from {len(pages)} pages, {len(failures)} not as written")
    return 1 if failures or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
