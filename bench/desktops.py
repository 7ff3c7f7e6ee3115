"""The desktops the benchmark measures in besides bench/run's X server: a second X server for
the hand-over, a session bus of its own with the accessibility bus and registry on it, a
headless weston with its timeline stream, and a headless sway with its IPC. Each daemon leads a session of its own; stopping
it ends every process left in that session, and every wait on it has a deadline."""

import json
import os
import signal
import socket
import struct
import subprocess
import time
from pathlib import Path


class DesktopError(Exception):
    pass


def wait_until(seconds, check, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.05)
    raise DesktopError(f"{what} within {seconds} s")


def succeeds(command, env, seconds=5):
    try:
        return subprocess.run(command, env=env, capture_output=True, timeout=seconds).returncode == 0
    except subprocess.TimeoutExpired:
        return False


# However the benchmark ends, no daemon of its own outlives this.
LIFETIME = ["timeout", "--kill-after=10", "3600"]


class Daemons:
    """Starts daemons, each in a session of its own and ended after an hour at the latest, and
    ends them all, children included."""

    def __init__(self, tmp):
        self.tmp = Path(tmp)
        self.leaders = []

    def start(self, name, command, env, **kwargs):
        log = open(self.tmp / f"{name}.log", "wb")
        process = subprocess.Popen(LIFETIME + command, env=env, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True, **kwargs)
        log.close()
        self.leaders.append(process)
        return process

    def log(self, name):
        path = self.tmp / f"{name}.log"
        return path.read_text(errors="replace")[-2000:] if path.exists() else ""

    @staticmethod
    def session_members(leader):
        members = []
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
            except OSError:
                continue
            # After the name: state, parent, group, session.
            if int(fields[3]) == leader:
                members.append(int(entry.name))
        return members

    def stop(self):
        for process in reversed(self.leaders):
            for pid in [process.pid] + self.session_members(process.pid):
                try:
                    os.kill(pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        deadline = time.monotonic() + 5
        for process in self.leaders:
            try:
                process.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                pass
            for pid in [process.pid] + self.session_members(process.pid):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            process.poll()


def start_x_server(daemons, name):
    """An Xvfb of its own; returns its DISPLAY."""
    read, write = os.pipe()
    daemons.start(name, ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp", "-noreset"], os.environ, pass_fds=(write,))
    os.close(write)
    number = b""
    deadline = time.monotonic() + 20
    with os.fdopen(read, "rb", buffering=0) as pipe:
        os.set_blocking(pipe.fileno(), False)
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise DesktopError(f"Xvfb named no display within 20 s: {daemons.log(name)}")
            try:
                chunk = pipe.read(16)
            except BlockingIOError:
                chunk = None
            if chunk == b"":
                raise DesktopError(f"Xvfb ended: {daemons.log(name)}")
            number += chunk or b""
            if not chunk:
                time.sleep(0.02)
    return ":" + number.decode().strip()


SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def start_accessible_session(daemons, env):
    """A session bus of its own, with no services to start on demand, the accessibility bus
    launched on it, its registry running and accessibility switched on, as on a GNOME
    desktop with a screen reader. Returns the variables a program there sees."""
    socket = daemons.tmp / "session-bus"
    config = daemons.tmp / "session-bus.conf"
    config.write_text(SESSION_BUS_CONFIG.format(socket=socket))
    daemons.start("session-bus", ["dbus-daemon", "--nofork", f"--config-file={config}"], env)
    wait_until(20, socket.exists, "the session bus did not start")
    bus = dict(env, DBUS_SESSION_BUS_ADDRESS=f"unix:path={socket}")
    bus.pop("AT_SPI_BUS_ADDRESS", None)
    daemons.start("at-spi-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], bus)
    send = ["dbus-send", "--session", "--print-reply", "--reply-timeout=2000", "--dest=org.a11y.Bus",
            "/org/a11y/bus"]
    wait_until(20, lambda: succeeds(send + ["org.a11y.Bus.GetAddress"], bus),
               "the accessibility bus did not start")
    if not succeeds(send + ["org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                            "string:IsEnabled", "variant:boolean:true"], bus):
        raise DesktopError("cannot switch accessibility on")
    address = subprocess.run(send + ["org.a11y.Bus.GetAddress"], env=bus, capture_output=True,
                             text=True, timeout=5).stdout.split('"')[1]
    # The registry starts on demand; a call starts it before the first program needs it.
    if not succeeds(["dbus-send", f"--bus={address}", "--print-reply", "--reply-timeout=5000",
                     "--dest=org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                     "org.freedesktop.DBus.Peer.Ping"], bus, seconds=10):
        raise DesktopError(f"the accessibility registry did not start: {daemons.log('at-spi-bus')}")
    return {"DBUS_SESSION_BUS_ADDRESS": bus["DBUS_SESSION_BUS_ADDRESS"],
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}


class Weston:
    """A headless weston with its desktop shell, and its timeline stream read as it comes:
    the moments, on CLOCK_MONOTONIC, at which it takes each surface's commits with damage."""

    def __init__(self, daemons, env):
        self.socket = f"quindle-bench-{os.getpid()}"
        self.env = dict(env, WAYLAND_DISPLAY=self.socket)
        runtime = Path(env["XDG_RUNTIME_DIR"])
        daemons.start("weston", ["weston", "--backend=headless-backend.so", "--use-pixman",
                                 "--width=1280", "--height=1024", "--idle-time=0", "--debug",
                                 f"--socket={self.socket}"], self.env)
        wait_until(20, (runtime / self.socket).exists, "weston did not start")
        wait_until(20, lambda: "panel for output" in self.scene_graph(),
                   "weston's desktop shell did not start")
        self.timeline_path = daemons.tmp / "timeline.json"
        with open(self.timeline_path, "wb") as out:
            daemons.leaders.append(subprocess.Popen(
                LIFETIME + ["weston-debug", "timeline"], env=self.env, stdout=out, stderr=subprocess.DEVNULL,
                stdin=subprocess.DEVNULL, start_new_session=True))
        self.timeline = open(self.timeline_path, "rb")
        self.rest = b""
        self.surfaces = {}  # timeline id -> its description

    def scene_graph(self):
        try:
            return subprocess.run(["weston-debug", "scene-graph"], env=self.env, capture_output=True,
                                  text=True, timeout=5).stdout
        except subprocess.TimeoutExpired:
            return ""

    def commits(self):
        """The commits with damage written to the timeline since the last call, as (seconds,
        surface id, surface description)."""
        self.rest += self.timeline.read()
        *lines, self.rest = self.rest.split(b"\n")
        found = []
        for line in lines:
            try:
                point = json.loads(line)
            except ValueError:
                continue
            if point.get("type") == "weston_surface":
                self.surfaces[point["id"]] = point.get("desc", "")
            elif point.get("N") == "core_commit_damage":
                seconds, nanoseconds = point["T"]
                found.append((seconds + nanoseconds / 1e9, point["ws"], self.surfaces.get(point["ws"], "")))
        return found


class Sway:
    """A headless sway, which draws windows' frames itself, and the moments at which it maps
    the windows of a process, as its IPC tells its subscribers. sway refuses to run as root:
    run by root, it runs as an ordinary user of a user namespace of its own, whose files the
    rest of the machine sees as root's."""

    def __init__(self, daemons, env):
        found = daemons.tmp / "sway.env"
        config = daemons.tmp / "sway.conf"
        config.write_text("output HEADLESS-1 resolution 1280x1024 position 0 0\n"
                          "xwayland disable\n"
                          f"exec sh -c 'echo \"$WAYLAND_DISPLAY $SWAYSOCK\" >{found}.part && mv {found}.part {found}'\n")
        command = ["sway", "-c", str(config)]
        if os.geteuid() == 0:
            command = ["unshare", "--user", "--map-user=1000", "--map-group=1000", "--"] + command
        own = dict(env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                   WLR_HEADLESS_OUTPUTS="1")
        own.pop("DISPLAY", None)
        daemons.start("sway", command, own)
        wait_until(20, lambda: found.exists() and found.read_text().count(" ") == 1, "sway did not start")
        self.socket, self.ipc = found.read_text().split()
        self.env = dict(env, WAYLAND_DISPLAY=self.socket)

    def watch_windows(self):
        """A connection subscribed to window events, with a read deadline."""
        connection = socket.socket(socket.AF_UNIX)
        connection.settimeout(5)
        connection.connect(self.ipc)
        payload = json.dumps(["window"]).encode()
        connection.sendall(b"i3-ipc" + struct.pack("=II", len(payload), 2) + payload)
        self.message(connection)
        return connection

    @staticmethod
    def message(connection):
        def exactly(size):
            data = b""
            while len(data) < size:
                chunk = connection.recv(size - len(data))
                if not chunk:
                    raise DesktopError("sway closed its IPC connection")
                data += chunk
            return data
        size, _ = struct.unpack("=II", exactly(14)[6:])
        return json.loads(exactly(size))

    def mapped(self, connection, pid, deadline):
        """Waits for sway to map a window of process pid; returns the moment it told of it."""
        while time.monotonic() < deadline:
            event = self.message(connection)
            if event.get("change") == "new" and event.get("container", {}).get("pid") == pid:
                return time.monotonic()
        raise DesktopError(f"sway mapped no window of {pid} in time")
