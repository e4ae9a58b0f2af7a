#pragma once

#include "platform/window/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

// Icon resources: pictures the program carries by name (registered before its
// windows are made, as a resource file would hold them), given to window
// classes. Every real window of a class with an icon shows it (in its frame
// and the desktop's task list); a class without one shows none.
namespace platform {

struct IconPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, rows top down
};

// Registers the icon resource of the name (replacing one of the same name);
// false for an empty picture or pixels that do not match its size.
bool RegisterIconResource(const std::string& name, const IconPicture& picture);
bool HasIconResource(const std::string& name);
// Drops every resource and every class's icon.
void ResetIconResources();

// Gives the class the icon resource of the name; false (the class then has
// no icon) when there is no such resource.
bool SetWindowClassIcon(const std::string& className, const std::string& iconName);

// The picture the window's system window was given as its icon; empty when
// it shows none (main thread).
IconPicture GetWindowIcon(HWND hwnd);

// For CreateWindow and DestroyWindow: gives the class's icon to a new real
// window; lets go of it before the window goes.
void ShowClassIcon(const std::string& className, SDL_Window* window);
void ForgetWindowIcon(SDL_Window* window);

} // namespace platform
