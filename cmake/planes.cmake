# The plane benchmarks compare our blits with SDL's pixel conversion and
# blitting, so they call SDL directly.
list(APPEND VMO_BENCH_LIBS PkgConfig::SDL2)
