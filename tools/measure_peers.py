#!/usr/bin/env python3
"""Start-up, CPU and memory of the desktop program beside peer programs, measured from outside under Xvfb.

    tools/measure_peers.py [-n RUNS] [-b BUILD_DIR] [--against BUILD_DIR] [--size WxH]
                           [--peers tuxpaint,gcompris] [--idle-seconds S] [--screens landing,menu,puzzle]
                           [--no-startup] [--no-idle] [--timing] [--shots DIR]

Every program runs in a window of the same size on its own Xvfb screen, with no sound device, and is
started by this script, which stamps the time just before the exec. A watcher copies the window's pixels
from the X server (shared memory) as fast as it can: the first picture is the first copy in which the
window is not one colour. CPU is the process's user + system time from /proc (all its threads), memory its
peak resident set (VmHWM).

Start-up, per run and program: a first launch in a fresh home (no settings, no shader cache), then a
second launch in the same home; first picture, CPU of the first 5 s, peak memory at 5 s. Idle: the CPU of
S seconds (--idle-seconds, 30 by default) on the game's landing, on its menu (reached by a click on the
play button) and on a scattered puzzle, after each has settled, against the peers' first S seconds and
their S seconds after a 10 s settling (--screens: only those of the game's screens). The menu counts as
reached once most of the window has changed from the landing; the click is given again when nothing
changed, and a run that never gets there is left out and said so. The window is looked at once a second
during each of the game's spans, and each run is listed with a mark where its picture moved: the menu
opens on a slide chosen at random, and the slides that hold the floating or wiggling icons keep drawing.
--shots saves the window's picture at the start and end of each of the game's spans. The programs take
turns within each run, so load from other work on the machine falls on all of them alike; the figures are
medians over the runs.

--against runs another build of the game too, in the same turns (start-up and idle), so that two builds
are compared under the same load; it is set against the game, not counted as a peer.

--timing also runs the game with its own --timing print and sets its first-frame mark against the
watcher's first picture. Needs Xvfb (package xvfb); the peers are used when installed (tuxpaint,
gcompris-qt).
"""
import argparse
import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from xwd_png import write_png  # noqa: E402
ROOT = os.path.dirname(HERE)

# ---- X11 through ctypes ---------------------------------------------------------------------------------

_x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xext = ctypes.CDLL(ctypes.util.find_library("Xext") or "libXext.so.6")
_libc = ctypes.CDLL(None, use_errno=True)
_VP = ctypes.c_void_p
_ULONG = ctypes.c_ulong


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class _ShmInfo(ctypes.Structure):
    _fields_ = [("shmseg", _ULONG), ("shmid", ctypes.c_int), ("shmaddr", ctypes.c_void_p),
                ("readOnly", ctypes.c_int)]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", _VP), ("root", _ULONG),
                ("class", ctypes.c_int), ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", _ULONG), ("backing_pixel", _ULONG),
                ("save_under", ctypes.c_int), ("colormap", _ULONG), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", _VP)]


_x.XOpenDisplay.restype = _VP
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XCloseDisplay.argtypes = [_VP]
_x.XDefaultRootWindow.restype = _ULONG
_x.XDefaultRootWindow.argtypes = [_VP]
_x.XDefaultVisual.restype = _VP
_x.XDefaultVisual.argtypes = [_VP, ctypes.c_int]
_x.XDefaultDepth.argtypes = [_VP, ctypes.c_int]
_x.XQueryTree.argtypes = [_VP, _ULONG, ctypes.POINTER(_ULONG), ctypes.POINTER(_ULONG),
                          ctypes.POINTER(ctypes.POINTER(_ULONG)), ctypes.POINTER(ctypes.c_uint)]
_x.XGetWindowAttributes.argtypes = [_VP, _ULONG, ctypes.POINTER(_WindowAttributes)]
_x.XFree.argtypes = [_VP]
_x.XSync.argtypes = [_VP, ctypes.c_int]
_xext.XShmCreateImage.restype = ctypes.POINTER(_XImage)
_xext.XShmCreateImage.argtypes = [_VP, _VP, ctypes.c_uint, ctypes.c_int, _VP, ctypes.POINTER(_ShmInfo),
                                  ctypes.c_uint, ctypes.c_uint]
