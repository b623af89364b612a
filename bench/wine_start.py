#!/usr/bin/python3
"""Start-up of the Windows executables under Wine against the anchor cross-built the same way.

    python3 bench/wine_start.py VOTE.exe MOODSCREEN.exe ANCHOR.exe   (the bench_wine target)

Starts an Xvfb of its own and one Wine prefix with its server kept running, so that every start
finds Wine as warm as the one before. Runs a program and its anchor back to back, which goes
first alternating, and prints the medians of the pair ratios with their range:
  to the first frame  wall from exec until the server first reports drawing (XDamage on the root
                      window, from outside the process), CPU of the process by then
  to idle             wall until the process last used CPU before 30 ms without any, CPU of the
                      whole process (every thread, ended ones too, from wait4 once it is killed
                      there) plus what the Wine server spent for it meanwhile, peak RSS
The CPU to the first frame is the sum over the threads alive at that moment (ended ones are
not in /proc any more). It is not a test and fails nothing.
Environment: BENCH_STARTS (pairs, 11), BENCH_WINE_SIZES (screens, "1920x1080 3840x2160").
"""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay
from Xlib.ext import damage

WINE = "/usr/lib/wine/wine64" if os.access("/usr/lib/wine/wine64", os.X_OK) else "wine"
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
CLK_TCK = os.sysconf("SC_CLK_TCK")


def median(values):
    values = sorted(values)
    n = len(values)
    if not n:
        return 0.0
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


def task_cpu_ns(pid):
    """CPU of the threads of PID alive now (schedstat, ns)."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    except OSError:
        pass
    return total


def process_cpu_ns(pid):
    """CPU of a single-threaded process from /proc/PID/stat, every thread it had (ticks)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 1e9 / CLK_TCK
    except (OSError, ValueError, IndexError):
        return 0


class Screen:
    def __init__(self, size):
        self.tmp = tempfile.mkdtemp(prefix="bench-wine-")
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                sys.exit("bench_wine: Xvfb did not start")
            number += chunk
        os.close(read)
        self.name = ":" + number.decode().strip()
        self.display = xdisplay.Display(self.name)
        if not self.display.has_extension("DAMAGE"):
            sys.exit("bench_wine: the X server has no DAMAGE extension")
        self.display.damage_query_version()
        root = self.display.screen().root
        self.damage = root.damage_create(damage.DamageReportNonEmpty)
        self.display.sync()

    def drain(self):
        """Takes the reports so far; returns whether there were any."""
        seen = False
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == self.display.extension_event.DamageNotify:
                seen = True
        if seen:
            self.display.damage_subtract(self.damage)
            self.display.sync()
        return seen

    def wait_drawing(self, timeout):
        """Waits for the server to report drawing; returns when it did (monotonic s) or None."""
        end = time.monotonic() + timeout
        fd = self.display.fileno()
        while time.monotonic() < end:
            if self.drain():
                return time.monotonic()
            select.select([fd], [], [], 0.001)
        return None

    def close(self):
        self.display.close()
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)


