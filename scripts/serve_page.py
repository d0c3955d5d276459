#!/usr/bin/env python3
"""Serves the browser build's page folder on this machine, as a real host would:
    python3 scripts/serve_page.py [--port 8000] [--bind 127.0.0.1] [PAGE_DIR]
Each file goes out gzipped when the build left a .gz beside it and the browser takes gzip, with
its type, an ETag and "Cache-Control: no-cache": the browser keeps the files and asks each visit
whether they changed (a 304 costs a few bytes), since the game's files keep their names from one
build to the next. Only files inside the folder are served."""

import argparse
import email.utils
import http.server
import os
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.json': 'application/json',
}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        root = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        if not real.startswith(root + os.sep) or not os.path.isfile(real):
            self.send_error(404, 'Not found')
            return None
        encoding = None
        sent = real
        accepts = self.headers.get('Accept-Encoding', '')
        if 'gzip' in accepts and os.path.isfile(real + '.gz'):
            encoding = 'gzip'
            sent = real + '.gz'
        info = os.stat(sent)
        tag = '"%x-%x%s"' % (int(info.st_mtime_ns), info.st_size, '-gz' if encoding else '')
        if tag in [t.strip() for t in self.headers.get('If-None-Match', '').split(',')]:
            self.send_response(304)
            self.send_common(tag)
            self.end_headers()
            return None
        handle = open(sent, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(real)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(info.st_size))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Last-Modified', email.utils.formatdate(info.st_mtime, usegmt=True))
        self.send_common(tag)
        self.end_headers()
        return handle

    def send_common(self, tag):
        self.send_header('ETag', tag)
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('X-Content-Type-Options', 'nosniff')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('page', nargs='?', default=os.path.join(os.path.dirname(__file__), '..', 'build-web', 'page'))
    options = parser.parse_args()
    page = os.path.realpath(options.page)
    if not os.path.isfile(os.path.join(page, 'index.html')):
        sys.exit(f'{page} holds no page; build it with: bash scripts/dev.sh web')
    handler = lambda *args, **kwargs: PageHandler(*args, directory=page, **kwargs)
    server = http.server.ThreadingHTTPServer((options.bind, options.port), handler)
    print(f'Serving {page} on http://{options.bind}:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
