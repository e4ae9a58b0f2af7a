# pixman: the reference of the blend, add and quad benchmarks, which composite
# the same pictures with it. Used nowhere else.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
