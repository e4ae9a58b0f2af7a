# giflib: the GIF picture decoder in platform/ (giflib has no pkg-config file).
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
find_library(GIF_LIBRARY gif REQUIRED)
add_library(vmo_gif INTERFACE)
target_include_directories(vmo_gif INTERFACE ${GIF_INCLUDE_DIR})
target_link_libraries(vmo_gif INTERFACE ${GIF_LIBRARY})
