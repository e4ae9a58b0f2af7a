# Xlib: what SDL does not ask of an X window manager for the program's
# windows (platform/window/Activation.cpp): which window is the active one.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
