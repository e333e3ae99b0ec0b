#!/usr/bin/env python3
"""Serves the static files of Typoran's page on 127.0.0.1 and prints the address.

Usage: web/serve.py [--port N] [--quiet] [DIRECTORY]   (default: build-web/site, port 8024; 0 picks a free one)

Only the regular files of the folder, whose real path lies inside it: no folder
is listed, and a symlink out of it leads nowhere. The page runs kvfont's code in
the browser. The MIME types
are set here rather than taken from the machine, since a browser refuses a
module script or WebAssembly served as anything else.
"""
import argparse
import functools
import http.server
import os
import stat
import sys
import urllib.parse
from http import HTTPStatus

MIME_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".json": "application/json",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".bin": "application/octet-stream",
    ".data": "application/octet-stream",
}


class StaticHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the regular files of the site and nothing else: no listing of a
    folder, nothing a symlink leads to outside the site, no FIFO or device."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **MIME_TYPES}
    quiet = False
    # Seconds a connection may sit idle before it is closed, so that idle
    # connections cannot hold the server's threads.
    timeout = 30

    def end_headers(self):
        # The page is often rebuilt while it is open: always ask again.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)

    def list_directory(self, path):
        self.send_error(HTTPStatus.NOT_FOUND, "File not found")
        return None

    def send_head(self):
        try:
            path = self.translate_path(self.path)
            if os.path.isdir(path):
                if not urllib.parse.urlsplit(self.path).path.endswith("/"):
                    return super().send_head()  # the redirect to the folder's own address
                path = os.path.join(path, "index.html")
            return self.send_file(path)
        except ValueError:  # a NUL byte or an unencodable character in the path
            self.send_error(HTTPStatus.BAD_REQUEST, "Bad request path")
            return None

    def send_file(self, path):
        """Opens `path` when its real path is a regular file inside the site
        and sends the headers; else answers 404."""
        site = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        if os.path.commonpath([site, real]) != site:
            self.send_error(HTTPStatus.NOT_FOUND, "File not found")
            return None
        try:
            # Never blocks on a FIFO; the real path holds no symlink.
            descriptor = os.open(real, os.O_RDONLY | os.O_NONBLOCK | os.O_NOFOLLOW)
        except OSError:
            self.send_error(HTTPStatus.NOT_FOUND, "File not found")
            return None
        status = os.fstat(descriptor)
        if not stat.S_ISREG(status.st_mode):
            os.close(descriptor)
            self.send_error(HTTPStatus.NOT_FOUND, "File not found")
            return None
        file = os.fdopen(descriptor, "rb")
        self.send_response(HTTPStatus.OK)
        self.send_header("Content-type", self.guess_type(real))
        self.send_header("Content-Length", str(status.st_size))
        self.send_header("Last-Modified", self.date_time_string(status.st_mtime))
        self.end_headers()
        return file


class StaticServer(http.server.ThreadingHTTPServer):
    quiet = False

    def handle_error(self, request, client_address):
        # A request that fails in a way not answered above: a traceback
        # unless --quiet.
        if not self.quiet:
            super().handle_error(request, client_address)


def make_server(directory, port, handler=StaticHandler):
    """A threading server for `directory` on 127.0.0.1:`port` (0: any free port)."""
    server = StaticServer(("127.0.0.1", port), functools.partial(handler, directory=directory))
    server.quiet = handler.quiet
    return server


def main(argv=None, handler=StaticHandler):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Serve Typoran's page on 127.0.0.1.")
    parser.add_argument("directory", nargs="?", default=os.path.join(root, "build-web", "site"))
    parser.add_argument("--port", type=int, default=8024)
    parser.add_argument("--quiet", action="store_true", help="do not log each request")
    args = parser.parse_args(argv)
    if not os.path.isfile(os.path.join(args.directory, "index.html")):
        print(f"serve.py: no index.html in {args.directory}; build the page first (./build.sh web)", file=sys.stderr)
        return 2
    handler.quiet = args.quiet
    try:
        server = make_server(args.directory, args.port, handler)
    except OSError as error:
        print(f"serve.py: cannot listen on 127.0.0.1:{args.port}: {error.strerror}", file=sys.stderr)
        return 2
    host, port = server.server_address[:2]
    print(f"Typoran's page: http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
