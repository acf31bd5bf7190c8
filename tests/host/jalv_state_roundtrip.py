#!/usr/bin/env python3
"""The LV2 bundle in a host no one here wrote: jalv on JACK's dummy driver.

1. jalv.gtk3 loads the instrument with part C muted and saves its state through its own
   "Save" command (driven with xdotool on the test's X display).
2. jalv restores that state into a fresh instance; notes are sent with jack_midiseq and
   the output is recorded with jack_rec. C notes must now be silent and D notes audible,
   while a fresh instance plays C notes: the mute travelled only in the instrument's
   own state, since it is a parameter and not a control port.

Usage: jalv_state_roundtrip.py LV2_FOLDER WORK_FOLDER  (needs DISPLAY)
"""
import os
import subprocess
import sys
import time

from jack_session import JackSession, fail, isolate_shared_memory

URI = "https://pelgrin.audio/plugins/torvanel"
C_NOTE, D_NOTE = 36, 38


class Session(JackSession):
    def __init__(self, lv2_folder, work):
        super().__init__(work, LV2_PATH=lv2_folder)

    def xdotool(self, *args):
        return self.run(["xdotool"] + list(args)).stdout.split()

    def save_state_from_gui(self, state_folder):
        gui = self.start(["jalv.gtk3", "-g", "-c", "torvanel_C_Mute=1", "--jack-name", "torvanel-gui", URI])
        dialog = []

        def save_dialog_is_open():
            windows = self.xdotool("search", "--name", "^Torvanel$")
            if windows:
                self.xdotool("windowfocus", windows[0])
                self.xdotool("key", "--window", windows[0], "ctrl+s")
                time.sleep(0.5)
            dialog[:] = self.xdotool("search", "--name", "^Save State$")
            return bool(dialog)

        self.wait_for(save_dialog_is_open, "jalv's Save State dialog", timeout=60)
        time.sleep(1.0)
        self.xdotool("windowfocus", "--sync", dialog[0])
        self.xdotool("key", "--window", dialog[0], "ctrl+l")
        time.sleep(0.5)
        self.xdotool("type", "--window", dialog[0], "--delay", "20", state_folder)
        time.sleep(0.5)
        self.xdotool("key", "--window", dialog[0], "Return")
        state_file = os.path.join(state_folder, "state.ttl")
        self.wait_for(lambda: os.path.exists(state_file) and os.path.getsize(state_file) > 0, "the saved state")
        time.sleep(0.5)
        self.stop(gui)
        with open(state_file) as f:
            if "torvanel" not in f.read():
                fail("the saved state holds nothing of the instrument")

    def peak_of_notes(self, note, state_folder=None):
        name = "torvanel-%d" % len(self.processes)
        args = ["jalv", "-n", name] + (["-l", state_folder] if state_folder else []) + [URI]
        host = self.start(args, stdin=subprocess.PIPE)
        self.wait_for_port(name + ":in", "the instrument's MIDI input")
        sequencer = self.play_notes(note, name + ":in")
        peak = self.peak_of_recording([name + ":audio_out_1", name + ":audio_out_2"])
        self.stop(sequencer)
        self.stop(host)
        return peak


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    session = Session(sys.argv[1], sys.argv[2])
    try:
        session.start_server()
        state_folder = os.path.join(session.work, "saved-state")
        session.save_state_from_gui(state_folder)
        fresh_c = session.peak_of_notes(C_NOTE)
        restored_c = session.peak_of_notes(C_NOTE, state_folder)
        restored_d = session.peak_of_notes(D_NOTE, state_folder)
    finally:
        session.close()

    print("peaks: fresh C %d, restored C %d, restored D %d" % (fresh_c, restored_c, restored_d))
    if fresh_c < 100:
        fail("a fresh instance is silent")
    if restored_c > 0:
        fail("the restored instance forgot that part C is muted")
    if restored_d < 100:
        fail("the restored instance is silent")


if __name__ == "__main__":
    isolate_shared_memory()
    main()
