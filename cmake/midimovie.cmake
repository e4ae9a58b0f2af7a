# MIDI synthesis and movie pictures for platform/: libfluidsynth renders the
# sequencer's events into our mixer, libswscale converts movie frames into the
# caller's pixel layout (the other libav* libraries come from audio.cmake).
pkg_check_modules(VMO_MIDIMOVIE REQUIRED IMPORTED_TARGET fluidsynth libswscale)
list(APPEND VMO_PLATFORM_PRIVATE_LIBS PkgConfig::VMO_MIDIMOVIE)
# The benchmarks compare against fluidsynth and libswscale used directly.
list(APPEND VMO_BENCH_LIBS PkgConfig::VMO_MIDIMOVIE)
