# SDL2: window, events, audio device and the primary surface in platform/; the
# plane benchmarks use it directly as their reference.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