_xext.XShmAttach.argtypes = [_VP, ctypes.POINTER(_ShmInfo)]
_xext.XShmDetach.argtypes = [_VP, ctypes.POINTER(_ShmInfo)]
_xext.XShmGetImage.argtypes = [_VP, _ULONG, ctypes.POINTER(_XImage), ctypes.c_int, ctypes.c_int, _ULONG]
_libc.shmget.argtypes = [ctypes.c_int, ctypes.c_size_t, ctypes.c_int]
_libc.shmat.restype = ctypes.c_void_p
_libc.shmat.argtypes = [ctypes.c_int, _VP, ctypes.c_int]
_libc.shmdt.argtypes = [_VP]
_libc.shmctl.argtypes = [ctypes.c_int, ctypes.c_int, _VP]
_libc.memcmp.argtypes = [_VP, _VP, ctypes.c_size_t]


# An X error (a window gone between two requests, a rectangle off the screen) fails that request only.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, _VP, _VP)(lambda d, e: 0)
_x.XSetErrorHandler.argtypes = [_VP]


class Watcher:
    """Copies the root window's pixels of one rectangle into shared memory."""

    def __init__(self, display, width, height):
        _x.XSetErrorHandler(ctypes.cast(_ERROR_HANDLER, _VP))
        self.d = _x.XOpenDisplay(display.encode())
        if not self.d:
            raise RuntimeError("cannot open display " + display)
        self.root = _x.XDefaultRootWindow(self.d)
        self.info = _ShmInfo()
        self.img = _xext.XShmCreateImage(self.d, _x.XDefaultVisual(self.d, 0), _x.XDefaultDepth(self.d, 0), 2,
                                         None, ctypes.byref(self.info), width, height)
        self.w, self.h = width, height
        self.bytes = self.img.contents.bytes_per_line * height
        self.info.shmid = _libc.shmget(0, self.bytes, 0o1600)
        self.info.shmaddr = _libc.shmat(self.info.shmid, None, 0)
        self.img.contents.data = self.info.shmaddr
        _xext.XShmAttach(self.d, ctypes.byref(self.info))
        _x.XSync(self.d, 0)
        _libc.shmctl(self.info.shmid, 0, None)  # IPC_RMID: gone once both sides detach

    def close(self):
        _xext.XShmDetach(self.d, ctypes.byref(self.info))
        _libc.shmdt(self.info.shmaddr)
        _x.XCloseDisplay(self.d)

    def window(self):
        """The largest window shown on the screen: (x, y, w, h), or None."""
        root, parent = _ULONG(), _ULONG()
        kids = ctypes.POINTER(_ULONG)()
        n = ctypes.c_uint()
        if not _x.XQueryTree(self.d, self.root, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids),
                             ctypes.byref(n)):
            return None
        best = None
        for i in range(n.value):
            a = _WindowAttributes()
            if not _x.XGetWindowAttributes(self.d, kids[i], ctypes.byref(a)):
                continue
            if a.map_state == 2 and a.width >= 64 and a.height >= 64:  # IsViewable
                if not best or a.width * a.height > best[2] * best[3]:
                    best = (a.x, a.y, a.width, a.height)
        if kids:
            _x.XFree(kids)
        return best

    def one_colour(self, rect):
        """Whether the rectangle (within the watcher's size) is all one colour."""
        x, y, w, h = rect
        w, h = min(w, self.w), min(h, self.h)
        if not _xext.XShmGetImage(self.d, self.root, self.img, x, y, 0xFFFFFFFF):
            return True
        base, line = self.info.shmaddr, self.img.contents.bytes_per_line
        first = (ctypes.c_char * 4).from_address(base).raw
        # A row equal to itself shifted by one pixel is one colour; every row must also match the first.
        for row in range(h):
            at = base + row * line
            if _libc.memcmp(at + 4, at, (w - 1) * 4) != 0:
                return False
            if (ctypes.c_char * 4).from_address(at).raw != first:
                return False
        return True

    def grab(self, rect):
        """A copy of the rectangle's pixels (within the watcher's size): (w, h, bytes per line, BGRX bytes),
        or None."""
        x, y, w, h = rect
        w, h = min(w, self.w), min(h, self.h)
        if not _xext.XShmGetImage(self.d, self.root, self.img, x, y, 0xFFFFFFFF):
            return None
        line = self.img.contents.bytes_per_line
        return w, h, line, ctypes.string_at(self.info.shmaddr, line * h)


