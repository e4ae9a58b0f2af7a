# The additive blit benchmarks compare our saturating add with pixman's
# PIXMAN_OP_ADD on the same pixels.
if(VMO_BENCH AND NOT VMO_FUZZ)
  pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
  list(APPEND VMO_BENCH_LIBS PkgConfig::PIXMAN)
endif()

# The saturating-arithmetic test walks every pair of 16-bit words; optimised
# and vectorised it takes seconds instead of minutes (sanitizers stay on).
if(VMO_TESTS)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/add/SaturatingPixelTest.cpp
                              PROPERTIES COMPILE_OPTIONS -O3)
endif()

# That test keeps every core busy for a few seconds: it runs alone, so that
# tests that wait for a window or a clock are not starved meanwhile. (The
# test is added after this fragment is read, hence the deferred call.)
if(VMO_TESTS)
  cmake_language(DEFER CALL set_tests_properties add PROPERTIES RUN_SERIAL TRUE)
endif()
