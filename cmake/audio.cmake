# Sound decoding for platform/: libavformat, libavcodec, libavutil, libswresample.
pkg_check_modules(VMO_AUDIO_AV REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample)
list(APPEND VMO_PLATFORM_PRIVATE_LIBS PkgConfig::VMO_AUDIO_AV)
# The decode benchmark compares against libavcodec used directly.
list(APPEND VMO_BENCH_LIBS PkgConfig::VMO_AUDIO_AV)