def changed_share(a, b, step=8):
    """The share of pixels, sampled every few pixels and rows, that differ between two grabs of one size."""
    if not a or not b or a[:3] != b[:3]:
        return 1.0
    w, h, line, pa = a
    pb = b[3]
    seen = differ = 0
    for row in range(0, h, step):
        at = row * line
        ra, rb = pa[at:at + w * 4], pb[at:at + w * 4]
        # Every step-th pixel of the row, its three colour bytes.
        for c in range(3):
            sa, sb = ra[c::4 * step], rb[c::4 * step]
            if c == 0:
                seen += len(sa)
            differ += sum(1 for i in range(len(sa)) if sa[i] != sb[i]) if sa != sb else 0
    return differ / (3 * seen) if seen else 1.0


def save_png(path, shot):
    """Writes a grab as a PNG."""
    w, h, line, raw = shot
    rows = []
    for row in range(h):
        px = raw[row * line:row * line + w * 4]
        rgb = bytearray(w * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = px[2::4], px[1::4], px[0::4]
        rows.append(rgb)
    write_png(path, w, h, rows, level=3)


# ---- Processes ------------------------------------------------------------------------------------------

def cpu_seconds(pid):
    """User + system time of a process and its threads so far, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError, ValueError):
        return None


def peak_mib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            m = re.search(r"VmHWM:\s+(\d+) kB", f.read())
        return int(m.group(1)) / 1024 if m else None
    except OSError:
        return None


class Xvfb:
    def __init__(self, width, height):
        # The server picks a free display itself and says which once it takes clients: two measures
        # started at once (other work on the machine) never pick the same one.
        r, w = os.pipe()
        # A screen larger than the window, black, so a window's first colour shows against it.
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0",
                                      f"{width + 64}x{height + 64}x24", "-br", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(w,))
        os.close(w)
        number = b""
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not number.endswith(b"\n"):
            ready, _, _ = select.select([r], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                break
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip().isdigit():
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number.strip().decode()}"

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def environment(home, display, extra=None):
    env = dict(os.environ)
    for k in ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "WAYLAND_DISPLAY"):
        env.pop(k, None)
    env.update(HOME=home, XDG_DATA_HOME=home + "/.local/share", XDG_CONFIG_HOME=home + "/.config",
               XDG_CACHE_HOME=home + "/.cache", TMPDIR=home, DISPLAY=display, SDL_AUDIODRIVER="dummy",
               LP_NUM_THREADS="8", QT_QPA_PLATFORM="xcb")
    env.update(extra or {})
    return env


def launch(argv, env):
    """Starts a program; returns (process, monotonic seconds just before the exec)."""
    t0 = time.monotonic()
    env = dict(env, GAME_EXEC_MONOTONIC_NS=str(time.monotonic_ns()))
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return proc, t0


def first_picture(watcher, proc, t0, limit=15.0):
    """Seconds from exec to the first copy of the window that is not one colour, or None."""
    rect = None
    while time.monotonic() - t0 < limit and proc.poll() is None:
        if rect is None:
            rect = watcher.window()
            if rect is None:
                continue
        if not watcher.one_colour(rect):
            return time.monotonic() - t0
        # The window may be mapped again elsewhere (resized by the program): look again now and then.
        if int((time.monotonic() - t0) * 10) % 5 == 0:
            rect = watcher.window() or rect
    return None


def sleep_until(t):
    d = t - time.monotonic()
    if d > 0:
        time.sleep(d)


# ---- The programs ---------------------------------------------------------------------------------------

class Program:
    def __init__(self, name, argv, extra_env=None):
        self.name, self.argv, self.extra_env = name, argv, extra_env or {}


AGAINST = "game (against)"


def find(name):
    """A program on the PATH, or among Debian's games (which the PATH may leave out)."""
    return shutil.which(name) or shutil.which(name, path="/usr/games")


def programs(args):
    w, h = args.size
    game = Program("game", [os.path.join(args.build, "game", "animal_puzzle"), "--res",
                            os.path.join(args.build, "res"), "--size", f"{w}x{h}"])
    out = [game]
    if args.against:
        out.append(Program(AGAINST, [os.path.join(args.against, "game", "animal_puzzle"), "--res",
                                     os.path.join(args.against, "res"), "--size", f"{w}x{h}"]))
    for p in args.peers:
        if p == "tuxpaint" and find("tuxpaint"):
            out.append(Program("Tux Paint", [find("tuxpaint"), "--windowed", f"--{w}x{h}", "--nosound",
                                             "--nosysconfig", "--nolockfile"]))
        elif p == "gcompris" and find("gcompris-qt"):
            out.append(Program("GCompris", [find("gcompris-qt"), "--windowed", "--disable-audio"]))
        elif p not in ("tuxpaint", "gcompris"):
            sys.exit(f"unknown peer {p}")
        else:
            print(f"({p} is not installed: left out)")
    return out


def start_run(prog, home, xvfb, watcher):
    env = environment(home, xvfb.display, prog.extra_env)
    proc, t0 = launch(prog.argv, env)
    first = first_picture(watcher, proc, t0)
    sleep_until(t0 + 5)
    cpu, mem = cpu_seconds(proc.pid), peak_mib(proc.pid)
    stop(proc)
    return first, cpu, mem


def click(display, x, y):
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def reach_menu(watcher, xvfb, rect, tries=3, wait=5.0):
    """Clicks the landing's play button until the window shows another screen: most of it changed from the
    landing (whose own motion, the play icon's pulse, is a small part). Waits out a change under way before
    clicking again, so that a second click never lands on the menu. Whether the menu was reached."""
    landing = watcher.grab(rect)
    for _ in range(tries):
        # The play button lies across the middle of the landing.
        click(xvfb.display, rect[0] + rect[2] // 2, rect[1] + rect[3] // 2)
        deadline = time.monotonic() + wait
        while True:
            share = changed_share(landing, watcher.grab(rect))
            if share > 0.5:
                return True
            if share > 0.2:  # the fade is under way: give it the time it takes
                deadline = max(deadline, time.monotonic() + 1.0)
            if time.monotonic() > deadline:
                break
            time.sleep(0.05)
    return False


def watch_span(watcher, rect, span, shots=None):
    """Sleeps through the span, looking at the window once a second; whether any of its pictures differed
    from the first. Saves the first and the last as shots[0] and shots[1] when given."""
    end = time.monotonic() + span
    first = watcher.grab(rect)
    moved = False
    last = first
    while True:
        left = end - time.monotonic()
        if left <= 0:
            break
        time.sleep(min(1.0, left))
        last = watcher.grab(rect)
        moved = moved or changed_share(first, last) > 0
    if shots:
        for path, shot in zip(shots, (first, last)):
            if shot:
                save_png(path, shot)
    return moved


def idle_run(prog, screen, home, xvfb, watcher, args, tag=""):
    """CPU seconds of the idle span: the game on one of its screens after it has settled; a peer from its
    exec ("landing") or after 10 s of settling ("settled"). For the game also whether its picture moved in
    the span; None for both when the screen was not reached."""
    span = args.idle_seconds
    argv = list(prog.argv)
    if screen == "puzzle":
        argv += ["--puzzle", "Bear"]
    proc, t0 = launch(argv, environment(home, xvfb.display, prog.extra_env))
    if prog.name not in ("game", AGAINST):
        if screen == "settled":
            sleep_until(t0 + 10)
            c0 = cpu_seconds(proc.pid)
            sleep_until(t0 + 10 + span)
            c1 = cpu_seconds(proc.pid)
            stop(proc)
            return None if c0 is None or c1 is None else c1 - c0
        sleep_until(t0 + span)
        cpu = cpu_seconds(proc.pid)
        stop(proc)
        return cpu
    first_picture(watcher, proc, t0)
    rect = watcher.window() or (0, 0) + tuple(args.size)
    if screen == "menu":
        time.sleep(0.5)
        if not reach_menu(watcher, xvfb, rect):
            print(f"  {prog.name}: the menu did not show after three clicks on the play button ({tag}): "
                  "this run is left out", flush=True)
            if args.shots:
                shot = watcher.grab(rect)
                if shot:
                    save_png(os.path.join(args.shots, f"{tag}-not-reached.png"), shot)
            stop(proc)
            return None, None
    # Settled: the menu's fade and pop-ins, the puzzle's scatter are over.
    time.sleep(3)
    shots = None
    if args.shots:
        shots = [os.path.join(args.shots, f"{tag}-{at}.png") for at in ("start", "end")]
    c0 = cpu_seconds(proc.pid)
    moved = watch_span(watcher, rect, span, shots)
    c1 = cpu_seconds(proc.pid)
    stop(proc)
    return (None, None) if c0 is None or c1 is None else (c1 - c0, moved)


def timing_run(prog, home, xvfb, watcher):
    proc, t0 = launch(prog.argv + ["--timing"], environment(home, xvfb.display, prog.extra_env))
    seen = first_picture(watcher, proc, t0)
    try:
        out, _ = proc.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        stop(proc)
        out = ""
    m = re.search(r"first frame (\d+\.\d+)", out or "")
    return seen, float(m.group(1)) / 1000 if m else None


# ---- Report ---------------------------------------------------------------------------------------------

def med(v):
    v = [x for x in v if x is not None]
    return statistics.median(v) if v else None


def fmt(v, unit):
    if v is None:
        return "-"
    return {"ms": f"{v * 1000:.0f} ms", "s": f"{v:.2f} s", "MiB": f"{v:.0f} MiB"}[unit]


def report(title, rows, names, unit, lower_better=True):
    print(f"\n{title}")
    meds = {n: med(rows[n]) for n in names}
    peers = [n for n in names if n not in ("game", AGAINST) and meds[n] is not None]
    for n in names:
        got = [x for x in rows[n] if x is not None]
        line = f"  {n:10s} {fmt(meds[n], unit):>10s}   ({len(got)} runs"
        if got:
            line += f", {fmt(min(got), unit)} - {fmt(max(got), unit)}"
        print(line + ")")
    if meds["game"] is not None and meds.get(AGAINST):
        print(f"  game / {AGAINST}: {meds['game'] / meds[AGAINST]:.2f}")
    if meds["game"] is not None and peers:
        best = min(peers, key=lambda n: meds[n]) if lower_better else max(peers, key=lambda n: meds[n])
        for n in peers:
            if meds[n]:
                print(f"  game / {n}: {meds['game'] / meds[n]:.2f}" + ("  (best peer)" if n == best else ""))


def report_motion(screen, cpu, moved, names):
    """Each run of the game's builds on one screen, marked where its picture moved during the span (the
    menu opens on a slide chosen at random, which may hold a floating or wiggling icon), with the medians
    of the still runs and of the moving ones."""
    for n in names:
        if n not in ("game", AGAINST) or not cpu[n]:
            continue
        runs = " ".join("-" if c is None else f"{c:.2f}{'*' if m else ''}" for c, m in zip(cpu[n], moved[n]))
        still = [c for c, m in zip(cpu[n], moved[n]) if c is not None and not m]
        moving = [c for c, m in zip(cpu[n], moved[n]) if c is not None and m]
        line = f"  {n} on its {screen}, each run (* moved): {runs}"
        if still and moving:
            line += f"; still {fmt(med(still), 's')} ({len(still)}), moving {fmt(med(moving), 's')} ({len(moving)})"
        print(line)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("-n", "--runs", type=int, default=5)
    ap.add_argument("-b", "--build", default=os.path.join(ROOT, "build-rel"))
    ap.add_argument("--against", help="another build folder of the game, measured in the same turns")
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--peers", default="tuxpaint")
    ap.add_argument("--idle-seconds", type=float, default=30)
    ap.add_argument("--screens", default="landing,menu,puzzle", help="the game's screens measured idle")
    ap.add_argument("--no-startup", action="store_true")
    ap.add_argument("--no-idle", action="store_true")
    ap.add_argument("--timing", action="store_true")
    ap.add_argument("--shots", help="a folder for the window's pictures at the start and end of each idle span")
    args = ap.parse_args()
    args.size = tuple(int(v) for v in args.size.split("x"))
    args.peers = [p for p in args.peers.split(",") if p]
    args.screens = [s for s in args.screens.split(",") if s]
    if not args.screens or any(s not in ("landing", "menu", "puzzle") for s in args.screens):
        sys.exit("--screens takes landing, menu and puzzle")
    for build in [args.build] + ([args.against] if args.against else []):
        if not os.access(os.path.join(build, "game", "animal_puzzle"), os.X_OK):
            sys.exit(f"no program in {build} (build it first)")
    if not shutil.which("Xvfb"):
        sys.exit("needs Xvfb (package xvfb)")
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    progs = programs(args)
    names = [p.name for p in progs]
    xvfb = Xvfb(*args.size)
    try:
        watcher = Watcher(xvfb.display, *args.size)
    except RuntimeError:
        xvfb.stop()
        raise
    work = tempfile.mkdtemp(prefix="measure-peers-")
    print(f"{len(progs)} programs, {args.runs} runs each, {args.size[0]} x {args.size[1]}, load "
          f"{os.getloadavg()[0]:.0f} on {os.cpu_count()} cores")
    try:
        first = {n: [] for n in names}
        second = {n: [] for n in names}
        cpu5 = {n: [] for n in names}
        mem5 = {n: [] for n in names}
        idle = {s: {n: [] for n in names} for s in ("landing", "menu", "puzzle", "settled")}
        moved = {s: {n: [] for n in names} for s in ("landing", "menu", "puzzle")}
        timing = []
        for r in range(args.runs):
            for p in progs:
                if args.no_startup:
                    break
                home = os.path.join(work, f"{p.name}-{r}")
                os.makedirs(home)
                f1, _, _ = start_run(p, home, xvfb, watcher)
                f2, c, m = start_run(p, home, xvfb, watcher)
                first[p.name].append(f1)
                second[p.name].append(f2)
                cpu5[p.name].append(c)
                mem5[p.name].append(m)
                shutil.rmtree(home, ignore_errors=True)
            for p in progs:
                if args.no_idle:
                    break
                game = p.name in ("game", AGAINST)
                home = os.path.join(work, f"idle-{p.name}-{r}")
                os.makedirs(home)
                start_run(p, home, xvfb, watcher) if game else None  # a second launch after
                for s in args.screens if game else ("landing", "settled"):
                    tag = f"{p.name.replace(' ', '-').replace('(', '').replace(')', '')}-{s}-{r + 1}"
                    got = idle_run(p, s, home, xvfb, watcher, args, tag)
                    if game:
                        got, moving = got
                        moved[s][p.name].append(moving)
                    idle[s][p.name].append(got)
                shutil.rmtree(home, ignore_errors=True)
            if args.timing:
                home = os.path.join(work, f"timing-{r}")
                os.makedirs(home)
                start_run(progs[0], home, xvfb, watcher)
                timing.append(timing_run(progs[0], home, xvfb, watcher))
                shutil.rmtree(home, ignore_errors=True)
            print(f"  run {r + 1} of {args.runs} done", flush=True)
        if not args.no_startup:
            report("First picture after exec, second launch", second, names, "ms")
            report("First picture after exec, first launch (fresh home)", first, names, "ms")
            report("CPU in the first 5 s (all threads), second launch", cpu5, names, "s")
            report("Peak memory at 5 s, second launch", mem5, names, "MiB")
        if not args.no_idle:
            span = f"{args.idle_seconds:g} s"
            for peer in ("landing", "settled"):
                what = f"first {span}" if peer == "landing" else f"{span} after 10 s"
                for s in args.screens:
                    rows = {n: idle[s][n] if n in ("game", AGAINST) else idle[peer][n] for n in names}
                    report(f"CPU over {span}: the game on its {s} (settled), the peers' {what}", rows, names, "s")
                    if peer == "landing":
                        report_motion(s, idle[s], moved[s], names)
        if timing:
            print("\nThe game's own --timing first frame against the watcher's first picture (ms from exec):")
            for seen, own in timing:
                print(f"  watcher {fmt(seen, 'ms'):>8s}   --timing {fmt(own, 'ms'):>8s}" +
                      (f"   difference {abs(seen - own) * 1000:.0f} ms" if seen and own else ""))
    finally:
        watcher.close()
        xvfb.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
