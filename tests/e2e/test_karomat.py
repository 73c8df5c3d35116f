#!/usr/bin/env python3
"""Karomat as a user meets it: the real program in a real X window (Xvfb), driven with
xdotool, its clipboard read with xclip, its screen read from screenshots.

Usage: test_karomat.py PATH/TO/Karomat [SHOT_FOLDER]
"""
import datetime
import glob
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

EXE = None
SHOTS = None
TABLE = (10, 9)  # the table's drawing area in the window
WINDOW_TITLE = r"^Tischfieber! \(Karomat\)$"  # a pattern for xdotool search
WORKED_LINE = ("Test1={400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}"
               "158|408|302|300;302|300|42|120;42|120|237|187;(Test)")


def run(*args, check=True, **kw):
    return subprocess.run(args, check=check, capture_output=True, text=True, **kw)


class Screen:
    """A screenshot (or, with a path, a picture file) as rows of (r, g, b)."""

    def __init__(self, display, name=None, path=None):
        command = (["convert", path, "-depth", "8", "ppm:-"] if path else
                   ["import", "-display", display, "-window", "root", "-depth", "8", "ppm:-"])
        data = subprocess.run(command, check=True, capture_output=True).stdout
        parts, pos = [], 0
        while len(parts) < 4:  # P6, width, height, maxval
            while data[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            parts.append(data[start:pos])
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = data[pos + 1:]
        if name and SHOTS:
            subprocess.run(["convert", "ppm:-", os.path.join(SHOTS, name + ".png")], input=data, check=False)

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])


