#!/usr/bin/env python3
"""Serves the page with the stand-in module (typoran-core.mjs here) that runs
the native kvfont: for developing the page before the WebAssembly module
exists. Usage: stub_server.py KVFONT [--port N]. Never shipped."""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "web"))
import serve  # noqa: E402

KVFONT = None


def run(request, root):
    def local(word):
        return root + word if word.startswith(("/fonts/", "/base/", "/overrides", "/out")) else word

    if request["op"] == "faces":
        scan = subprocess.run(["fc-scan", "--format", "%{index}\t%{family[0]}\t%{style[0]}\t%{weight}\n", local(request["path"])],
                              capture_output=True, text=True)
        faces = [{"index": int(i), "family": f, "style": s, "weight": 400, "bitmapOnly": False, "hangul": 11172, "letters": 62}
                 for i, f, s, _ in (line.split("\t") for line in scan.stdout.splitlines())]
        return {"json": json.dumps(faces)} if faces else {"err": "not a font file"}
    args = [local(a) for a in request["args"]]
    if request["op"] == "count":
        done = subprocess.run([KVFONT, "make", *args], capture_output=True, text=True)
        return {"count": 100 if done.returncode == 0 else -1, "err": done.stderr}
    done = subprocess.run([KVFONT, *args], capture_output=True, text=True, env={**os.environ, "TYPORAN_FONT_DIRS": root + "/fonts/installed"})
    files = {}
    for name in os.listdir(os.path.join(root, "out")):
        with open(os.path.join(root, "out", name), "rb") as f:
            files["/out/" + name] = base64.b64encode(f.read()).decode()
    return {"status": done.returncode, "out": done.stdout.replace(root, ""), "err": done.stderr.replace(root, ""), "files": files}


class StubHandler(serve.StaticHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"]))
        size = int.from_bytes(body[:4], "little")
        request = json.loads(body[4:4 + size])
        root = tempfile.mkdtemp(prefix="typoran-stub-")
        try:
            offset = 4 + size
            for d in ("fonts/installed", "fonts/user", "base", "overrides", "out"):
                os.makedirs(os.path.join(root, d))
            for path, length in request["files"]:
                if not path.startswith("/out/"):
                    with open(root + path, "wb") as f:
                        f.write(body[offset:offset + length])
                offset += length
            answer = json.dumps(run(request, root)).encode()
        finally:
            shutil.rmtree(root)
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)


if __name__ == "__main__":
    KVFONT = os.path.abspath(sys.argv[1])
    site = tempfile.mkdtemp(prefix="typoran-stub-site-")
    shutil.copytree(os.path.join(ROOT, "web", "page"), site, dirs_exist_ok=True)
    shutil.copy(os.path.join(HERE, "typoran-core.mjs"), site)
    sys.exit(serve.main([site, *sys.argv[2:]], StubHandler))
