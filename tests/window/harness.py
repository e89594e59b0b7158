"""Runs the built game in a real window under Xvfb and drives it like a player.

Each GameSession starts its own X server (so tests can run side by side), a
scratch working directory holding the data files, and the game in it; it finds
the window, sends real pointer and keyboard input through xdotool (XTEST), takes
screenshots, asks the window to close as a window manager would, and collects the
exit code and standard output.
"""

import os
import select
import shutil
import subprocess
import tempfile
import time

GAME = os.environ.get("DEZUDODI_GAME", "")
SEND_CLOSE = os.environ.get("DEZUDODI_SEND_CLOSE", "")
OTHER_WINDOW = os.environ.get("DEZUDODI_OTHER_WINDOW", "")
DATA = os.environ.get("DEZUDODI_DATA", "")
SHOTS = os.environ.get("DEZUDODI_SHOTS", tempfile.gettempdir())

WIDTH, HEIGHT = 640, 480
CAPTION = "dezudodi!"


class Image:
    """An RGB screenshot, row 0 at the top, as the screen shows it."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @staticmethod
    def from_ppm(data):
        # P6 header: magic, width, height, maxval, each separated by whitespace.
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        assert fields[0] == b"P6" and fields[3] == b"255", fields
        width, height = int(fields[1]), int(fields[2])
        return Image(width, height, data[pos + 1:pos + 1 + width * height * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def region_differs(self, other, x0, y0, x1, y1):
        """How many pixels of the box [x0, x1) x [y0, y1) differ between two shots."""
        return sum(1 for y in range(y0, y1) for x in range(x0, x1)
                   if self.pixel(x, y) != other.pixel(x, y))

    def distinct_colours(self):
        return len({self.pixels[i:i + 3] for i in range(0, len(self.pixels), 3)})


def logical_to_pixel(x, y):
    """A point of the 320x240 logical screen (y up) to its window pixel (y down)."""
    return 2 * x, HEIGHT - 1 - 2 * y


class XServer:
    """A private Xvfb display. -noreset keeps it steady across client connections;
    a screen the size of the window keeps the pointer, and so the keyboard focus,
    inside the game's window without a window manager."""

    def __init__(self, screen=(WIDTH, HEIGHT)):
        read_fd, write_fd = os.pipe()
        # Xvfb writes the display number it picked to -displayfd once it is ready.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % screen,
             "-noreset", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class GameSession:
    def __init__(self, args=(), with_display=True, data=True, scores=None, command=None, extra_env=None,
                 prepare=None, screen=(WIDTH, HEIGHT), parent=None):
        """Starts `command` (the built game unless given) with `args` in a scratch
        working directory; `extra_env` adds to the game's environment only (not to
        the X tools'), `prepare(workdir)` runs before the start. `screen` sizes the X
        server's screen; a larger one than the window shows full screen apart from the
        window (the picture centred, a black border). `parent` is the folder the
        working directory is made in (the temporary folder unless given)."""
        self.workdir = tempfile.mkdtemp(prefix="dezudodi-window-", dir=parent)
        if scores is not None:
            with open(os.path.join(self.workdir, "scores.dat"), "wb") as f:
                f.write(scores)
        if data and DATA and os.path.isdir(DATA):
            for entry in os.listdir(DATA):
                source = os.path.join(DATA, entry)
                target = os.path.join(self.workdir, entry)
                (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, target)
        if prepare is not None:
            prepare(self.workdir)  # e.g. take a data file away before the game starts
        self.screen = screen
        self.server = XServer(screen) if with_display else None
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        if self.server:
            env["DISPLAY"] = self.server.display
        # Sound goes nowhere: the null back end of the sound library, no device needed.
        env["ALSOFT_DRIVERS"] = "null"
        # The player's remembered settings stay in the scratch folder, never the user's.
        env["XDG_CONFIG_HOME"] = os.path.join(self.workdir, "config")
        self.env = env
        game_env = dict(env, **(extra_env or {}))
        self.process = subprocess.Popen([*(command or [GAME]), *args], cwd=self.workdir, env=game_env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.window = None
        self.others = []
        self.stdout = b""
        self.stderr = b""
        self.returncode = None

    # --- the window -----------------------------------------------------------
    def x(self, *args, check=True):
        result = subprocess.run(list(args), env=self.env, capture_output=True, timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (args[0], result.stderr.decode()))
        return result.stdout.decode()

    def find_window(self, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("the game exited with %s before opening its window: %s"
                                   % (self.process.returncode, self.process.stdout.read()))
            found = self.x("xdotool", "search", "--name", "^%s$" % CAPTION.replace("!", "\\!"),
                           check=False).split()
            if found:
                self.window = found[0]
                self.place_at_top_left()
                return self.window
            time.sleep(0.1)
        raise RuntimeError("no window captioned %r appeared" % CAPTION)

    def place_at_top_left(self):
        """A window opens in the middle of the screen; on a screen larger than it, it
        is moved to the top left, where window pixels are screen pixels (with no window
        manager, nothing else moves it). A full-screen window is there already."""
        if self.screen != (WIDTH, HEIGHT):
            self.x("xdotool", "windowmove", "--sync", self.window, "0", "0", check=False)

    def resize(self, width, height):
        """Resizes the window as a player dragging its corner would."""
        self.x("xdotool", "windowsize", "--sync", self.window, str(width), str(height))

    def geometry(self):
        """The window's (x, y, width, height) on the screen."""
        fields = dict(line.split("=", 1) for line in
                      self.x("xdotool", "getwindowgeometry", "--shell", self.window).split())
        return int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"])

    def caption(self):
        return self.x("xdotool", "getwindowname", self.window).strip()

    def size(self):
        return self.geometry()[2:]

    # --- input ----------------------------------------------------------------
    def move(self, px, py):
        self.x("xdotool", "mousemove", str(px), str(py))

    # A press and its release inside one frame would be lost (the game sees only
    # edges between polls), so buttons and keys are held for a moment, as a
    # player's finger does.
    HOLD = 0.08

    def click(self, px, py, button=1):
        self.move(px, py)
        self.settle(0.1)
        self.x("xdotool", "mousedown", str(button))
        time.sleep(self.HOLD)
        self.x("xdotool", "mouseup", str(button))

    def key(self, *names):
        """Presses each key (or chord such as "alt+F4") and lets it go."""
        for name in names:
            self.x("xdotool", "keydown", name)
            time.sleep(self.HOLD)
            self.x("xdotool", "keyup", name)

    def hold_button(self, button, at, seconds):
        self.move(*at)
        self.x("xdotool", "mousedown", str(button))
        time.sleep(seconds)
        self.x("xdotool", "mouseup", str(button))

    def hold_key(self, name, seconds):
        self.x("xdotool", "keydown", name)
        time.sleep(seconds)
        self.x("xdotool", "keyup", name)

    def type_text(self, text):
        """Types letter by letter, each held briefly, as the game reads key presses."""
        for letter in text:
            self.key(letter)
            time.sleep(0.05)

    def settle(self, seconds=0.3):
        """Gives the game a few frames to poll, update and draw."""
        time.sleep(seconds)

    # --- output ---------------------------------------------------------------
    def screenshot(self, name=None):
        data = subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", "-depth", "8", "ppm:-"],
                              capture_output=True, check=True, timeout=30).stdout
        if name:
            os.makedirs(SHOTS, exist_ok=True)
            subprocess.run(["convert", "ppm:-", os.path.join(SHOTS, name + ".png")],
                           input=data, check=True, timeout=30)
        return Image.from_ppm(data)

    def open_other_window(self, x, y, width, height):
        """Another program's window on the same screen; returns (id, process). The
        window lasts until the process's standard input is closed."""
        process = subprocess.Popen([OTHER_WINDOW, str(x), str(y), str(width), str(height)], env=self.env,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.others.append(process)
        return process.stdout.readline().decode().strip(), process

    def focus(self, window):
        """Gives the keyboard to `window`, as a click on it would under a window manager."""
        self.x("xdotool", "windowfocus", "--sync", window)

    def request_close(self):
        subprocess.run([SEND_CLOSE, self.window], env=self.env, check=True, timeout=30)

    def wait(self, timeout=20):
        try:
            self.stdout, self.stderr = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.stdout, self.stderr = self.process.communicate()
            raise
        self.returncode = self.process.returncode
        return self.returncode

    def file(self, name):
        path = os.path.join(self.workdir, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def close(self):
        for other in self.others:
            other.stdin.close()
            other.wait(timeout=10)
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()
        if self.server:
            self.server.stop()
        shutil.rmtree(self.workdir, ignore_errors=True)


def wait_for_line(session, wanted, timeout=240):
    """Reads the program's output until a line equal to `wanted` arrives."""
    deadline = time.time() + timeout
    fd = session.process.stdout.fileno()
    pending = getattr(session, "pending_output", b"")
    while time.time() < deadline:
        lines = pending.split(b"\n")
        for index, line in enumerate(lines[:-1]):
            if line.decode() == wanted:
                session.pending_output = b"\n".join(lines[index + 1:])
                return
        ready, _, _ = select.select([fd], [], [], 1.0)
        if ready:
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            pending += chunk
    raise AssertionError("no %r from the program; it said: %r" % (wanted, pending))
