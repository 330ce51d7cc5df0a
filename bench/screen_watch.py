#!/usr/bin/env python3
"""Times the program as a user sees it, on the current X display under a
window manager (bench/start_and_scale.sh runs it so):

screen_watch.py <program> <book> [steps]

starts the program on the book (as scripts/run does) and prints, in
milliseconds from the start of the program:
  mapped <ms>    its main window shown;
  painted <ms>   the chart on the screen: in the chart window's part of
                 the main window, at least 200 pixels of the grid's colour
                 and 30 of the bars' (rising green, falling red);
and once the program has settled (the Quick Start window shown and
closed with Escape):
  peak <kB>      the program's peak resident size (VmHWM) by then.
With "steps": the chart then scrolled with Ctrl+Left (20 steps) and stepped
back a bar with Left (20 steps), each key sent through the X server and
timed until the chart's pixels change, and zoomed with clicks on the Bars
Narrower and Bars Wider toolbar buttons (8 of each, from the default
spacing out and back; a click at the end of the range changes nothing and
is printed as "-"); a line each:
  scroll <ms> ... / step <ms> ... / narrower <ms> ... / wider <ms> ...
The program is then closed (Alt+F4, or ended when it asks to save the book).
"""
import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
import time

# The X image record and its constants, as the real-program tests read the screen.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))
from screen_pixels import ALL_PLANES, ZPIXMAP, XImage  # noqa: E402

MAIN_TITLE = " - QVN Commodities & Futures"
# The chart window lies right of the control panel.
CONTROL_PANEL_WIDTH = 385
# The chart's grid lines and its bars (rising green, falling red) in the factory colours.
GRID = 0x333333
BARS = (0x008000, 0xFF0000)
# The glyphs of the toolbar's sizing and replay buttons.
TOOLBAR_BLUE = 0x2060C0


class Screen:
    """The display's root window read with XGetImage and input sent with XTest."""

    def __init__(self):
        self.x11 = x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                              ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_ulong)]
        x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
            [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("no X display")
        self.root = x11.XDefaultRootWindow(self.display)
        self.width = x11.XDisplayWidth(self.display, 0)
        self.height = x11.XDisplayHeight(self.display, 0)

    def grab(self, box):
        """The raw pixels of the box (x, y, w, h): 4 bytes each, blue, green, red, unused."""
        x, y, w, h = box
        ptr = self.x11.XGetImage(self.display, self.root, x, y, w, h, ALL_PLANES, ZPIXMAP)
        image = ptr.contents
        raw = ctypes.string_at(image.data, image.bytes_per_line * h)
        # What XDestroyImage (a macro) does for an image of the display.
        self.x11.XFree(image.data)
        self.x11.XFree(ptr)
        return raw

    def window_box(self, window):
        """The window's place on the screen and size (x, y, w, h)."""
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        self.x11.XGetGeometry(self.display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                              ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
        child = ctypes.c_ulong()
        self.x11.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                       ctypes.byref(child))
        return x.value, y.value, w.value, h.value

    def key(self, *names):
        """Presses the keys together (the first ones held, as modifiers) and lets them go."""
        codes = [self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(n.encode())) for n in names]
        for c in codes:
            self.xtst.XTestFakeKeyEvent(self.display, c, 1, 0)
        for c in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, c, 0, 0)
        self.x11.XSync(self.display, 0)

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XSync(self.display, 0)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XSync(self.display, 0)


def colour_count(raw, rgb):
    """How many 4-byte pixels of the raw picture have the colour (pixels start at multiples of 4)."""
    pattern = bytes(((rgb & 255), (rgb >> 8) & 255, (rgb >> 16) & 255))
    count, at = 0, raw.find(pattern)
    while at >= 0:
        if at % 4 == 0:
            count += 1
        at = raw.find(pattern, at + 1)
    return count


def shown_windows(name, pid=None):
    args = ["xdotool", "search", "--all", "--onlyvisible"] + (["--pid", str(pid)] if pid else []) + ["--name", name]
    result = subprocess.run(args, capture_output=True, text=True)
    return result.stdout.split()


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def wait_for(test, seconds, pause=0.002):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        value = test()
        if value:
            return value
        time.sleep(pause)
    return None