class Wine:
    """One prefix, its server run by the bench and kept, with a resident process so that Wine's
    own services stay up between the measured starts."""

    def __init__(self, screen, template_from):
        self.prefix = os.path.join(screen.tmp, "prefix")
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all",
                        DISPLAY=screen.name, WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        for name in [n for n in self.env if n.startswith("QT_")]:
            del self.env[name]
        # The prefix as the tests make theirs (scripts/wine-run): a copy of the shared template.
        wine_run = os.path.join(template_from, "scripts", "wine-run")
        subprocess.run(["bash", wine_run, "cmd", "/c", "exit"], env=dict(
            self.env, VM_WINE_PREFIX=self.prefix, VM_WINE_DISPLAY=screen.name),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        self.server = subprocess.Popen([WINESERVER, "-f", "-p"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.resident = subprocess.Popen([WINE, "cmd"], env=self.env, stdin=subprocess.PIPE,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        self.resident.stdin.close()
        subprocess.run([WINESERVER, "-k"], env=self.env, stderr=subprocess.DEVNULL)
        self.resident.wait()
        self.server.wait()


def start_once(screen, wine, command):
    screen.drain()
    server_before = process_cpu_ns(wine.server.pid)
    exec_at = time.monotonic()
    program = subprocess.Popen([WINE] + command, env=wine.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    drawn = screen.wait_drawing(30)
    figures = None
    if drawn is not None:
        first_cpu = task_cpu_ns(program.pid)
        # Idle: no CPU in the process for 30 ms.
        last, changed, quiet = task_cpu_ns(program.pid), time.monotonic(), 0
        deadline = time.monotonic() + 30
        while quiet < 30 and time.monotonic() < deadline:
            time.sleep(0.001)
            now = task_cpu_ns(program.pid)
            if now != last:
                changed, quiet = time.monotonic(), 0
            else:
                quiet += 1
            last = now
        server_cpu = process_cpu_ns(wine.server.pid) - server_before
        program.send_signal(signal.SIGKILL)
        _, _, usage = os.wait4(program.pid, 0)
        program.returncode = -9
        figures = {
            "first wall": (drawn - exec_at) * 1e3,
            "first CPU": first_cpu / 1e6,
            "idle wall": (changed - exec_at) * 1e3,
            "idle CPU": (usage.ru_utime + usage.ru_stime) * 1e3 + server_cpu / 1e6,
            "peak RSS": usage.ru_maxrss / 1024,
        }
    else:
        program.kill()
        program.wait()
        print(f"{command[0]} drew nothing within 30 s", file=sys.stderr)
    # The server forgets the process before the next start.
    time.sleep(0.05)
    screen.drain()
    return figures


UNITS = {"first wall": "ms", "first CPU": "ms", "idle wall": "ms", "idle CPU": "ms",
         "peak RSS": "MiB"}


def pairs(screen, wine, program, anchor, count):
    for _ in range(2):  # warms the page cache, the fonts and Wine
        start_once(screen, wine, program)
        start_once(screen, wine, anchor)
    kept = []
    for i in range(count):
        order = (anchor, program) if i % 2 else (program, anchor)
        runs = [start_once(screen, wine, command) for command in order]
        if None in runs:
            continue  # a pair is kept whole, or not at all
        if i % 2:
            runs.reverse()
        kept.append(runs)
    return kept


def report(what, kept):
    for key, unit in UNITS.items():
        p = [pair[0][key] for pair in kept]
        a = [pair[1][key] for pair in kept]
        ratios = [x / y for x, y in zip(p, a) if y > 0]
        text = (f"{median(ratios):.2f}x ({min(ratios):.2f}-{max(ratios):.2f})" if ratios else "-")
        print(f"{what + ' ' + key:<46} {median(p):>9.1f} {unit:<4} {median(a):>9.1f} {unit:<4} "
              f"{text}  ({len(kept)} pairs)", flush=True)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    vote, moodscreen, anchor = (os.path.abspath(a) for a in sys.argv[1:])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    count = max(1, int(os.environ.get("BENCH_STARTS", "11") or 11))
    sizes = os.environ.get("BENCH_WINE_SIZES", "1920x1080 3840x2160").split()
    os.environ.setdefault("VM_WINE_ROOT", os.path.join(os.path.dirname(vote), "wine"))
    print(f"{'figure (under Wine)':<46} {'program':>14} {'anchor':>14} ratio (range)")
    for size in sizes:
        screen = Screen(size)
        wine = Wine(screen, root)
        try:
            report(f"vote {size}", pairs(screen, wine, [vote], [anchor, "text", "Liberation Sans"],
                                         count))
            # As on Linux: moodscreen's entry screen against the entry anchor, the same line
            # over the entry JPEG stretched by the painter.
            report(f"moodscreen {size}", pairs(screen, wine, [moodscreen], [anchor, "entry"],
                                               count))
        finally:
            wine.close()
            screen.close()


if __name__ == "__main__":
    main()
