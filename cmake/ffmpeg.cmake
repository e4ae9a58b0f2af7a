# libavformat, libavcodec, libavutil, libswresample and libswscale: sound and
# movie decoding and movie frame conversion in platform/; the decode and movie
# benchmarks use them directly as their reference.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample libswscale)
