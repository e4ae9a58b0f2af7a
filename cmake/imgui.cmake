# Dear ImGui draws the menu strip, the message boxes and the dialogs in the
# game window (platform/ui); its core, FreeType font builder and SDL2 event
# backend come from the library, the renderer glue is ours.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
