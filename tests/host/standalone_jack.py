#!/usr/bin/env python3
"""The standalone program plays through JACK (here its dummy driver).

Its audio settings (the framework's own settings file in the test's home folder) select
JACK. Once it runs, its outputs must be silent; then a sequencer sends notes to its JACK
MIDI input and its outputs must carry sound.

Usage: standalone_jack.py STANDALONE_PROGRAM WORK_FOLDER  (needs DISPLAY)
"""
import os
import sys

from jack_session import JackSession, fail, isolate_shared_memory

CLIENT = "Torvanel"
MIDI_INPUT = "Torvanel MIDI:midi_in"
OUTPUTS = [CLIENT + ":out_1", CLIENT + ":out_2"]

# The framework's standalone settings: its audio device setup, stored as XML.
AUDIO_SETTINGS = """<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName=""
                 audioDeviceRate="48000.0" audioDeviceBufferSize="1024"/>
  </VALUE>
</PROPERTIES>
"""


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    program = os.path.abspath(sys.argv[1])
    session = JackSession(sys.argv[2])
    with open(os.path.join(session.env["HOME"], ".config", "Torvanel.settings"), "w") as f:
        f.write(AUDIO_SETTINGS)
    try:
        session.start_server()
        session.start([program])
        for port in OUTPUTS + [MIDI_INPUT]:
            session.wait_for_port(port, "the standalone program's port " + port, timeout=60)
        before = session.peak_of_recording(OUTPUTS)
        session.play_notes(36, MIDI_INPUT)
        during = session.peak_of_recording(OUTPUTS)
    finally:
        session.close()

    print("peaks: without notes %d, with notes %d" % (before, during))
    if before > 0:
        fail("the standalone program sounds without notes")
    if during < 100:
        fail("the standalone program is silent while notes arrive through JACK MIDI")


if __name__ == "__main__":
    isolate_shared_memory()
    main()
