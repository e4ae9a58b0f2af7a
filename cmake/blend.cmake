# The blend and quad benchmarks composite the same pictures with pixman as
# their reference; pixman is used nowhere else.
if(VMO_BENCH)
  pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
  list(APPEND VMO_BENCH_LIBS PkgConfig::PIXMAN)
endif()
