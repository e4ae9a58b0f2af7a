# libfluidsynth renders the MIDI sequencer's events into our mixer (platform/);
# the MIDI benchmark uses it directly as its reference.
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