class Run:
    def __init__(self, program, book):
        self.screen = Screen()
        self.start = time.monotonic()
        self.process = subprocess.Popen([program, "/IGNORE_CSIDL_COMMON_APPDATA", book])
        self.window = None
        self.box = None  # the chart window's part of the screen once the program settled

    def ms(self, at=None):
        return round(((at or time.monotonic()) - self.start) * 1000)

    def alive(self):
        return self.process.poll() is None

    def chart_box(self):
        """The chart window's part of the main window: right of the control panel,
        below the toolbars, above the status bar; clipped to the screen."""
        x, y, w, h = self.screen.window_box(self.window)
        left, top = max(0, x + CONTROL_PANEL_WIDTH), max(0, y + 90)
        # (the toolbars along the right edge, whose buttons light up under the pointer, left out)
        right, bottom = min(self.screen.width, x + w - 50), min(self.screen.height, y + h - 30)
        return (left, top, max(1, right - left), max(1, bottom - top))

    def chart_shown(self):
        """The chart's pixels in the chart window: its grid and its bars."""
        if not self.alive():
            sys.exit("the program ended")
        raw = self.screen.grab(self.chart_box())
        return colour_count(raw, GRID) >= 200 and sum(colour_count(raw, c) for c in BARS) >= 30

    def wait_until_painted(self):
        found = wait_for(lambda: self.alive() and shown_windows(MAIN_TITLE + "$", self.process.pid), 90, 0.002)
        if not found:
            sys.exit("no main window within 90 s")
        mapped = self.ms()
        self.window = int(found[0])
        if not wait_for(self.chart_shown, 90, 0.001):
            sys.exit("no chart in the chart window within 90 s")
        print("mapped %d" % mapped)
        print("painted %d" % self.ms())
        sys.stdout.flush()

    def settle(self):
        """The Quick Start window the program opens at every start, closed with Escape."""
        quick = wait_for(lambda: shown_windows("Quick Start$", self.process.pid), 30, 0.05)
        if quick:
            subprocess.run(["xdotool", "windowactivate", "--sync", quick[0]], capture_output=True)
            time.sleep(0.2)
            self.screen.key("Escape")
            wait_for(lambda: not shown_windows("Quick Start$", self.process.pid), 10, 0.05)
        subprocess.run(["xdotool", "windowactivate", "--sync", str(self.window)], capture_output=True)
        time.sleep(0.5)
        self.box = self.chart_box()
        print("peak %d" % peak_kb(self.process.pid))
        sys.stdout.flush()

    def timed(self, act, settle=0.25, most=10.0):
        """Milliseconds from the action until the chart's pixels change, then waits until they hold still."""
        before = self.screen.grab(self.box)
        begin = time.monotonic()
        act()
        changed = wait_for(lambda: self.screen.grab(self.box) != before and time.monotonic(), most, 0.0005)
        if not changed:
            return None
        # Still for `settle` seconds: the step's paints are over.
        last, still_since = self.screen.grab(self.box), time.monotonic()
        while time.monotonic() - still_since < settle:
            now = self.screen.grab(self.box)
            if now != last:
                last, still_since = now, time.monotonic()
            time.sleep(0.005)
        return round((changed - begin) * 1000, 1)

    def steps(self):
        x, y, w, h = self.screen.window_box(self.window)
        # A click on the chart gives it the keys.
        self.screen.click(x + w * 3 // 4, y + h * 3 // 10)
        time.sleep(0.5)
        self.screen.move(x + w - 5, y + h - 5)
        time.sleep(0.3)
        for label, keys in (("scroll", ("Control_L", "Left")), ("step", ("Left",))):
            times = [self.timed(lambda: self.screen.key(*keys)) for _ in range(20)]
            print(label, " ".join("-" if t is None else str(t) for t in times))
            sys.stdout.flush()
        buttons = sizing_buttons(self.screen, (x, y, w, h))
        if not buttons:
            print("narrower -\nwider -")
            return
        for label, (bx, by) in (("narrower", buttons[0]), ("wider", buttons[1])):
            times = [self.timed(lambda: self.screen.click(bx, by), most=3.0) for _ in range(8)]
            self.screen.move(x + w - 5, y + h - 5)
            print(label, " ".join("-" if t is None else str(t) for t in times))
            sys.stdout.flush()

    def close(self):
        subprocess.run(["xdotool", "windowactivate", "--sync", str(self.window)], capture_output=True)
        self.screen.key("Alt_L", "F4")
        if wait_for(lambda: not self.alive(), 5, 0.05):
            return
        # It asks to save the book (a step moved its current bar): ended instead.
        self.process.send_signal(signal.SIGTERM)
        if not wait_for(lambda: not self.alive(), 10, 0.05):
            self.process.kill()
        self.process.wait()


def sizing_buttons(screen, frame):
    """Screen points of the Bars Narrower and Bars Wider toolbar buttons, or None.
    The sizing bar stands at the window's right edge below the replay bar:
    Bars Taller, Bars Shorter, Bars Narrower and Bars Wider drawn in the
    toolbar's blue, then Center Chart in red; they are the lowest four runs of
    rows that hold blue in that strip."""
    x, y, w, h = frame
    left = max(0, x + w - 45)
    box = (left, max(0, y), min(screen.width, x + w) - left, min(screen.height, y + h) - max(0, y))
    raw = screen.grab(box)
    stride = box[2] * 4
    pattern = bytes((TOOLBAR_BLUE & 255, (TOOLBAR_BLUE >> 8) & 255, TOOLBAR_BLUE >> 16))
    rows = []
    for row in range(box[3]):
        line = raw[row * stride:(row + 1) * stride]
        at = line.find(pattern)
        while at >= 0 and at % 4 != 0:
            at = line.find(pattern, at + 1)
        if at >= 0:
            rows.append((row, at // 4))
    runs = []
    for row, column in rows:
        if runs and row - runs[-1][1] <= 3:
            runs[-1][1] = row
        else:
            runs.append([row, row, column])
    if len(runs) < 4:
        return None
    taller, shorter, narrower, wider = runs[-4:]
    return [(box[0] + r[2] + 4, box[1] + (r[0] + r[1]) // 2) for r in (narrower, wider)]


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "steps"):
        sys.exit(__doc__)
    run = Run(sys.argv[1], sys.argv[2])
    try:
        run.wait_until_painted()
        run.settle()
        if len(sys.argv) == 4:
            run.steps()
    finally:
        if run.alive():
            if run.window:
                run.close()
            else:
                run.process.kill()
                run.process.wait()


if __name__ == "__main__":
    main()
