#!/usr/bin/env python3
"""Serves the static files of Typoran's page on 127.0.0.1 and prints the address.

Usage: web/serve.py [--port N] [--quiet] [DIRECTORY]   (default: build-web/site, port 8024; 0 picks a free one)

Only static files: the page runs kvfont's code in the browser. The MIME types
are set here rather than taken from the machine, since a browser refuses a
module script or WebAssembly served as anything else.
"""
import argparse
import functools
import http.server
import os
import sys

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
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **MIME_TYPES}
    quiet = False

    def end_headers(self):
        # The page is often rebuilt while it is open: always ask again.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def make_server(directory, port, handler=StaticHandler):
    """A threading server for `directory` on 127.0.0.1:`port` (0: any free port)."""
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler, directory=directory))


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
