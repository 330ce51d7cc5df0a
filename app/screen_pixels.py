#!/usr/bin/env python3
"""Reads the screen of the current X display, as a user sees it, for the
tests that act on the program from outside.

screen_pixels.py find <rgb hex>... : the labels (text no more than 8 pixels
    high) of these colours in a row, each to the right of the one before
    (within 120 pixels, on overlapping rows), in the upper third of the
    screen: "x y" of the first one's centre, or nothing. A toolbar's row of
    labelled buttons is found so.
screen_pixels.py ppm <file> : writes the whole screen as a binary PPM.
screen_pixels.py diff <a.ppm> <b.ppm> [left top right bottom] : how many
    pixels of two such pictures differ (within the box when one is given) and
    the box around them: "count left top right bottom" ("0" alone when none
    does).
screen_pixels.py count <x> <y> <width> <height> <rgb hex | dark> : how many
    pixels of the screen's box have that colour ("dark": each of red, green
    and blue below 0x70, as a control's black label is drawn).
screen_pixels.py glyphs <x> <y> <width> <height> : how many runs of columns
    holding dark pixels the box shows, apart by columns without any: the
    characters of a short label, each drawn apart ("10" two, "1" one).
screen_pixels.py columns <x> <y> <width> <height> <rgb hex> : the runs of the
    box's columns that hold pixels of that colour (runs less than 4 columns
    apart join), one "left right" line each in screen columns: the glyphs of
    one colour on a toolbar, each button's apart.
"""
import ctypes
import sys

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def grab(box=None):
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    x, y, w, h = box if box else (0, 0, x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0))
    image = x11.XGetImage(display, x11.XDefaultRootWindow(display), x, y, w, h, ALL_PLANES, ZPIXMAP).contents
    if image.bits_per_pixel != 32:
        sys.exit("a %d-bit screen is not read here" % image.bits_per_pixel)
    raw = ctypes.string_at(image.data, image.bytes_per_line * h)
    rows = []
    for y in range(h):
        line = raw[y * image.bytes_per_line:y * image.bytes_per_line + 4 * w]
        # little-endian 32-bit pixels: blue, green, red, unused
        rows.append([(line[4 * x + 2] << 16) | (line[4 * x + 1] << 8) | line[4 * x] for x in range(w)])
    return w, h, rows


def runs_of(rows, colour):
    """Bounding boxes of the pixels of one colour, merged when they touch within 3 pixels."""
    boxes = []
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c != colour:
                continue
            for b in boxes:
                if b[0] - 3 <= x <= b[2] + 3 and b[1] - 3 <= y <= b[3] + 3:
                    b[0], b[1], b[2], b[3] = min(b[0], x), min(b[1], y), max(b[2], x), max(b[3], y)
                    break
            else:
                boxes.append([x, y, x, y])
    return boxes


def find_row(colours, rows):
    """The first and the last label box of the first row of labels found, or None."""
    wanted = [int(c, 16) for c in colours]
    boxes = [[b for b in runs_of(rows, c) if b[3] - b[1] <= 8] for c in wanted]
    for first in boxes[0]:
        at = first
        for later in boxes[1:]:
            nxt = [b for b in later if 0 < b[0] - at[2] <= 120 and b[1] <= at[3] and b[3] >= at[1]]
            if not nxt:
                break
            at = min(nxt, key=lambda b: b[0])
        else:
            return first, at
    return None


def find(colours, rows):
    found = find_row(colours, rows)
    if not found:
        return None
    first = found[0]
    return (first[0] + first[2]) // 2, (first[1] + first[3]) // 2


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    header, pixels = data.split(b"\n", 1)
    _, w, h, _ = header.split()
    return int(w), int(h), pixels


def diff(a, b, within=None):
    wa, ha, pa = read_ppm(a)
    wb, hb, pb = read_ppm(b)
    if (wa, ha) != (wb, hb):
        sys.exit("the pictures differ in size")
    x0, y0, x1, y1 = within or (0, 0, wa - 1, ha - 1)
    count, box = 0, [wa, ha, -1, -1]
    for y in range(max(y0, 0), min(y1, ha - 1) + 1):
        row = y * wa * 3
        if pa[row:row + wa * 3] == pb[row:row + wa * 3]:
            continue
        for x in range(max(x0, 0), min(x1, wa - 1) + 1):
            at = row + 3 * x
            if pa[at:at + 3] != pb[at:at + 3]:
                count += 1
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    print("%d %d %d %d %d" % (count, *box) if count else "0")


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "find":
        w, h, rows = grab()
        # Only the upper third: the toolbars, not the chart's bars.
        found = find(sys.argv[2:], rows[:h // 3])
        if found:
            print("%d %d" % found)
    elif len(sys.argv) >= 3 and sys.argv[1] == "findrow":
        w, h, rows = grab()
        found = find_row(sys.argv[2:], rows[:h // 3])
        if found:
            first, last = found
            print("%d %d %d" % ((first[0] + first[2]) // 2, (first[1] + first[3]) // 2, last[2]))
    elif len(sys.argv) == 3 and sys.argv[1] == "ppm":
        w, h, rows = grab()
        with open(sys.argv[2], "wb") as f:
            f.write(b"P6 %d %d 255\n" % (w, h))
            for row in rows:
                f.write(bytes(v for c in row for v in ((c >> 16) & 255, (c >> 8) & 255, c & 255)))
    elif len(sys.argv) == 7 and sys.argv[1] == "count":
        box = tuple(int(v) for v in sys.argv[2:6])
        _, _, rows = grab(box)
        if sys.argv[6] == "dark":
            hit = lambda c: (c >> 16) < 0x70 and ((c >> 8) & 255) < 0x70 and (c & 255) < 0x70
        else:
            colour = int(sys.argv[6], 16)
            hit = lambda c: c == colour
        print(sum(1 for row in rows for c in row if hit(c)))
    elif len(sys.argv) == 6 and sys.argv[1] == "glyphs":
        _, _, rows = grab(tuple(int(v) for v in sys.argv[2:6]))
        dark = lambda c: (c >> 16) < 0x70 and ((c >> 8) & 255) < 0x70 and (c & 255) < 0x70
        columns = [any(dark(row[x]) for row in rows) for x in range(len(rows[0]))]
        print(sum(1 for x, on in enumerate(columns) if on and (x == 0 or not columns[x - 1])))
    elif len(sys.argv) == 7 and sys.argv[1] == "columns":
        box = tuple(int(v) for v in sys.argv[2:6])
        _, _, rows = grab(box)
        colour = int(sys.argv[6], 16)
        runs = []
        for x in range(len(rows[0]) if rows else 0):
            if not any(row[x] == colour for row in rows):
                continue
            if runs and x - runs[-1][1] < 4:
                runs[-1][1] = x
            else:
                runs.append([x, x])
        for left, right in runs:
            print("%d %d" % (box[0] + left, box[0] + right))
    elif len(sys.argv) == 4 and sys.argv[1] == "diff":
        diff(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 8 and sys.argv[1] == "diff":
        diff(sys.argv[2], sys.argv[3], [int(v) for v in sys.argv[4:]])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
