#!/usr/bin/env python3
"""Writes the golden symbol data files byte by byte from the file layouts,
independently of the C++ writers. Run from this folder; the test compares the
writers' output with these files and reads them back field by field."""
import struct


def signature(kind):
    return b"\x92VSI\r\n" + kind + b"\x1a\n\x00"


def text(s):
    b = s.encode("utf-8")
    return struct.pack("<i", len(b)) + b


def sym(version, price_style, options_price_style, spec_revision, months):
    out = signature(b"QVN5SymbolData")
    out += struct.pack("<ii", version, spec_revision)
    out += struct.pack("<ddddd", 5000.0, 1100.0, 1210.0, 0.25, 50.0)  # size, maint., initial, tick, point value
    out += struct.pack("<ff", 10.0, 0.125)                              # strike interval, options min move
    out += struct.pack("<iii", 34200, 47700, 6)                         # open, close, strikes above/below
    out += struct.pack("<d", 0.25)                                      # fraction unit
    out += struct.pack("<i", price_style)
    out += struct.pack("<d", 0.125)                                     # options fraction unit
    out += struct.pack("<iii", 7, 4242, options_price_style)            # family, id, options price style
    for t in ["ZC", "1/4 cent", "Ma\u00efs & Co", "GRAINS", "ZCA", "spare one", "CBOT", "Bushels", "aux", "spare two"]:
        out += text(t)
    for y, m in months:
        out += struct.pack("<hh", y, m)
    return out


def fut():
    out = signature(b"QVN5FuturesData") + struct.pack("<ii", 1000, 3)
    out += struct.pack("<hhhhhh", 2012, 3, 2012, 5, -666, -666)  # 2012N received no record
    recs = [
        (20120102, 2012, 3, 1.0, 2.0, 0.5, 1.5, 100.0, 10.0),
        (20120102, 2012, 5, 3.0, 4.0, 2.5, 3.5, 200.0, 20.0),
        (20120103, 2012, 3, 1.25, 2.25, 0.75, 1.75, 300.0, 30.0),
        (20120103, 2012, 5, 2012.0, 315.0, 2012.0, 410.0, -666.0, 1.0),  # contract date record
    ]
    for r in recs:
        out += struct.pack("<ihhffffff", *r)
    return out


def opt():
    out = signature(b"QVN5OptionsData") + struct.pack("<ii", 2000, 1) + struct.pack("<hh", 2012, 3)
    quotes = [
        (20120102, 2012, 3, 100.0, b"C", 1.5),
        (20120102, 2012, 3, 100.0, b"P", 0.75),
        (20120102, 2012, 3, 105.0, b"C", 0.5),
        (20120103, 2012, 3, 100.0, b"C", 1.625),
    ]
    for d, y, m, strike, t, price in quotes:
        out += struct.pack("<ihhf", d, y, m, strike) + t + b"\x00\x00\x00" + struct.pack("<f", price)
    return out


def cot():
    out = signature(b"QVN5COTData") + struct.pack("<i", 3000)
    for date, base in [(20120424, 100), (20120501, 200)]:
        out += struct.pack("<16i", date, *[base + i for i in range(1, 16)])
    return out


files = {
    "4242.sym": sym(7, 1, 2, 3, [(2012, 3), (2012, 5)]),
    "4242_v4.sym": sym(4, 0, 0, 3, []),
    "4242.fut": fut(),
    "4242.opt": opt(),
    "4242.cot": cot(),
}
for name, data in files.items():
    with open(name, "wb") as f:
        f.write(data)
