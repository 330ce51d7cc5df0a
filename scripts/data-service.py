#!/usr/bin/env python3
"""A local data service: serves a data folder's symbol files to the program.

    python3 scripts/data-service.py <data folder> [--port 8642] [--until yyyymmdd] [--key KEY] [--quiet]
                                    [--redirect-to URL] [--slow REGEX] [--silent REGEX]
                                    [--offer VERSION FILE] [--damage REGEX KIND]

The data folder holds a "VSIDB" folder of symbol files (".sym", ".fut",
".opt", ".cot", "vdb.ird"), as the program's own data folder does. The
protocol is described in docs/data-service.md. The service listens on the
local machine only and prints its address ("serving <url>") once it listens.
With --until it serves the records up to that date only, as the service
would have on that day. With --key it accepts only that account key. With --redirect-to it answers
every request with a 307 to that address and the request's path (a service
that moved). The requests whose path matches --slow are answered one byte a
second (a service on a line that hardly moves); those matching --silent get
no answer at all, the connection held open (a service that hangs). With
--offer the update check offers that version of the program, the file FILE,
served at /program/<its name> with its SHA-256 checksum. The replies to the
requests whose path matches --damage are damaged as KIND says (a service or a
line gone wrong): "cut" sends half the reply and closes the connection,
"huge" announces a length of a terabyte and closes after the reply, "junk"
sends 64 KiB of random bytes in the reply's place (of its stated length).
"""
import argparse
import gzip
import hashlib
import http.server
import os
import random
import re
import struct
import sys
import threading
import time
import urllib.parse
from datetime import date, timedelta

MONTH_LETTERS = "FGHJKMNQUVXZ"
SIGNATURE = {".fut": 24, ".opt": 24, ".cot": 20, ".sym": 23}


def fmt(value):
    """A number as text that reads back to the same float32/float64."""
    if value == int(value) and abs(value) < 1e15:
        return str(int(value))
    return repr(value)


def escape_text(text):
    """A field of a symbol line: "%", ",", CR and LF as "%" and two hex digits."""
    out = bytearray()
    for c in text:
        out += b"%%%02X" % c if c in b"%,\r\n" else bytes([c])
    return bytes(out)


def contract_code(year, month):
    return "%04d%s" % (year, MONTH_LETTERS[month - 1])


def stamp_of(record_date, last_date, newest):
    """A record's time stamp: its date, the file's newest time on its last date."""
    if record_date == last_date:
        return max(record_date, newest)
    return record_date