class Karomat:
    """One copy of the program in a folder of its own."""

    def __init__(self, display, folder, name="Karomat"):
        self.display, self.folder = display, folder
        self.exe = os.path.join(folder, name)
        if not os.path.exists(self.exe):
            shutil.copy(EXE, self.exe)
        self.env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=folder, LC_ALL="C.UTF-8")
        self.env.pop("QT_QPA_PLATFORM", None)
        self.proc = None
        self.window = None
        self.args, self.prefix = [], []
        self.log_folder = folder

    def start(self):
        self.log = open(os.path.join(self.log_folder, os.path.basename(self.exe) + ".log"), "w")
        self.proc = subprocess.Popen(self.prefix + [self.exe] + self.args, cwd=self.log_folder, env=self.env,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        self.window = self.wait_for(WINDOW_TITLE)
        out = self.xdo("getwindowgeometry", "--shell", self.window)
        geo = dict(line.split("=") for line in out.split())
        self.x, self.y = int(geo["X"]), int(geo["Y"])
        self.size = (int(geo["WIDTH"]), int(geo["HEIGHT"]))
        # Shown once the window is drawn: the rail's brown is on the screen.
        scale = float(self.env.get("QT_SCALE_FACTOR", "1"))
        rail = (int((TABLE[0] + 30) * scale), int((TABLE[1] + 120) * scale))

        def drawn(shot):
            r, g, b = self.pixel(shot, *rail)
            assert abs(r - 0x87) < 8 and abs(g - 0x63) < 8 and abs(b - 0x17) < 8, (r, g, b)
        self.shows(drawn)
        return self

    def xdo(self, *args):
        return run("xdotool", *[str(a) for a in args], env=self.env).stdout.strip()

    def wait_for(self, title, timeout=40, other_than=None):
        """The newest visible window with that title; with other_than, not that one (a box that
        follows another box of the same title)."""
        end = time.time() + timeout
        while time.time() < end:
            if self.proc and self.proc.poll() is not None and title == WINDOW_TITLE:
                with open(self.log.name) as log:
                    raise AssertionError("Karomat ended with %d before its window showed:\n%s"
                                         % (self.proc.returncode, log.read()))
            found = run("xdotool", "search", "--onlyvisible", "--name", title, check=False, env=self.env).stdout.split()
            found = [w for w in found if w != other_than]
            if found:
                return found[-1]
            time.sleep(0.1)
        raise AssertionError("no window " + title)

    def gone(self, title):
        return not run("xdotool", "search", "--onlyvisible", "--name", title, check=False, env=self.env).stdout.split()

    # Pointer and keys, in window coordinates.
    def move(self, x, y):
        self.xdo("mousemove", "--sync", self.x + x, self.y + y)

    def click(self, x, y, button=1, modifier=None, repeat=1):
        self.move(x, y)
        if modifier:
            self.xdo("keydown", modifier)
        self.xdo("click", "--repeat", repeat, "--delay", 80, button)
        if modifier:
            self.xdo("keyup", modifier)
        time.sleep(0.15)

    def table_click(self, x, y, button=1, modifier=None):
        self.click(TABLE[0] + x, TABLE[1] + y, button, modifier)

    def drag(self, x0, y0, x1, y1):
        self.move(x0, y0)
        self.xdo("mousedown", 1)
        for k in range(1, 11):
            self.move(x0 + (x1 - x0) * k // 10, y0 + (y1 - y0) * k // 10)
        self.xdo("mouseup", 1)
        time.sleep(0.15)

    def key(self, *keys):
        self.xdo("key", "--delay", 60, *keys)
        time.sleep(0.15)

    def type(self, text):
        self.xdo("type", "--delay", 40, text)
        time.sleep(0.15)

    def focus(self, window):
        run("xdotool", "windowfocus", "--sync", window, env=self.env, check=False)
        time.sleep(0.2)

    def answer(self, title, text):
        """Types text into the dialog of that title and closes it with Return."""
        box = self.wait_for(title)
        self.focus(box)
        self.key("ctrl+a")
        self.type(text)
        self.key("Return")

        def closed():
            assert self.gone(title), "still open: " + title
        eventually(closed)

    def screen(self, name=None):
        time.sleep(0.25)
        return Screen(self.display, name)

    def shows(self, check, name=None):
        """A screenshot on which check passes, taken again until it does: the program draws
        after a click or key in its own time."""
        def look():
            shot = self.screen(name)
            check(shot)
            return shot
        return eventually(look)

    def pixel(self, shot, x, y):
        return shot.at(self.x + x, self.y + y)

    def table_pixel(self, shot, x, y):
        return self.pixel(shot, TABLE[0] + x, TABLE[1] + y)

    def ini(self):
        path = os.path.join(self.folder, os.path.basename(self.exe) + ".ini")
        with open(path, "rb") as f:
            return f.read()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def eventually(check, timeout=30):
    """Runs check until it passes: the program answers a key press in its own time, and a save
    on a busy disk may take a while."""
    end = time.time() + timeout
    while True:
        try:
            return check()
        except (AssertionError, OSError):
            if time.time() > end:
                raise
            time.sleep(0.1)


def signed(n):
    return n - (1 << 32) if n & 0x80000000 else n


RED, BLACK, WHITE = (255, 0, 0), (0, 0, 0), (255, 255, 255)


def start_xvfb(size):
    """A virtual screen of its own; returns the server and its display name."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(r)
    return xvfb, ":" + number.decode().strip()


class E2E(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.xvfb, cls.display = start_xvfb("1280x1024")

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.terminate()
        cls.xvfb.wait()

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="karomat-e2e-")
        self.apps = []

    def tearDown(self):
        for app in self.apps:
            app.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def app(self, name="Karomat", folder=None):
        a = Karomat(self.display, folder or self.tmp, name)
        self.apps.append(a)
        return a

    def test_window_and_table(self):
        k = self.app().start()
        self.assertEqual(k.size, (848, 598))
        shot = k.screen("start")
        # The whole table picture, pixel for pixel, but for the pieces at the lower left.
        table = Screen(None, path=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "table.png"))
        differ = [(x, y) for y in range(581) for x in range(343)
                  if not (x < 22 and y >= 488) and k.table_pixel(shot, x, y) != table.at(x, y)]
        self.assertEqual(differ[:5], [])
        # The table picture at (10, 9): the corners of the rail and the playing area.
        self.assertEqual(k.table_pixel(shot, 170, 300), WHITE)          # playing area
        r, g, b = k.table_pixel(shot, 30, 120)                            # brown rail
        self.assertTrue(abs(r - 0x87) < 8 and abs(g - 0x63) < 8 and abs(b - 0x17) < 8, (r, g, b))
        self.assertEqual(k.pixel(shot, 9, 8), k.pixel(shot, 9, 300))     # the sunken border
        self.assertNotEqual(k.pixel(shot, 9, 300), k.table_pixel(shot, 0, 300))
        # The start-up protractor: one horizontal line through the centre of its area.
        cx, cy = 360 + 11 + 2 + 64, 372 + 21 + 2 + 64
        self.assertEqual(k.pixel(shot, cx + 30, cy), BLACK)
        self.assertEqual(k.pixel(shot, cx, cy + 25), WHITE)

    def test_second_start_is_refused(self):
        first = self.app().start()
        second = self.app()
        proc = subprocess.Popen([second.exe], cwd=self.tmp, env=second.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        box = second.wait_for("^Karomat$")
        second.screen("second-start")
        name = run("xdotool", "getwindowname", box, env=second.env).stdout.strip()
        self.assertEqual(name, "Karomat")
        run("xdotool", "windowfocus", "--sync", box, env=second.env, check=False)
        second.xdo("key", "Return")
        self.assertEqual(proc.wait(timeout=10), 0)
        self.assertIsNone(first.proc.poll())
        self.assertFalse(first.gone(WINDOW_TITLE))
        # A lock left behind by a crashed instance does not block the next start.
        first.proc.kill()
        first.proc.wait()
        third = self.app().start()
        self.assertEqual(third.size, (848, 598))

    def test_version_label_copies_the_checksum(self):
        k = self.app().start()
        with open(k.exe, "rb") as f:
            crc = signed(zlib.crc32(f.read()))
        k.move(800, 583)
        k.xdo("mousedown", 3)
        time.sleep(0.3)
        clip = run("xclip", "-o", "-selection", "clipboard", env=k.env).stdout
        k.xdo("mouseup", 3)
        self.assertEqual(clip, "Prüfsumme Karomat.exe (%d)" % crc)

    def test_escape_ends(self):
        k = self.app().start()
        k.key("Escape")
        self.assertEqual(k.proc.wait(timeout=10), 0)

    def test_record_save_show_and_mirror(self):
        open(os.path.join(self.tmp, "Karomat.ini"), "wb").close()
        k = self.app().start()
        # "zwei Banden": the second entry of the cushion-count box.
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)
        k.key("ctrl+a")
        k.key("Down", "Down")
        k.click(360 + 8 + 16 + 50, 10 + 24 + 60 + 12)  # "Neues Design an"
        segments = [(158, 408, 302, 300), (302, 300, 42, 120), (42, 120, 237, 187)]
        for i, (x1, y1, x2, y2) in enumerate(segments):
            k.key("F%d" % (i + 1))
            k.table_click(x1, y1, 1, "shift")
            k.table_click(x2, y2, 3, "shift")
        # The balls, grabbed at their centres and dropped so that their corners land in place.
        for (home_x, home_y), (to_x, to_y) in (((2, 490), (150, 400)), ((2, 510), (230, 180)), ((2, 530), (90, 120))):
            k.drag(TABLE[0] + home_x + 8, TABLE[1] + home_y + 8, TABLE[0] + to_x + 8, TABLE[1] + to_y + 8)
        k.screen("recorded")
        k.click(360 + 144 + 137 + 90, 10 + 24 + 191 + 12)  # "Design Speichern"
        k.wait_for("Design speichern")
        k.screen("save-dialog")
        k.type("Test1")
        k.key("Tab")
        k.type("Test")
        k.key("Return")
        def saved():
            lines = k.ini().split(b"\r\n")
            self.assertEqual(lines[0], b"[zwei Banden]")
            self.assertEqual(lines[1].decode("cp1252"), WORKED_LINE)
        eventually(saved)

        # Double-click the stored design: its red segments appear.
        k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8, repeat=2)

        def shown(shot):
            self.assertEqual(k.table_pixel(shot, (158 + 302) // 2, (408 + 300) // 2), RED)
            self.assertEqual(k.table_pixel(shot, 172, 210), RED)  # halfway along the second segment
        k.shows(shown, "shown")
        # Mirrored horizontally, the first segment runs from (186, 408) to (42, 300).
        k.click(360 + 144 + 137 + 40, 10 + 24 + 78 + 16)

        def mirrored(shot):
            self.assertEqual(k.table_pixel(shot, (186 + 42) // 2, (408 + 300) // 2), RED)
            self.assertNotEqual(k.table_pixel(shot, (158 + 302) // 2, (408 + 300) // 2), RED)
        k.shows(mirrored, "mirrored")

        # A right press on the stored design asks, in German, before it deletes.
        k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8, button=3)
        box = k.wait_for("^Karomat$")
        k.screen("delete-question")
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("Return")  # "Ja"
        eventually(lambda: self.assertEqual(k.ini(), b"[zwei Banden]\r\n"))
        eventually(lambda: self.assertTrue(k.gone("^Karomat$")))

    def test_stale_copies_are_removed_at_start(self):
        """Only the program's own leftovers go; the player's copies stay, however they are named."""
        old = time.time() - 600
        ours = ".Karomat.ini.karomat-tmp-AbCdEf"
        players = ["Karomat.ini.2024ab", "Karomat.ini.AbCdEf", "Karomat.ini.alt123", "Karomat.ini.backup",
                   "Karomat.ini.sicher", ".Karomat.ini.karomat-tmp-young1"]
        for name in [ours] + players:
            with open(os.path.join(self.tmp, name), "w") as f:
                f.write("copy")
            if "young" not in name:
                os.utime(os.path.join(self.tmp, name), (old, old))
        self.app().start()
        left = sorted(n for n in os.listdir(self.tmp) if "Karomat.ini" in n)
        self.assertEqual(left, sorted(players))

    def test_left_over_journal_of_a_changed_file_is_put_aside(self):
        """A save cut off long ago is not put back over a club mate's design saved since: the file
        stays, the journal is kept aside and the player is told once, in a box."""
        head = b"[zwei Banden]\r\nA={400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}1|2|3|4;5|6|7|8;(a)\r\n"
        mine = head + b"Meins={400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}1|2|3|4;5|6|7|8;(m)\r\n"
        now = head + b"Vereinskamerad={400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}1|2|3|4;5|6|7|8;(v)\r\n"
        ini = os.path.join(self.tmp, "Karomat.ini")
        with open(ini, "wb") as f:
            f.write(now)
        state = os.path.join(self.tmp, "state")
        journals = os.path.join(state, "karomat", "journal")
        os.makedirs(journals, mode=0o700)
        os.chmod(os.path.join(state, "karomat"), 0o700)
        canonical = os.path.realpath(ini).encode()
        body = (b"KRMJRNL2" + struct.pack("<IQQ", len(canonical), len(head), len(mine)) + canonical + head + mine)
        body += struct.pack("<I", zlib.crc32(body))
        name = hashlib.sha256(canonical).hexdigest()[:32]
        with open(os.path.join(journals, name + ".journal"), "wb") as f:
            f.write(body)
        k = self.app()
        k.env["XDG_STATE_HOME"] = state
        k.start()
        box = k.wait_for("^Karomat$")  # what was kept aside, and where (the text: tst_savefaults)
        k.screen("journal-put-aside")
        self.assertEqual(k.ini(), now)
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("Return")

        def closed():
            assert k.gone("^Karomat$")
        eventually(closed)
        self.assertEqual(k.ini(), now)
        self.assertEqual(len([n for n in os.listdir(journals) if n.endswith(".beiseite")]), 1)
        self.assertFalse(os.path.exists(os.path.join(journals, name + ".journal")))

    def test_full_disk_keeps_every_design(self):
        """A deletion on a full disk says why it failed and keeps all 40 designs."""
        if os.geteuid() != 0:
            self.skipTest("mounting a small file system needs root")
        disk = os.path.join(self.tmp, "disk")
        os.mkdir(disk)
        page = 4096
        exe_pages = (os.path.getsize(EXE) + page - 1) // page
        if run("mount", "-t", "tmpfs", "-o", "size=%d" % ((exe_pages + 3) * page), "tmpfs", disk,
               check=False).returncode != 0:
            self.skipTest("cannot mount a tmpfs here")
        try:
            designs = b"[zwei Banden]\r\n" + b"".join(
                b"d%02d={400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}158|408|302|300;"
                b"302|300|42|120;42|120|237|187;(Test)\r\n" % i for i in range(40))
            with open(os.path.join(disk, "Karomat.ini"), "wb") as f:
                f.write(designs)
            k = self.app(folder=disk)
            k.env["XDG_RUNTIME_DIR"] = self.tmp
            k.start()
            k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)  # "zwei Banden"
            k.key("ctrl+a")
            k.key("Down", "Down")
            time.sleep(0.3)
            k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8)  # select the first design
            k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8, button=3)  # and delete it
            box = k.wait_for("^Karomat$")
            run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
            k.key("Return")  # "Ja"
            box = k.wait_for("^Karomat$", other_than=box)  # the error, in its own box
            k.screen("full-disk")
            self.assertEqual(k.ini(), designs)
            run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
            k.key("Return")
            self.assertEqual(k.ini(), designs)
            self.assertEqual([n for n in os.listdir(disk) if n.startswith(("Karomat.ini.", ".Karomat.ini."))], [])
        finally:
            for app in self.apps:
                app.stop()
            run("umount", "-l", disk, check=False)

    def test_question_mark_answers_once(self):
        k = self.app().start()
        k.key("Tab")  # from the cushion-count box to "Neues Design an"
        k.key("question")
        box = k.wait_for("^Karomat$")
        k.screen("help")
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("Return")
        time.sleep(0.8)
        self.assertTrue(k.gone("^Karomat$"), "the help box came back")
        # The preset faces show their colours flat, as the swatch beside them does.
        def flat(shot):
            for x, y, colour in ((163, 76, (0xD1, 0x9D, 0x23)), (163, 104, (0xFF, 0xFF, 0x80)),
                                 (271, 76, (0xFF, 0x80, 0x80)), (271, 104, (0x80, 0xFF, 0x80))):
                self.assertEqual(k.pixel(shot, 360 + x + 5, 372 + y + 5), colour)
        k.shows(flat)

    def test_help_and_version_without_display(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        folder = os.path.join(self.tmp, "a")
        os.mkdir(folder)
        exe = shutil.copy(EXE, os.path.join(folder, "Karomat"))
        # Answered even while another copy holds the one-instance lock.
        first = self.app(folder=folder).start()
        for option, expected in (("--help", "Aufruf: Karomat [Optionen]"), ("--version", "Karomat 1.2")):
            out = subprocess.run([exe, option], env=env, capture_output=True, text=True, timeout=20)
            self.assertEqual(out.returncode, 0, out.stderr)
            self.assertTrue(out.stdout.startswith(expected), out.stdout)
        self.assertIn("--designs <Datei>", subprocess.run([exe, "-h"], env=env, capture_output=True, text=True).stdout)
        bad = subprocess.run([exe, "--farbe"], env=dict(env, DISPLAY=first.display), capture_output=True, text=True)
        self.assertEqual(bad.returncode, 2)
        self.assertIn("Unbekannte Option: farbe", bad.stderr)

    def test_designs_option_opens_another_file(self):
        club = os.path.join(self.tmp, "verein")
        os.mkdir(club)
        shared = os.path.join(club, "Verein.ini")
        with open(shared, "wb") as f:
            f.write(b"[zwei Banden]\r\nClub=" + WORKED_LINE.split("=", 1)[1].encode() + b"\r\n")
        k = self.app()
        k.args = ["--designs", shared]
        k.start()
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)  # "zwei Banden"
        k.key("ctrl+a")
        k.key("Down", "Down")
        k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8, repeat=2)  # show "Club"
        k.shows(lambda shot: self.assertEqual(k.table_pixel(shot, (158 + 302) // 2, (408 + 300) // 2), RED),
                "club-design")
        k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8, button=3)  # and delete it
        box = k.wait_for("^Karomat$")
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("Return")  # "Ja"

        def deleted():
            with open(shared, "rb") as f:
                self.assertEqual(f.read(), b"[zwei Banden]\r\n")
        eventually(deleted)
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "Karomat.ini")))

    def test_packaged_program_keeps_designs_in_the_data_folder(self):
        """The Debian package unpacked into a read-only folder, run by a user without
        privileges: a saved design lands in the user's data folder and is there after a restart."""
        folder = os.environ.get("KAROMAT_PACKAGE_DIR")
        debs = sorted(glob.glob(os.path.join(folder, "karomat_1.2-1_*.deb"))) if folder else []
        if not debs:
            self.skipTest("no package built")
        if os.geteuid() != 0:
            self.skipTest("dropping to another user needs root")
        os.chmod(self.tmp, 0o755)
        unpacked, home, runtime = (os.path.join(self.tmp, n) for n in ("pkg", "home", "runtime"))
        run("dpkg-deb", "-x", debs[-1], unpacked)
        run("chmod", "-R", "a-w", unpacked)
        for d in (home, runtime):
            os.mkdir(d, 0o700)
            os.chown(d, 65534, 65534)
        k = self.app()
        k.exe = os.path.join(unpacked, "usr", "bin", "Karomat")
        k.env = dict(k.env, HOME=home, XDG_RUNTIME_DIR=runtime)
        k.env.pop("XDG_DATA_HOME", None)
        k.prefix = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        k.start()
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)  # "eine Bande": two segments
        k.key("ctrl+a")
        k.key("Down")
        box = k.wait_for("^Karomat$")  # no design file yet: "Datei nicht gefunden!"
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("Return")
        k.click(360 + 8 + 16 + 50, 10 + 24 + 60 + 12)  # "Neues Design an"
        for i, (x1, y1, x2, y2) in enumerate(((100, 400, 302, 300), (302, 300, 60, 120))):
            k.key("F%d" % (i + 1))
            k.table_click(x1, y1, 1, "shift")
            k.table_click(x2, y2, 3, "shift")
        k.screen("packaged-recorded")
        k.click(360 + 144 + 137 + 90, 10 + 24 + 191 + 12)  # "Design Speichern"
        k.wait_for("Design speichern")
        k.type("Paket")
        k.key("Return")
        designs = os.path.join(home, ".local", "share", "Karomat", "Karomat.ini")

        def saved():
            with open(designs, "rb") as f:
                self.assertTrue(f.read().startswith(b"[eine Bande]\r\nPaket={"))
        eventually(saved)
        self.assertFalse(os.path.exists(os.path.join(unpacked, "usr", "bin", "Karomat.ini")))
        k.key("Escape")
        k.proc.wait(timeout=10)
        k.start()
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)
        k.key("ctrl+a")
        k.key("Down")
        k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8, repeat=2)  # the listed "Paket"
        k.shows(lambda shot: self.assertEqual(k.table_pixel(shot, (100 + 302) // 2, (400 + 300) // 2), RED),
                "packaged")

    def test_copy_delete_paste_brings_a_design_back(self):
        line = b"Test1=" + WORKED_LINE.split("=", 1)[1].encode() + b"\r\n"
        with open(os.path.join(self.tmp, "Karomat.ini"), "wb") as f:
            f.write(b"[zwei Banden]\r\n" + line)
        k = self.app().start()
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)  # "zwei Banden"
        k.key("ctrl+a")
        k.key("Down", "Down")
        k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8)  # select "Test1"
        k.key("ctrl+c")
        clip = run("xclip", "-o", "-selection", "clipboard", env=k.env).stdout
        self.assertEqual(clip, "[zwei Banden]\n" + WORKED_LINE + "\n")
        k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8, button=3)  # delete it
        box = k.wait_for("^Karomat$")
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("Return")  # "Ja"
        eventually(lambda: self.assertEqual(k.ini(), b"[zwei Banden]\r\n"))
        run("xdotool", "windowfocus", "--sync", k.window, env=k.env, check=False)
        k.key("ctrl+v")  # the focus is back on the list, not in a text box
        box = k.wait_for("^Karomat$")  # "1 Design eingefügt, 0 übersprungen."
        k.screen("pasted")
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("Return")
        self.assertEqual(k.ini(), b"[zwei Banden]\r\n" + line)

    def test_delete_question_names_the_listed_section(self):
        # "A" under two cushion counts; the list shows those of "zwei Banden", and "drei Banden"
        # typed into the box since does not change which "A" the right click deletes.
        with open(os.path.join(self.tmp, "Karomat.ini"), "wb") as f:
            f.write(b"[zwei Banden]\r\nA=(zwei)\r\n\r\n[drei Banden]\r\nA=(drei)\r\n")
        k = self.app().start()
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)  # "zwei Banden"
        k.key("ctrl+a")
        k.key("Down", "Down")
        k.key("ctrl+a")
        k.type("drei Banden")
        k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8)  # select "A"
        k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8, button=3)
        box = k.wait_for("^Karomat$")  # "… „A“ (zwei Banden) löschen?"
        k.screen("delete-question")
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("Return")  # "Ja"
        eventually(lambda: self.assertEqual(k.ini(), b"[zwei Banden]\r\n\r\n[drei Banden]\r\nA=(drei)\r\n"))

    def test_pdf_sheets_without_a_window(self):
        record = WORKED_LINE.split("=", 1)[1]
        designs = os.path.join(self.tmp, "verein.ini")
        with open(designs, "w", encoding="cp1252", newline="") as f:
            f.write("[zwei Banden]\r\nTest1=%s\r\nZwei=%s\r\nDrei=%s\r\n\r\n[eine Bande]\r\n"
                    "Eins={1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}1|2|3|4;5|6|7|8;(eins)\r\n" % (record, record, record))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for extra, pages in ((["--banden", "zwei Banden"], 3), ([], 4)):
            pdf = os.path.join(self.tmp, "blaetter%d.pdf" % pages)
            out = subprocess.run([EXE, "--designs", designs, "--pdf", pdf] + extra, env=env,
                                 capture_output=True, text=True, timeout=60)
            self.assertEqual(out.returncode, 0, out.stderr)
            self.assertIn("%d Seiten geschrieben" % pages, out.stdout)
            info = run("pdfinfo", pdf).stdout
            self.assertIn("Pages:          %d" % pages, " ".join(info.split("\n")).replace("Pages: ", "Pages:"))
        # Page 1, rendered: the red path lies where the design puts it on the drawn table.
        run("pdftoppm", "-r", "100", "-f", "1", "-l", "1", "-png", os.path.join(self.tmp, "blaetter3.pdf"),
            os.path.join(self.tmp, "page"))
        page = Screen(None, path=glob.glob(os.path.join(self.tmp, "page*.png"))[0])
        if SHOTS:
            shutil.copy(glob.glob(os.path.join(self.tmp, "page*.png"))[0], os.path.join(SHOTS, "sheet.png"))
        rail = [(x, y) for y in range(0, page.height, 2) for x in range(0, page.width, 2)
                if all(abs(a - b) < 14 for a, b in zip(page.at(x, y), (0x87, 0x63, 0x17)))]
        left, right = min(x for x, _ in rail), max(x for x, _ in rail)
        top, bottom = min(y for _, y in rail), max(y for _, y in rail)
        sx, sy = (right - left) / (323 - 21), (bottom - top) / (564 - 4)
        cx, cy = left + ((158 + 302) / 2 - 21) * sx, top + ((408 + 300) / 2 - 4) * sy
        near = [page.at(int(cx) + dx, int(cy) + dy) for dx in range(-3, 4) for dy in range(-3, 4)]
        self.assertTrue(any(r > 200 and g < 80 and b < 80 for r, g, b in near), near)

    def test_pdf_four_designs_a_page(self):
        record = WORKED_LINE.split("=", 1)[1]
        # The white ball at 2,5 / 6,0 diamonds; the yellow and the red ball at home beside the table.
        setup = ("{405|197|510|2|530|2|565|4|565|4|300|150|565|4|565|4}"
                 "158|408|302|300;302|300|42|120;200|300|200|300;(Aufbau)")
        designs = os.path.join(self.tmp, "verein.ini")
        with open(designs, "w", encoding="cp1252", newline="") as f:
            f.write("[zwei Banden]\r\n" + "".join("D%d=%s\r\n" % (i, setup if i == 2 else record) for i in range(1, 6)))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(LC_ALL="C.UTF-8", XDG_RUNTIME_DIR=self.tmp)
        for per_page, pages in (("1", 5), ("2", 3), ("4", 2)):
            pdf = os.path.join(self.tmp, "vier%s.pdf" % per_page)
            out = subprocess.run([EXE, "--designs", designs, "--pdf", pdf, "--pro-seite", per_page], env=env,
                                 capture_output=True, text=True, timeout=60)
            self.assertEqual(out.returncode, 0, out.stderr)
            self.assertIn("%d Seiten geschrieben" % pages, out.stdout)
            text = run("pdftotext", "-enc", "UTF-8", pdf, "-").stdout
            sheets = [" ".join(page.split()) for page in text.split("\f") if page.strip()]
            self.assertEqual(len(sheets), pages)
            for i, words in enumerate(sheets):
                self.assertIn("Karomat", words)
                self.assertIn("zwei Banden", words)
                self.assertIn("Seite %d von %d" % (i + 1, pages), words)
            words = " ".join(sheets)
            self.assertIn("Spielball", words)
            self.assertIn("Wei\u00df 2,5 / 6,0", words)
            self.assertIn("Wei\u00df 1,8 / 5,9", words)
            self.assertNotIn("Pin 5", words)  # the pins wait beside the table
        if SHOTS:
            run("pdftoppm", "-r", "60", "-f", "1", "-l", "1", "-png", os.path.join(self.tmp, "vier4.pdf"),
                os.path.join(SHOTS, "sheets-four-a-page"))
        out = subprocess.run([EXE, "--designs", designs, "--pdf", os.path.join(self.tmp, "drei.pdf"), "--pro-seite", "3"],
                             env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 2)
        self.assertIn("\u201e3\u201c geht nicht f\u00fcr --pro-seite: 1, 2 oder 4 Designs je Seite.", out.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "drei.pdf")))

    def test_print_dialog_offers_designs_a_page(self):
        record = WORKED_LINE.split("=", 1)[1]
        with open(os.path.join(self.tmp, "Karomat.ini"), "wb") as f:
            f.write(b"[zwei Banden]\r\n" + b"".join(b"D%d=%s\r\n" % (i, record.encode()) for i in range(5)))
        k = self.app().start()
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)  # "zwei Banden"
        k.key("ctrl+a")
        k.key("Down", "Down")
        k.key("ctrl+p")
        dialog = k.wait_for("^Trainingsbl\u00e4tter drucken$")
        run("xdotool", "windowfocus", "--sync", dialog, env=k.env, check=False)
        geo = dict(line.split("=") for line in k.xdo("getwindowgeometry", "--shell", dialog).split())
        at = (int(geo["X"]) - k.x, int(geo["Y"]) - k.y)  # the dialog, in window coordinates
        k.click(at[0] + 78, at[1] + 159)  # "Einstellungen >>"
        k.click(at[0] + 282, at[1] + 160)  # the tab "Trainingsblätter"
        k.screen("print-dialog-sheets")
        k.key("alt+s", "End")  # "Designs je Seite:" 4
        pdf = os.path.join(self.tmp, "training.pdf")
        k.key("alt+d", "ctrl+a")  # "Ausgabedatei:"
        k.type(pdf)
        k.key("Return")
        end = time.time() + 30
        while not os.path.exists(pdf) and time.time() < end:
            time.sleep(0.1)
        text = run("pdftotext", "-enc", "UTF-8", pdf, "-").stdout
        pages = [" ".join(page.split()) for page in text.split("\f") if page.strip()]
        self.assertEqual(len(pages), 2, text)  # five designs, four a page
        self.assertIn("Seite 2 von 2", pages[1])
        for name in ("D0", "D1", "D2", "D3"):
            self.assertIn(name, pages[0])
        self.assertIn("D4", pages[1])

    def test_picture_with_name_and_description_below(self):
        with open(os.path.join(self.tmp, "Karomat.ini"), "wb") as f:
            f.write(b"[zwei Banden]\r\n" + WORKED_LINE.encode() + b"\r\n")
        k = self.app()
        k.env["HOME"] = self.tmp  # where the save dialog starts
        k.start()
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)  # "zwei Banden"
        k.key("ctrl+a")
        k.key("Down", "Down")
        k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8, repeat=2)  # show "Test1"
        pictures = {}
        for name, keys in (("plain", ()), ("captioned", ("alt+b",))):  # "Name und Beschreibung unter den Tisch"
            run("xdotool", "windowfocus", "--sync", k.window, env=k.env, check=False)
            k.key("ctrl+e")
            box = k.wait_for("^Tisch als Bild speichern$")
            run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
            if keys:
                k.key(*keys)
                k.screen("picture-dialog-caption")
            path = os.path.join(self.tmp, name + ".png")
            k.key("alt+n")  # "Dateiname:", its suggested "Test1.png" selected
            k.type(path)
            k.key("Return")
            end = time.time() + 30
            while not os.path.exists(path) and time.time() < end:
                time.sleep(0.1)
            pictures[name] = Screen(None, path=path)
        plain, captioned = pictures["plain"], pictures["captioned"]
        self.assertEqual((plain.width, plain.height), (343, 581))
        self.assertEqual(captioned.width, 343)
        self.assertGreater(captioned.height, 581 + 30)  # a name and a line of description
        self.assertEqual(captioned.pixels[:3 * 343 * 581], plain.pixels)  # the same table above
        below = [captioned.at(x, y) for y in range(582, captioned.height) for x in range(343)]
        self.assertTrue(any(sum(c) < 100 for c in below))  # dark text under the table
        if SHOTS:
            shutil.copy(os.path.join(self.tmp, "captioned.png"), os.path.join(SHOTS, "picture-captioned.png"))

    def test_first_paste_after_start_takes_the_design(self):
        with open(os.path.join(self.tmp, "Karomat.ini"), "wb") as f:
            f.write(b"[zwei Banden]\r\n" + WORKED_LINE.encode() + b"\r\n")
        k = self.app().start()
        mate = "Hallo Max,\n\n[eine Bande]\nVomVerein={1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}1|2|3|4;5|6|7|8;(neu)  \n\nGru\u00df\n"
        subprocess.run(["xclip", "-selection", "clipboard"], input=mate.encode(), env=k.env, check=True)
        run("xdotool", "windowfocus", "--sync", k.window, env=k.env)  # as a window manager gives it at start
        k.key("ctrl+v")  # the focus is still in the cushion-count box
        box = k.wait_for("^Karomat$")  # "1 Design eingefügt, 0 übersprungen."
        k.screen("first-paste")
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("Return")
        self.assertIn(b"\r\n\r\n[eine Bande]\r\nVomVerein={1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}", k.ini())
        # The box kept its own text: nothing was pasted into it.
        run("xdotool", "windowfocus", "--sync", k.window, env=k.env, check=False)
        k.key("ctrl+a", "ctrl+c")
        self.assertEqual(run("xclip", "-o", "-selection", "clipboard", env=k.env).stdout, "Ihre Wahl !")

    def test_paste_of_many_known_names_asks_once(self):
        record = WORKED_LINE.split("=", 1)[1]
        with open(os.path.join(self.tmp, "Karomat.ini"), "wb") as f:
            f.write(b"[zwei Banden]\r\n" + b"".join(b"A%d=%s\r\n" % (i, record.encode()) for i in range(3)))
        k = self.app().start()
        newer = record.replace("(", "(neuer ", 1) if "(" in record else record
        text = "[zwei Banden]\n" + "".join("A%d=%s\n" % (i, newer) for i in range(3))
        subprocess.run(["xclip", "-selection", "clipboard"], input=text.encode(), env=k.env, check=True)
        run("xdotool", "windowfocus", "--sync", k.window, env=k.env)
        k.key("ctrl+v")
        box = k.wait_for("^Karomat$")  # "Das Design „A0“ gibt es unter „zwei Banden“ schon. Ersetzen?"
        k.screen("paste-ja-alle")
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("alt+a")  # "Ja, alle"
        box = k.wait_for("^Karomat$", other_than=box)  # "3 Designs eingefügt, 0 übersprungen."
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("Return")
        stored = k.ini()
        for i in range(3):
            self.assertIn(b"A%d=%s\r\n" % (i, newer.encode()), stored)

    def test_command_line_mistakes_and_files_not_meant(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env["LC_ALL"] = "C.UTF-8"
        designs = os.path.join(self.tmp, "verein.ini")
        content = ("[eine Bande]\r\nEins={1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16}1|2|3|4;5|6|7|8;(eins)\r\n").encode()
        with open(designs, "wb") as f:
            f.write(content)
        notes = os.path.join(self.tmp, "notizen.txt")
        with open(notes, "w") as f:
            f.write("meine Notizen")
        link = os.path.join(self.tmp, "blatt.pdf")
        os.symlink(designs, link)
        for args, said in ((["--pdf"], "Nach einer Option fehlt ihr Wert"),
                           (["--banden", "zwei Banden"], "--banden gilt nur zusammen mit --pdf oder --werte."),
                           (["--bogus"], "Unbekannte Option: bogus"),
                           (["--pro-seite", "2"], "--pro-seite gilt nur zusammen mit --pdf."),
                           (["--pdf", "x.pdf", "--bogus", "4"], "Unbekannte Option: bogus"),
                           (["--pdf", "x.pdf", "--banden", "4"], "\u201e4\u201c ist keine Anzahl der Banden"),
                           (["--designs", designs, "--pdf", designs], "ist die Design-Datei"),
                           (["--designs", designs, "--pdf", link], "ist die Design-Datei"),
                           (["--designs", designs, "--pdf", notes], "ist keine PDF-Datei"),
                           (["--designs", "/dev/zero"], "keine gew\u00f6hnliche Datei")):
            out = subprocess.run([EXE] + args, env=env, capture_output=True, text=True, timeout=60, cwd=self.tmp)
            self.assertEqual(out.returncode, 2, (args, out.stderr))
            self.assertIn(said, out.stderr, args)
            self.assertNotIn("grafische Oberfl\u00e4che", out.stderr)
        with open(designs, "rb") as f:
            self.assertEqual(f.read(), content)
        with open(notes) as f:
            self.assertEqual(f.read(), "meine Notizen")
        out = subprocess.run([EXE, "--designs", designs, "--pdf", os.path.join(self.tmp, "eins.pdf")],
                             env=dict(env, XDG_RUNTIME_DIR=self.tmp), capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertIn("1 Seite geschrieben", out.stdout)

    def test_protractor_over_the_table(self):
        k = self.app().start()
        clean = k.screen()
        k.click(360 + 271 + 40, 372 + 76 + 11)  # "Bande links": the arms turn upright
        cx, cy = 360 + 11 + 2 + 64, 372 + 21 + 2 + 64

        def upright(shot):
            self.assertEqual(k.pixel(shot, cx, cy - 30), BLACK)
            self.assertEqual(k.pixel(shot, cx + 30, cy), WHITE)
        k.shows(upright, "preset-links")
        # A click on the table, then one step of the red scroll bar: the protractor lies there.
        k.table_click(200, 300)
        k.click(360 + 208 + 250, 372 + 21 + 8)  # right arrow of the red scroll bar
        X, Y = 200 - 64, 300 - 64  # round(200 - 64.5) is 136

        def laid(shot):
            self.assertEqual(k.table_pixel(shot, X + 63, Y + 63 - 30), BLACK)  # the blue arm, up
            self.assertEqual(k.table_pixel(shot, 100, 100), k.table_pixel(clean, 100, 100))
            self.assertEqual(k.table_pixel(shot, 200, 450), k.table_pixel(clean, 200, 450))
        k.shows(laid, "overlay")

    def test_scale_factor_two_is_crisp_and_records_table_pixels(self):
        # A screen of its own, big enough for the window at twice its size.
        xvfb, display = start_xvfb("1920x1400")
        self.addCleanup(lambda: (xvfb.terminate(), xvfb.wait()))
        open(os.path.join(self.tmp, "Karomat.ini"), "wb").close()
        k = Karomat(display, self.tmp)
        self.apps.append(k)
        k.env["QT_SCALE_FACTOR"] = "2"
        k.start()
        self.assertEqual(k.size, (2 * 848, 2 * 598))
        shot = k.screen("scale2")

        def device(x, y):  # a table pixel's top-left device pixel in the window
            return 2 * (TABLE[0] + x), 2 * (TABLE[1] + y)

        # The grey scale's diagonal tick from (303, 543) to (327, 567): drawn at the screen's
        # pixels, the four device pixels of a table pixel along it are not all alike.
        mixed = 0
        for t in range(305, 325):
            for dy in (-1, 0, 1):
                x, y = device(t, 543 + (t - 303) + dy)
                block = {k.pixel(shot, x + i, y + j) for i in (0, 1) for j in (0, 1)}
                mixed += len(block) > 1
        self.assertGreaterEqual(mixed, 15)
        # The table picture where it is plain: the rail brown, the playing area white.
        self.assertEqual(k.pixel(shot, *device(170, 300)), WHITE)
        r_, g_, b_ = k.pixel(shot, *device(30, 120))
        self.assertTrue(abs(r_ - 0x87) < 8 and abs(g_ - 0x63) < 8 and abs(b_ - 0x17) < 8, (r_, g_, b_))

        # Recording: a click on a table pixel's top-left device pixel records that table pixel.
        # (The window system hands Qt whole device pixels, which it halves and rounds: the
        # device pixel right of it already counts as the next table pixel.)
        k.click(2 * (360 + 8 + 16 + 50), 2 * (10 + 24 + 35 + 10))  # the cushion-count box
        k.key("ctrl+a")
        k.key("Down")
        k.click(2 * (360 + 8 + 16 + 50), 2 * (10 + 24 + 60 + 12))  # "Neues Design an"
        for i, (x1, y1, x2, y2) in enumerate([(158, 408, 302, 300), (302, 300, 42, 120)]):
            k.key("F%d" % (i + 1))
            k.click(*device(x1, y1), 1, "shift")
            k.click(*device(x2, y2), 3, "shift")
        # The recorded segment, blue, halfway along the first.
        k.shows(lambda shot: self.assertEqual(k.pixel(shot, *device((158 + 302) // 2, (408 + 300) // 2)), (0, 0, 255)),
                "scale2-recorded")
        k.click(2 * (360 + 144 + 137 + 90), 2 * (10 + 24 + 191 + 12))  # "Design Speichern"
        k.wait_for("Design speichern")
        k.type("Scharf")
        k.key("Return")

        def saved():
            lines = k.ini().split(b"\r\n")
            self.assertEqual(lines[0], b"[eine Bande]")
            self.assertEqual(lines[1].decode("cp1252"),
                             "Scharf={490|2|510|2|530|2|565|4|565|4|565|4|565|4|565|4}158|408|302|300;302|300|42|120;()")
        eventually(saved)

    def test_diamond_readout_and_values(self):
        open(os.path.join(self.tmp, "Karomat.ini"), "wb").close()
        k = self.app()
        k.env["XDG_CONFIG_HOME"] = os.path.join(self.tmp, "config")  # the correction's settings
        k.start()
        clean = k.screen()
        # "vier Banden": the fourth entry of the cushion-count box.
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)
        k.key("ctrl+a")
        k.key("Down", "Down", "Down", "Down")
        k.click(360 + 8 + 16 + 50, 10 + 24 + 60 + 12)  # "Neues Design an"
        points = [(250, 480), (41, 232), (202, 24), (303, 154), (41, 543), (170, 420)]
        for i in range(5):
            k.key("F%d" % (i + 1))
            k.table_click(points[i][0], points[i][1], 1, "shift")
            k.table_click(points[i + 1][0], points[i + 1][1], 3, "shift")
        k.drag(TABLE[0] + 2 + 8, TABLE[1] + 490 + 8, TABLE[0] + 242 + 8, TABLE[1] + 472 + 8)  # the white ball
        recorded = k.screen()
        self.assertEqual(k.table_pixel(recorded, 30, 219), k.table_pixel(clean, 30, 219))  # nothing new yet
        k.key("F6")

        def readout(shot):
            self.assertEqual(k.table_pixel(shot, 30, 219), (235, 40, 40))   # A 30 on the red scale
            self.assertEqual(k.table_pixel(shot, 303, 154), (40, 200, 70))  # T 20 on the green scale
        k.shows(readout, "readout-recorded")
        k.key("F6")
        k.shows(lambda shot: self.assertEqual(k.table_pixel(shot, 30, 219), k.table_pixel(recorded, 30, 219)))

        k.click(360 + 144 + 137 + 90, 10 + 24 + 191 + 12)  # "Design Speichern"
        k.wait_for("Design speichern")
        k.type("Ecke")
        k.key("Tab")
        k.type("Lang-kurz-lang in die Ecke")
        k.key("Return")
        eventually(lambda: self.assertIn(b"\r\nEcke={", k.ini()))
        # Shown from the list with F6 on: the readout the guide's picture shows.
        k.click(360 + 144 + 11 + 30, 10 + 24 + 17 + 8, repeat=2)
        k.key("F6")
        k.shows(lambda shot: self.assertEqual(k.table_pixel(shot, 30, 219), (235, 40, 40)), "readout")

        # Ctrl+F6: the table correction, kept for the next run and for --werte.
        k.key("ctrl+F6")
        box = k.wait_for("^Tischkorrektur$")
        run("xdotool", "windowfocus", "--sync", box, env=k.env, check=False)
        k.key("ctrl+a")
        # "-2,5" as the guide writes it; the locale here is C, whose comma is no decimal mark.
        k.key("minus")  # xdotool would take a leading "-" for an option of its own
        k.type("2,5")
        k.key("Return")
        eventually(lambda: self.assertTrue(k.gone("^Tischkorrektur$")))
        env = {n: v for n, v in k.env.items() if n not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        out = subprocess.run([k.exe, "--werte", "--banden", "vier Banden"], env=env, capture_output=True, text=True,
                             timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stdout.splitlines(), ["Banden;Name;S;A;S-A;Korrektur;Soll;T;V;Hinweis",
                                                   "vier Banden;Ecke;50,0;30,0;20,0;-2,5;17,5;20,0;20,0;"])
        out = subprocess.run([k.exe, "--werte", "--banden", "fünf Banden"], env=env, capture_output=True, text=True,
                             timeout=60)
        self.assertEqual(out.returncode, 2)
        self.assertIn("keine Anzahl der Banden", out.stderr)

    def test_training_series_played_with_keys(self):
        """F7, a series of two designs made with Ctrl+N, played with Space, -, Backspace and a
        typed arrival; the table follows the series; --training-csv prints every attempt."""
        faq = "{400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}60|100|302|200;302|200|42|400;42|400|200|530;(F)"
        with open(os.path.join(self.tmp, "Karomat.ini"), "wb") as f:
            f.write(("[zwei Banden]\r\nFaq=%s\r\nEcke=%s\r\n" % (faq, WORKED_LINE.split("=", 1)[1])).encode())
        log = os.path.join(self.tmp, "uebung.sqlite")
        k = self.app()
        k.args = ["--training", log]
        k.start()
        self.assertFalse(os.path.exists(log))  # opened on the first F7, not at the start
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)  # "zwei Banden"
        k.key("ctrl+a")
        k.key("Down", "Down")
        eventually(lambda: self.assertTrue(k.gone("^Karomat$")))
        k.key("F7")
        training = k.wait_for("^Training – Karomat$")
        self.assertTrue(os.path.exists(log))

        k.focus(training)
        k.key("ctrl+n")
        k.answer("^Neue Trainingsreihe$", "Abend")
        k.answer("^Versuche je Design$", "2")
        k.focus(training)
        k.shows(lambda shot: None, "training-overview-empty")
        k.key("Return")  # starts the chosen series: its first design, in the list's order, on the table
        ecke, faq_mid = ((158 + 302) // 2, (408 + 300) // 2), ((60 + 302) // 2, (100 + 200) // 2)
        k.shows(lambda shot: self.assertEqual(k.table_pixel(shot, *ecke), RED), "training-first")
        k.key("space")
        k.key("minus")
        k.shows(lambda shot: (self.assertEqual(k.table_pixel(shot, *faq_mid), RED),
                              self.assertNotEqual(k.table_pixel(shot, *ecke), RED)), "training-second")
        k.key("BackSpace")  # the miss taken back: the first design again
        k.shows(lambda shot: self.assertEqual(k.table_pixel(shot, *ecke), RED))
        k.type("22.5")  # a point will do as well
        k.key("minus")
        k.key("plus")
        k.shows(lambda shot: self.assertEqual(k.table_pixel(shot, *faq_mid), RED))
        k.type("18,5")
        shot = k.screen("training-playing")
        if SHOTS:  # the guide's picture: the table and the training window beside it
            geo = dict(line.split("=") for line in k.xdo("getwindowgeometry", "--shell", training).split())
            right, bottom = int(geo["X"]) + int(geo["WIDTH"]), min(int(geo["Y"]) + int(geo["HEIGHT"]), k.y + k.size[1])
            subprocess.run(["convert", os.path.join(SHOTS, "training-playing.png"), "-crop",
                            "%dx%d+%d+%d" % (right - k.x, bottom - k.y, k.x, k.y), "+repage",
                            os.path.join(SHOTS, "training.png")], check=True)
        k.key("space")  # the last attempt: the summary
        k.shows(lambda shot: None, "training-summary")

        env = {n: v for n, v in k.env.items() if n not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}

        def printed():
            out = subprocess.run([k.exe, "--training-csv", "--training", log], env=env, capture_output=True,
                                 text=True, timeout=60)
            self.assertEqual(out.returncode, 0, out.stderr)
            lines = out.stdout.splitlines()
            self.assertEqual(lines[0], "Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft;Punkte")
            for line in lines[1:]:
                self.assertRegex(line, r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d;")
            self.assertEqual([line.split(";", 1)[1] for line in lines[1:]],
                             ["Abend;zwei Banden;Ecke;1;1;;", "Abend;zwei Banden;Ecke;2;0;22,5;",
                              "Abend;zwei Banden;Faq;1;1;;", "Abend;zwei Banden;Faq;2;1;18,5;"])
        # Read while Karomat still runs: each attempt was committed as its key was pressed.
        printed()
        k.focus(training)
        k.key("Return")  # back to the overview with the series' figures
        k.shows(lambda shot: None, "training-overview")
        self.assertTrue(k.proc.poll() is None)

    def test_progress_chart_saved_as_png(self):
        """A series with weeks of history (taken in from a coach's copy) played once more; its
        progress chart in the tab "Verlauf", and Ctrl+E saving it as PNG through the file dialog."""
        faq = "{400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}60|100|302|200;302|200|42|400;42|400|200|530;(F)"
        with open(os.path.join(self.tmp, "Karomat.ini"), "wb") as f:
            f.write(("[zwei Banden]\r\nFaq=%s\r\nEcke=%s\r\n" % (faq, WORKED_LINE.split("=", 1)[1])).encode())
        log = os.path.join(self.tmp, "uebung.sqlite")
        copy = os.path.join(self.tmp, "verlauf.csv")
        lines = ["Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft"]
        today = datetime.date.today()
        for n, days in enumerate(range(150, 0, -6)):
            if 100 < days < 130:
                continue  # weeks without practice
            start = datetime.datetime.combine(today - datetime.timedelta(days=days), datetime.time(19, 0))
            for i, design in enumerate(("Ecke", "Faq")):
                for a in range(1, 6):
                    made = (n * 7 + i * 3 + a * 5) % 10 < 3 + n // 4
                    when = start + datetime.timedelta(seconds=20 * (5 * i + a))
                    lines.append("%s;Abend;zwei Banden;%s;%d;%d;" % (when.strftime("%Y-%m-%dT%H:%M:%S"), design, a, made))
        with open(copy, "w") as f:
            f.write("\n".join(lines) + "\n")
        k = self.app()
        env = {n: v for n, v in k.env.items() if n not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        out = subprocess.run([k.exe, "--training-import", copy, "--training", log], env=env, capture_output=True,
                             text=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        k.env["HOME"] = self.tmp  # where the save dialog starts
        k.args = ["--training", log]
        k.start()
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)  # "zwei Banden"
        k.key("ctrl+a")
        k.key("Down", "Down")
        eventually(lambda: self.assertTrue(k.gone("^Karomat$")))
        k.key("F7")
        training = k.wait_for("^Training – Karomat$")

        k.focus(training)
        k.key("Return")  # the only series, "Abend": five attempts of each design
        for key in ("plus", "plus", "minus", "plus", "plus", "plus", "minus", "plus", "plus", "plus"):
            k.key(key)
        k.key("Return")  # from the summary back to the overview
        k.focus(training)
        k.key("alt+v")  # the tab "Verlauf"
        geo = dict(line.split("=") for line in k.xdo("getwindowgeometry", "--shell", training).split())
        left, top = int(geo["X"]), int(geo["Y"])
        right, bottom = left + int(geo["WIDTH"]), top + int(geo["HEIGHT"])
        dots = (0x1F, 0x4E, 0x99)

        def charted(shot):
            blue = sum(1 for y in range(top + 300, bottom) for x in range(left, right, 2) if shot.at(x, y) == dots)
            self.assertGreater(blue, 50)  # the sessions' points
        k.shows(charted, "training-chart")
        if SHOTS:  # the guide's picture: the training window with the chart
            subprocess.run(["convert", os.path.join(SHOTS, "training-chart.png"), "-crop",
                            "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage",
                            os.path.join(SHOTS, "verlauf.png")], check=True)
        k.key("ctrl+e")
        box = k.wait_for("^Verlauf als Bild speichern$")
        k.focus(box)
        path = os.path.join(self.tmp, "verlauf.png")
        k.key("alt+n")  # "Dateiname:", its suggested "Verlauf Reihe Abend.png" selected
        k.type(path)
        k.key("Return")
        eventually(lambda: self.assertTrue(os.path.exists(path)))
        picture = eventually(lambda: Screen(None, path=path))
        self.assertGreater(picture.width, 1000)  # the chart at twice its pixels on the screen
        colours = {picture.at(x, y) for y in range(0, picture.height, 3) for x in range(0, picture.width, 3)}
        self.assertIn(WHITE, colours)
        self.assertIn(dots, colours)
        self.assertTrue(any(sum(c) < 100 for c in colours))  # dark lines and text
        self.assertTrue(k.proc.poll() is None)


    def test_training_series_printed_with_ctrl_p(self):
        """Ctrl+P in the training window: the print dialog, answered with a PDF file; the file holds
        each design with its tally grid and the player's rate so far, then the series' progress
        page with its table."""
        faq = "{400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}60|100|302|200;302|200|42|400;42|400|200|530;(F)"
        with open(os.path.join(self.tmp, "Karomat.ini"), "wb") as f:
            f.write(("[zwei Banden]\r\nFaq=%s\r\nEcke=%s\r\n" % (faq, WORKED_LINE.split("=", 1)[1])).encode())
        log = os.path.join(self.tmp, "uebung.sqlite")
        # Three evenings of the series a week apart, the last two weeks ago: Ecke 4 of 6, Faq 1 of 6.
        day = datetime.date.today() - datetime.timedelta(days=28)
        played = {"Ecke": ("10", "11", "01"), "Faq": ("00", "00", "10")}
        rows = ["Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft"]
        for evening in range(3):
            when = day + datetime.timedelta(days=7 * evening)
            for n, design in enumerate(("Ecke", "Faq")):
                for a in range(2):
                    rows.append("%sT19:%02d:00;Abend;zwei Banden;%s;%d;%s;"
                                % (when.isoformat(), 2 * n + a, design, a + 1, played[design][evening][a]))
        csv = os.path.join(self.tmp, "abend.csv")
        with open(csv, "w", encoding="utf-8") as f:
            f.write("\n".join(rows) + "\n")
        env = {n: v for n, v in self.app().env.items() if n not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        out = subprocess.run([EXE, "--training", log, "--training-import", csv], env=env, capture_output=True, text=True,
                             timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        k = self.app()
        k.args = ["--training", log]
        k.start()
        k.key("F7")
        training = k.wait_for("^Training – Karomat$")
        run("xdotool", "windowfocus", "--sync", training, env=k.env, check=False)
        time.sleep(0.3)
        k.key("ctrl+p")
        dialog = k.wait_for("^Trainingsbl\u00e4tter drucken$")
        run("xdotool", "windowfocus", "--sync", dialog, env=k.env, check=False)
        pdf = os.path.join(self.tmp, "abend.pdf")
        k.key("alt+d", "ctrl+a")  # "Ausgabedatei:"
        k.type(pdf)
        k.key("Return")
        end = time.time() + 30
        while not os.path.exists(pdf) and time.time() < end:
            time.sleep(0.1)
        time.sleep(0.5)
        text = run("pdftotext", "-enc", "UTF-8", pdf, "-").stdout
        pages = [" ".join(page.split()) for page in text.split("\f") if page.strip()]
        self.assertEqual(len(pages), 3, text)  # two designs, then the progress page
        self.assertIn("Ecke", pages[0])
        self.assertIn("Bisher: 66,7 %", pages[0])
        self.assertIn("Bisher: 16,7 %", pages[1])
        self.assertIn("Seite 1 von 3", pages[0])
        progress = pages[2]
        for said in ("Fortschritt: Abend", "Trainingsreihe \u201eAbend\u201c", "Seite 3 von 3", "Versuche", "Treffer",
                     "Quote", "Letzte 30 Tage", "Beste Sitzung", "Reihe gesamt", "Ecke 6 4 66,7 %", "Faq 6 1 16,7 %",
                     "Reihe gesamt 12 5 41,7 %"):
            self.assertIn(said, progress)
        if SHOTS:  # the guide's picture of a printed sheet and of the progress page
            for page, name in ((1, "zettel"), (3, "zettel-fortschritt")):
                run("pdftoppm", "-r", "80", "-f", str(page), "-l", str(page), "-singlefile", "-png", pdf,
                    os.path.join(SHOTS, name))
        self.assertTrue(k.proc.poll() is None)


    def test_training_fivepins_points(self):
        """A series switched to five-pins points on the overview ("Zählt:"), two attempts entered
        with the keys 1-5 and R and counted with Space; the pin picture shows what was set, and
        --training-csv prints each attempt's points."""
        faq = "{400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}60|100|302|200;302|200|42|400;42|400|200|530;(F)"
        with open(os.path.join(self.tmp, "Karomat.ini"), "wb") as f:
            f.write(("[zwei Banden]\r\nFaq=%s\r\nEcke=%s\r\n" % (faq, WORKED_LINE.split("=", 1)[1])).encode())
        log = os.path.join(self.tmp, "kegel.sqlite")
        k = self.app()
        k.args = ["--training", log]
        k.start()
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)  # "zwei Banden"
        k.key("ctrl+a")
        k.key("Down", "Down")
        eventually(lambda: self.assertTrue(k.gone("^Karomat$")))
        k.key("F7")
        training = k.wait_for("^Training – Karomat$")

        k.focus(training)
        k.key("ctrl+n")
        k.answer("^Neue Trainingsreihe$", "Kegel")
        k.answer("^Versuche je Design$", "2")
        k.focus(training)
        k.key("alt+z")  # "Zählt:"
        k.key("Down")   # "Punkte (italienisch)", stored at once
        k.key("Return")  # starts the series
        geo = dict(line.split("=") for line in k.xdo("getwindowgeometry", "--shell", training).split())
        box = (int(geo["X"]), int(geo["Y"]), int(geo["X"]) + int(geo["WIDTH"]), int(geo["Y"]) + int(geo["HEIGHT"]))

        def count(shot, colour):
            return sum(1 for y in range(box[1], min(box[3], shot.height), 2)
                       for x in range(box[0], min(box[2], shot.width), 2) if shot.at(x, y) == colour)
        felled, red = (0x37, 0x47, 0x4F), (0xD0, 0x10, 0x10)
        standing = k.shows(lambda shot: self.assertEqual(count(shot, felled), 0), "kegel-empty")
        red_before = count(standing, red)
        # The centre pin and pin 3 felled, the red ball hit by the opponent's ball; pin 4 pressed
        # twice: felled by one's own ball.
        k.key("1", "3", "r", "4", "4")
        shot = k.shows(lambda shot: (self.assertGreater(count(shot, felled), 200),
                                     self.assertGreater(count(shot, red), red_before + 150)), "kegel-playing")
        if SHOTS:  # the guide's picture: the training window with the pins entered
            subprocess.run(["convert", os.path.join(SHOTS, "kegel-playing.png"), "-crop",
                            "%dx%d+%d+%d" % (box[2] - box[0], box[3] - box[1], box[0], box[1]), "+repage",
                            os.path.join(SHOTS, "kegel.png")], check=True)
        k.key("4")  # a third time: pin 4 stands again
        k.key("space")  # counted: 4 + 2 + 3 points; the picture is cleared for the next attempt
        k.shows(lambda shot: self.assertEqual(count(shot, felled), 0))
        k.key("2", "2", "space")  # pin 2 felled by one's own ball: a foul, 2 points for the opponent

        env = {n: v for n, v in k.env.items() if n not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}

        def printed():
            out = subprocess.run([k.exe, "--training-csv", "--training", log], env=env, capture_output=True,
                                 text=True, timeout=60)
            self.assertEqual(out.returncode, 0, out.stderr)
            lines = out.stdout.splitlines()
            self.assertEqual(lines[0], "Datum;Reihe;Banden;Design;Versuch;Treffer;Ankunft;Punkte")
            self.assertEqual([line.split(";", 1)[1] for line in lines[1:]],
                             ["Kegel;zwei Banden;Ecke;1;1;;9", "Kegel;zwei Banden;Ecke;2;0;;0"])
        eventually(printed)
        self.assertTrue(k.proc.poll() is None)

    def test_table_correction_learned_from_played_arrivals(self):
        """A series of the worked example (S 50 − A 30 = 20) played on a table renamed in the
        training window, each ball arriving about 3 long: the learned correction is offered after
        the summary, taken, and then the readout, --werte and the printed series add it; the
        series' progress page holds the session."""
        worked = ("{472|242|180|230|120|90|565|4|565|4|565|4|565|4|565|4}"
                  "250|480|41|232;41|232|202|24;202|24|303|154;303|154|41|543;(Lang-kurz-lang)")
        with open(os.path.join(self.tmp, "Karomat.ini"), "wb") as f:
            f.write(("[drei Banden]\r\nEcke=%s\r\n" % worked).encode())
        # The settings of a Karomat without tables: its one correction becomes the first table's.
        config = os.path.join(self.tmp, "config")
        os.makedirs(os.path.join(config, "Karomat"))
        settings = os.path.join(config, "Karomat", "Karomat.conf")
        with open(settings, "wb") as f:
            f.write(b"[system]\nkorrektur=1\n")
        log = os.path.join(self.tmp, "uebung.sqlite")
        k = self.app()
        k.env["XDG_CONFIG_HOME"] = config
        k.args = ["--training", log]
        k.start()
        k.click(16 + 360 + 8 + 50, 35 + 10 + 24 + 10)  # "drei Banden"
        k.key("ctrl+a")
        k.key("Down", "Down", "Down")
        k.key("F7")
        training = k.wait_for("^Training – Karomat$")

        k.focus(training)
        k.key("alt+i")  # "Tische": its menu
        k.key("u")      # "Umbenennen …"
        k.answer("^Tisch umbenennen$", "Vereinstisch 1")
        def kept(text):
            with open(settings, encoding="utf-8", newline="") as f:
                self.assertIn(text, f.read())
        eventually(lambda: kept("tisch1=Vereinstisch 1\r\n"))
        k.focus(training)
        k.key("ctrl+n")
        k.answer("^Neue Trainingsreihe$", "Ecke")
        k.answer("^Versuche je Design$", "5")
        k.focus(training)
        k.key("Return")
        for arrival, key in (("23", "plus"), ("23,5", "plus"), ("22,5", "minus"), ("23", "plus")):
            k.type(arrival)
            k.key(key)
        k.type("24")
        k.key("plus")  # the last attempt: the summary, and the question
        box = k.wait_for("^Karomat$")
        k.focus(box)
        k.shows(lambda shot: None, "tables-offer")
        # Its text (+3,0 aus 5 Stößen, Streuung ±0,5, eingestellt +1,0) is on the screenshot: a
        # message box copies its text only on Windows. The unit tests compare it.
        k.key("Return")  # Yes
        eventually(lambda: self.assertTrue(k.gone("^Karomat$")))
        eventually(lambda: kept("korrektur=3\r\n"))
        kept("korrektur1=3\r\n")
        k.focus(training)
        k.key("Return")  # back to the overview: the table's correction and the learned one
        shot = k.screen("tables-overview")
        if SHOTS:  # the guide's picture: the training window's overview
            geo = dict(line.split("=") for line in k.xdo("getwindowgeometry", "--shell", training).split())
            subprocess.run(["convert", os.path.join(SHOTS, "tables-overview.png"), "-crop",
                            "%sx%s+%s+%s" % (geo["WIDTH"], geo["HEIGHT"], geo["X"], geo["Y"]), "+repage",
                            os.path.join(SHOTS, "tische.png")], check=True)

        # The main window's readout adds the table's correction: the series' design is on the table.
        k.focus(k.window)
        k.key("F6")
        k.shows(lambda shot: self.assertEqual(k.table_pixel(shot, 303, 154), (40, 200, 70)), "tables-readout")
        env = {n: v for n, v in k.env.items() if n not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        out = subprocess.run([k.exe, "--werte"], env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stdout.splitlines()[1], "drei Banden;Ecke;50,0;30,0;20,0;3,0;23,0;20,0;20,0;")
        # The series printed for the table: its sheet reads with the table's correction, and the
        # progress page holds the session just played.
        pdf = os.path.join(self.tmp, "ecke.pdf")
        out = subprocess.run([k.exe, "--pdf", pdf, "--reihe", "Ecke", "--training", log], env=env,
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(out.returncode, 0, out.stderr)
        text = run("pdftotext", "-enc", "UTF-8", pdf, "-").stdout
        pages = [" ".join(page.split()) for page in text.split("\f") if page.strip()]
        self.assertEqual(len(pages), 2, text)
        self.assertIn("S 50 \u2212 A 30 = 20 (+3) 23", pages[0])
        self.assertIn("Bisher: 80,0 %", pages[0])
        for said in ("Fortschritt: Ecke", "Seite 2 von 2", "Ecke 5 4 80,0 % 80,0 % (5)", "Reihe gesamt 5 4 80,0 %"):
            self.assertIn(said, pages[1])
        self.assertTrue(k.proc.poll() is None)


if __name__ == "__main__":
    EXE = os.path.abspath(sys.argv[1])
    SHOTS = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("KAROMAT_E2E_SHOTS")
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
    # KAROMAT_E2E_ONLY=pattern runs only the tests whose names hold it.
    only = os.environ.get("KAROMAT_E2E_ONLY")
    result = unittest.main(argv=[sys.argv[0], "-v"] + (["-k", only] if only else []), exit=False).result
    failed = len(result.failures) + len(result.errors)
    print("%d passed, %d failed" % (result.testsRun - failed, failed))
    sys.exit(1 if failed else 0)
