#!/usr/bin/env python3
"""The static server of the page (web/serve.py), over a site of its own on
127.0.0.1 at a free port: only the site's regular files are served, no folder
is listed, a malformed path gets 400 and an idle connection is closed. Every
wait has a deadline (the sockets' timeouts)."""
import contextlib
import http.client
import io
import os
import socket
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import serve  # noqa: E402

DEADLINE = 30  # seconds any one answer may take


class QuickHandler(serve.StaticHandler):
    quiet = True
    timeout = 0.5  # idle connections are closed after half a second here


class StaticServerTest(unittest.TestCase):
    def setUp(self):
        self.outside = tempfile.TemporaryDirectory()
        self.site = tempfile.TemporaryDirectory()
        site, outside = self.site.name, self.outside.name
        with open(os.path.join(outside, "secret"), "w") as f:
            f.write("secret outside the site\n")
        with open(os.path.join(site, "index.html"), "w") as f:
            f.write("<title>the page</title>\n")
        with open(os.path.join(site, "core.wasm"), "wb") as f:
            f.write(b"\0asm")
        os.mkdir(os.path.join(site, "folder"))
        with open(os.path.join(site, "folder", "inside.txt"), "w") as f:
            f.write("inside\n")
        os.symlink(os.path.join(outside, "secret"), os.path.join(site, "leak"))
        os.symlink("/etc/passwd", os.path.join(site, "passwd"))
        os.symlink(outside, os.path.join(site, "out"))
        os.symlink("folder/inside.txt", os.path.join(site, "alias.txt"))
        os.mkfifo(os.path.join(site, "pipe"))
        self.errors = io.StringIO()
        self.captured = contextlib.redirect_stderr(self.errors)
        self.captured.__enter__()
        self.server = serve.make_server(site, 0, QuickHandler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join(DEADLINE)
        self.captured.__exit__(None, None, None)
        self.site.cleanup()
        self.outside.cleanup()

    def get(self, path):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=DEADLINE)
        try:
            connection.request("GET", path)
            response = connection.getresponse()
            return response.status, response.read(), response.getheader("Content-Type")
        finally:
            connection.close()

    def raw(self, request_line):
        """The status line the server answers `request_line` with."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=DEADLINE) as connection:
            connection.sendall(request_line + b"\r\n\r\n")
            answer = b""
            while not answer.endswith(b"\n") and len(answer) < 4096:
                chunk = connection.recv(1)
                if not chunk:
                    break
                answer += chunk
            return answer

    def test_the_regular_files_of_the_site_are_served(self):
        cases = [
            ("/", 200, b"<title>the page</title>\n", "text/html; charset=utf-8"),
            ("/index.html", 200, b"<title>the page</title>\n", "text/html; charset=utf-8"),
            ("/core.wasm", 200, b"\0asm", "application/wasm"),
            ("/folder/inside.txt", 200, b"inside\n", None),
            ("/alias.txt", 200, b"inside\n", None),  # a symlink that stays inside
        ]
        for path, status, body, kind in cases:
            with self.subTest(path=path):
                got = self.get(path)
                self.assertEqual(got[:2], (status, body))
                if kind:
                    self.assertEqual(got[2], kind)

    def test_nothing_outside_the_site_and_no_folder_or_fifo_is_served(self):
        for path in ["/leak", "/passwd", "/out/secret", "/folder/", "/out/", "/pipe", "/../secret", "/missing"]:
            with self.subTest(path=path):
                status, body, _ = self.get(path)
                self.assertEqual(status, 404)
                self.assertNotIn(b"secret outside", body)
                self.assertNotIn(b"root:", body)
                self.assertNotIn(b"inside.txt", body)  # no listing
        # A folder without its slash is sent to it, and then refused.
        self.assertEqual(self.get("/folder")[0], 301)

    def test_a_malformed_path_gets_400_and_no_traceback(self):
        for line in [b"GET /a%00b HTTP/1.0", b"GET /a\0b HTTP/1.0", b"GET /%ed%a0%80 HTTP/1.0"]:
            with self.subTest(line=line):
                self.assertTrue(self.raw(line).startswith(b"HTTP/1.0 400"), self.raw(line))
        self.assertNotIn("Traceback", self.errors.getvalue())

    def test_an_idle_connection_is_closed(self):
        with socket.create_connection(("127.0.0.1", self.port), timeout=DEADLINE) as connection:
            # Nothing sent: the server closes the connection once its
            # limit has passed (recv gives b""), well before the deadline.
            self.assertEqual(connection.recv(1), b"")
        # The server still answers.
        self.assertEqual(self.get("/")[0], 200)


if __name__ == "__main__":
    unittest.main()