class Folder:
    def __init__(self, root, until):
        self.root = root
        self.vsidb = os.path.join(root, "VSIDB") if os.path.isdir(os.path.join(root, "VSIDB")) else root
        self.until = until

    def path(self, name):
        return os.path.join(self.vsidb, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def symbol_ids(self):
        ids = []
        for name in os.listdir(self.vsidb):
            m = re.fullmatch(r"(\d+)\.sym", name)
            if m:
                ids.append(int(m.group(1)))
        return sorted(ids)

    def revision(self, ident):
        return struct.unpack_from("<i", self.read("%d.sym" % ident), 27)[0]

    def spec_line(self, ident):
        b = self.read("%d.sym" % ident)
        (revision,) = struct.unpack_from("<i", b, 27)
        contract_size, maint, initial, tick, point = struct.unpack_from("<5d", b, 31)
        strike_interval, min_move = struct.unpack_from("<2f", b, 71)
        market_open, market_close, above_below = struct.unpack_from("<3i", b, 79)
        (family,) = struct.unpack_from("<i", b, 111)
        (sym_id,) = struct.unpack_from("<i", b, 115)
        texts = []
        pos = 123
        for _ in range(10):
            (n,) = struct.unpack_from("<i", b, pos)
            pos += 4
            texts.append(b[pos:pos + n])
            pos += n
        code, tic_units, name, group, _alt, spare1, exchange, units, aux, spare2 = texts
        fields = [code, name, exchange, group, fmt(contract_size), units, fmt(point), tic_units, fmt(tick),
                  fmt(initial), fmt(maint), str(revision), str(sym_id), b"", aux, str(market_open),
                  str(market_close), fmt(strike_interval), fmt(min_move), str(above_below), spare1, spare2, b"",
                  str(family)]
        return b",".join(escape_text(f if isinstance(f, bytes) else f.encode("ascii")) for f in fields)

    def served(self, records, date_of):
        if self.until is None:
            return records
        return [r for r in records if date_of(r) <= self.until]

    def indexed_records(self, name, size):
        b = self.read(name)
        (newest,) = struct.unpack_from("<i", b, 24)
        (n,) = struct.unpack_from("<i", b, 28)
        start = 32 + 4 * n
        count = (len(b) - start) // size
        return newest, [b[start + i * size:start + (i + 1) * size] for i in range(count)]

    def futures(self, ident, since):
        name = "%d.fut" % ident
        if not os.path.exists(self.path(name)):
            return []
        newest, records = self.indexed_records(name, 32)
        records = self.served(records, lambda r: struct.unpack_from("<i", r)[0])
        if not records:
            return []
        last = struct.unpack_from("<i", records[-1])[0]
        newest = newest if self.until is None else last
        lines = []
        for r in records:
            d, y, m, o, h, lo, c, v, oi = struct.unpack("<ihhffffff", r)
            s = stamp_of(d, last, newest)
            if s > since:
                lines.append(",".join([contract_code(y, m), str(s), str(d)] + [fmt(x) for x in (o, h, lo, c, v, oi)]))
        return lines

    def options(self, ident, since):
        name = "%d.opt" % ident
        if not os.path.exists(self.path(name)):
            return []
        newest, records = self.indexed_records(name, 20)
        records = self.served(records, lambda r: struct.unpack_from("<i", r)[0])
        if not records:
            return []
        last = struct.unpack_from("<i", records[-1])[0]
        newest = newest if self.until is None else last
        lines = []
        for r in records:
            d, y, m, strike, kind, premium = struct.unpack("<ihhfc3xf", r)
            s = stamp_of(d, last, newest)
            if s > since:
                lines.append(",".join([contract_code(y, m), str(s), fmt(strike), kind.decode("latin-1"), str(d),
                                       fmt(premium)]))
        return lines

    def cot(self, ident, since):
        name = "%d.cot" % ident
        if not os.path.exists(self.path(name)):
            return []
        b = self.read(name)
        (newest,) = struct.unpack_from("<i", b, 20)
        rows = [struct.unpack_from("<16i", b, 24 + 64 * i) for i in range((len(b) - 24) // 64)]
        rows = self.served(rows, lambda r: r[0])
        if not rows:
            return []
        last = rows[-1][0]
        newest = newest if self.until is None else last
        lines = []
        for r in rows:
            s = stamp_of(r[0], last, newest)
            if s > since:
                lines.append(",".join([str(s)] + [str(x) for x in r]))
        return lines

    def rates(self, since):
        if not os.path.exists(self.path("vdb.ird")):
            return []
        b = self.read("vdb.ird")
        (newest,) = struct.unpack_from("<I", b, 29)
        count = (len(b) - 33) // 8
        lines = []
        for i in range(count):
            day, rate = struct.unpack_from("<if", b, 33 + 8 * i)
            d = date(1901, 1, 1) + timedelta(days=day)
            yyyymmdd = d.year * 10000 + d.month * 100 + d.day
            if self.until is not None and yyyymmdd > self.until:
                continue
            s = max(0, newest - (count - 1 - i))
            if s > since:
                lines.append("%d,%d,%s" % (s, yyyymmdd, fmt(rate)))
        return lines

    def index(self):
        lines = []
        for name in sorted(os.listdir(self.vsidb)):
            if re.fullmatch(r"\d+\.(fut|opt|cot)", name):
                lines.append("%s|%d" % (name, os.path.getsize(self.path(name))))
        return lines

    def has_newer(self, pairs):
        for ident, fut_since, opt_since in pairs:
            if self.futures(ident, fut_since) or self.options(ident, opt_since):
                return True
        return False


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gave up (a reply above its limit, a cancelled download) is no fault of the service.
        error = sys.exc_info()[1]
        if not isinstance(error, (ConnectionResetError, BrokenPipeError)):
            super().handle_error(request, client_address)


DAMAGE_KINDS = ("cut", "huge", "junk")


def make_handler(folder, key, quiet, redirect_to=None, slow=None, silent=None, offer=None, damage=None):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def held(self):
            """A request that matches --silent: read, logged, and never answered."""
            if silent is None or not re.search(silent, self.path):
                return False
            self.form()
            self.log_message("%s %s held without an answer", self.command, self.path)
            threading.Event().wait()
            return True

        def log_message(self, fmt_, *args):
            if not quiet:
                sys.stderr.write("data-service: " + (fmt_ % args) + "\n")

        def reply(self, status, body, content_type="text/plain; charset=utf-8"):
            if isinstance(body, str):
                body = body.encode("utf-8")
            kind = damage[1] if damage is not None and re.search(damage[0], self.path) else None
            if kind == "junk":
                body = random.Random(self.path).randbytes(64 << 10)
            gz = "gzip" in self.headers.get("Accept-Encoding", "") and kind != "junk"
            if gz:
                body = gzip.compress(body, compresslevel=1)
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            if gz:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(1 << 40 if kind == "huge" else len(body)))
            self.end_headers()
            if kind in ("cut", "huge"):
                self.log_message("%s %s answered damaged (%s)", self.command, self.path, kind)
                self.wfile.write(body[:len(body) // 2] if kind == "cut" else body)
                self.wfile.flush()
                self.close_connection = True
                return
            if slow is not None and re.search(slow, self.path):
                for i in range(len(body)):
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                    time.sleep(1)
                return
            self.wfile.write(body)

        def records(self, lines, status_line=b""):
            text = b"".join((l if isinstance(l, bytes) else l.encode("ascii")) + b"\n" for l in lines)
            self.reply(200, status_line + b"%d\n" % len(lines) + text)

        def form(self):
            length = int(self.headers.get("Content-Length", "0") or 0)
            if length > 1 << 20:
                return None
            return urllib.parse.parse_qs(self.rfile.read(length).decode("utf-8", "replace"))

        def moved(self):
            if redirect_to is None:
                return False
            self.form()  # the request's body is read before the answer
            self.send_response(307)
            self.send_header("Location", redirect_to.rstrip("/") + self.path)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return True

        def do_GET(self):
            if self.held() or self.moved():
                return
            url = urllib.parse.urlsplit(self.path)
            if url.path == "/qvn5/data/vdb.ird" and os.path.exists(folder.path("vdb.ird")):
                return self.reply(200, folder.read("vdb.ird"), "application/octet-stream")
            if offer is not None and url.path == "/program/" + os.path.basename(offer[1]):
                with open(offer[1], "rb") as f:
                    return self.reply(200, f.read(), "application/octet-stream")
            # Files of the served folder itself (a program update, for instance).
            name = url.path[len("/files/"):] if url.path.startswith("/files/") else ""
            if re.fullmatch(r"[A-Za-z0-9_.-]+", name) and not name.startswith(".") and \
                    os.path.isfile(os.path.join(folder.root, name)):
                with open(os.path.join(folder.root, name), "rb") as f:
                    return self.reply(200, f.read(), "application/octet-stream")
            return self.reply(404, "Not found\n")

        def do_POST(self):
            if self.held() or self.moved():
                return
            url = urllib.parse.urlsplit(self.path)
            form = self.form()
            if form is None:
                return self.reply(413, "The request is too large\n")
            field = lambda name, default="": form.get(name, [default])[0]
            if url.path == "/qvn5/data/index.cgi":
                return self.reply(200, "".join(l + "\n" for l in folder.index()))
            given = field("keyNumber")
            if not given or (key is not None and given != key):
                return self.reply(200, "KEY BAD!\n")
            try:
                time = int(field("time", "0"))
                ident = int(field("symbol_id", "0"))
                # Options are asked for under the options id, for the symbol named by "symbol".
                symbol = int(field("symbol", str(ident))) if url.path == "/qvn5/options-5.0.cgi" else ident
            except ValueError:
                return self.reply(400, "time, symbol_id and symbol are whole numbers\n")
            if url.path == "/qvn5/updates-5.0.1.cgi" and offer is not None:
                version, path = offer
                with open(path, "rb") as f:
                    checksum = hashlib.sha256(f.read()).hexdigest()
                where = "http://127.0.0.1:%d/program/%s" % (self.server.server_address[1], os.path.basename(path))
                return self.reply(200, "<QVN5UPDATE><STATUS>OK</STATUS><VERSION>%s</VERSION><URL>%s</URL>"
                                       "<SHA256>%s</SHA256><NOTES>A program offered by the local service.</NOTES>"
                                       "</QVN5UPDATE>\n" % (version, where, checksum), "text/xml")
            if url.path == "/qvn5/updates-5.0.1.cgi":
                # Without --offer the local service offers no program updates.
                return self.reply(200, "<QVN5UPDATE><STATUS>OK</STATUS></QVN5UPDATE>\n", "text/xml")
            if url.path == "/qvn5/symlist-5.0.cgi":
                return self.records(["%d,%d" % (i, folder.revision(i)) for i in folder.symbol_ids()])
            if url.path == "/qvn5/specs-5.0.cgi":
                wanted = folder.symbol_ids()
                if field("symbol"):
                    try:
                        asked = {int(x) for x in field("symbol").split(",")}
                    except ValueError:
                        return self.reply(400, "symbol is a list of ids\n")
                    wanted = [i for i in wanted if i in asked]
                return self.records([folder.spec_line(i) for i in wanted], b"KEY GOOD!\n")
            if url.path == "/qvn5/fido-5.0.cgi":
                return self.records(folder.futures(ident, time))
            if url.path == "/qvn5/options-5.0.cgi":
                return self.records(folder.options(symbol, time))
            if url.path == "/qvn5/cot-5.0.cgi":
                return self.records(folder.cot(ident, time))
            if url.path == "/qvn5/irate-5.0.cgi":
                return self.records(folder.rates(time))
            if url.path == "/qvn5/newdata-5.0.cgi":
                pairs = []
                for item in filter(None, field("since").split(",")):
                    try:
                        i, fut, opt = (int(x) for x in item.split(":"))
                    except ValueError:
                        return self.reply(400, "since is id:futures:options,...\n")
                    pairs.append((i, fut, opt))
                return self.reply(200, "1\n" if folder.has_newer(pairs) else "0\n")
            return self.reply(404, "Not found\n")

    return Handler


def main():
    parser = argparse.ArgumentParser(description="Serves a data folder to the program (docs/data-service.md).")
    parser.add_argument("folder", help="the data folder (holding VSIDB) or the VSIDB folder itself")
    parser.add_argument("--port", type=int, default=8642, help="0 picks a free port")
    parser.add_argument("--until", type=int, help="serve the records up to this date (yyyymmdd) only")
    parser.add_argument("--key", help="the one account key accepted (any non-empty key otherwise)")
    parser.add_argument("--quiet", action="store_true", help="log no requests")
    parser.add_argument("--redirect-to", help="answer every request with a 307 to this address")
    parser.add_argument("--slow", metavar="REGEX", help="answer the requests whose path matches one byte a second")
    parser.add_argument("--silent", metavar="REGEX", help="never answer the requests whose path matches")
    parser.add_argument("--offer", nargs=2, metavar=("VERSION", "FILE"),
                        help="offer this version of the program, the file FILE, at the update check")
    parser.add_argument("--damage", nargs=2, metavar=("REGEX", "KIND"),
                        help="damage the replies to the requests whose path matches: " + ", ".join(DAMAGE_KINDS))
    args = parser.parse_args()
    if args.damage is not None and args.damage[1] not in DAMAGE_KINDS:
        parser.error("--damage KIND is one of " + ", ".join(DAMAGE_KINDS))
    folder = Folder(args.folder, args.until)
    server = Server(("127.0.0.1", args.port), make_handler(folder, args.key, args.quiet, args.redirect_to,
                                                                 args.slow, args.silent, args.offer, args.damage))
    print("serving http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
