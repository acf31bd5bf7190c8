"""A private JACK server on the dummy driver for host-side tests, and the tools around it.

Every process runs with HOME (and XDG_CONFIG_HOME) in the test's work folder and with its
own server name (JACK_DEFAULT_SERVER), so tests never touch the user's files or a real
server, and never collide with each other.
"""
import array
import os
import shutil
import signal
import subprocess
import sys
import time
import wave


def isolate_shared_memory():
    """Runs this script again in its own mount namespace with a private /dev/shm, when the
    system allows it.

    JACK keeps one registry of servers in /dev/shm with room for eight, and a server that
    dies without unregistering leaves its entry behind; only a later server of the same name
    reclaims it. Test servers have names of their own, so such leftovers would fill the
    registry for good ("Too many servers already active"). A private /dev/shm holds this
    test's server alone and vanishes with it.
    """
    if os.environ.get("TORVANEL_PRIVATE_SHM") or not shutil.which("unshare"):
        return
    command = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        command += ["--user", "--map-root-user"]
    mount = "mount -t tmpfs tmpfs /dev/shm"
    if subprocess.run(command + ["sh", "-c", mount], capture_output=True).returncode != 0:
        return
    os.environ["TORVANEL_PRIVATE_SHM"] = "1"
    os.execvp(command[0], command + ["sh", "-c", mount + ' && exec "$0" "$@"', sys.executable] + sys.argv)


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


class JackSession:
    def __init__(self, work, **environment):
        """Starts afresh in the folder `work`; `environment` adds variables."""
        self.work = os.path.abspath(work)
        shutil.rmtree(self.work, ignore_errors=True)
        self.processes = []
        home = os.path.join(self.work, "home")
        self.env = dict(os.environ)
        self.env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "JACK_DEFAULT_SERVER": "torvanel-test-%d" % os.getpid(),
            "GSETTINGS_BACKEND": "memory",
            "NO_AT_BRIDGE": "1",
        })
        self.env.update(environment)
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)

    def start(self, args, **kwargs):
        log = open(os.path.join(self.work, os.path.basename(args[0]) + "-%d.log" % len(self.processes)), "w")
        process = subprocess.Popen(args, env=self.env, stdout=log, stderr=subprocess.STDOUT, **kwargs)
        self.processes.append(process)
        return process

    def run(self, args, timeout=10):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=timeout)

    def stop(self, process):
        if process.poll() is None:
            process.send_signal(signal.SIGINT)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def close(self):
        for process in reversed(self.processes):
            self.stop(process)

    def ports(self):
        try:
            return self.run(["jack_lsp"], timeout=5).stdout.splitlines()
        except subprocess.TimeoutExpired:
            return []

    def wait_for(self, condition, what, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if condition():
                return
            time.sleep(0.25)
        fail("timed out waiting for " + what)

    def wait_for_port(self, port, what, timeout=30):
        self.wait_for(lambda: port in self.ports(), what, timeout)

    def start_server(self):
        self.start(["jackd", "--no-realtime", "-t", "5000", "-n", self.env["JACK_DEFAULT_SERVER"],
                    "-d", "dummy", "-r", "48000", "-p", "1024"])
        self.wait_for_port("system:playback_1", "the JACK server")

    def play_notes(self, note, midi_input):
        """Starts a sequencer that hits `note` four times a second into `midi_input`."""
        name = "seq-%d" % len(self.processes)
        sequencer = self.start(["jack_midiseq", name, "12000", "0", str(note), "3000"])
        self.wait_for_port(name + ":out", "the sequencer")
        connected = self.run(["jack_connect", name + ":out", midi_input])
        if connected.returncode != 0:
            fail("cannot connect the sequencer to %s: %s" % (midi_input, connected.stderr))
        return sequencer

    def peak_of_recording(self, ports, seconds=1):
        """Records `ports` for a while and returns the 16-bit peak."""
        recording = os.path.join(self.work, "recording-%d.wav" % len(self.processes))
        self.run(["jack_rec", "-f", recording, "-d", str(seconds)] + ports, timeout=20 + seconds)
        with wave.open(recording) as w:
            samples = array.array("h", w.readframes(w.getnframes()))
        return max((abs(s) for s in samples), default=0)
