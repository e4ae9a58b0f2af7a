# Images: the picture decoders in platform/ (libpng, libjpeg, giflib).
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
find_library(GIF_LIBRARY gif REQUIRED)
add_library(vmo_gif INTERFACE)
target_include_directories(vmo_gif INTERFACE ${GIF_INCLUDE_DIR})
target_link_libraries(vmo_gif INTERFACE ${GIF_LIBRARY})
list(APPEND VMO_PLATFORM_PRIVATE_LIBS PkgConfig::PNG PkgConfig::JPEG vmo_gif)

# The packed-image benchmark's reference unpacks the same pixels with zlib.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
list(APPEND VMO_BENCH_LIBS PkgConfig::ZLIB)

# A tiny image plug-in for a made-up extension, loaded by the image tests from
# a game folder they make (build/<preset>/test-plugins/ifvtx.spi).
if(VMO_TESTS)
  add_library(vmo_test_plugin MODULE ${CMAKE_SOURCE_DIR}/tests/fixtures/plugin/ifvtx.c)
  target_include_directories(vmo_test_plugin PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(vmo_test_plugin PROPERTIES PREFIX "" OUTPUT_NAME ifvtx SUFFIX ".spi"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-plugins)
  cmake_language(DEFER CALL add_dependencies test_images vmo_test_plugin)
endif()
