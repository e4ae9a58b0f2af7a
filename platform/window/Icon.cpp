/*
 * Keeps two maps under one mutex: pictures registered by name, and the picture each window class
 * was given. SetWindowClassIcon copies the resource's shared pointer into the class map, so
 * registering a name again later leaves classes already linked to the old picture unchanged.
 * ShowClassIcon turns a class's picture into an ARGB surface, hands it to SDL and parks it on the
 * window under kIconData. GetWindowIcon reads that parked surface back, and ForgetWindowIcon frees
 * it, so it must run before the window is destroyed.
 */
#include "platform/window/Icon.h"

#include "platform/window/Window.h"

#include <SDL.h>

#include <map>
#include <memory>
#include <mutex>

namespace platform {
namespace {

// The name under which a real window keeps the surface it was given as its
// icon (SDL copies the picture; this one tells what was handed over).
constexpr const char* kIconData = "dorvenka.icon";

// Both maps hold immutable pictures by shared pointer, so a class entry and a resource entry can
// share one copy.
struct Icons
{
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const IconPicture>> resources;
    std::map<std::string, std::shared_ptr<const IconPicture>> classes;
};

// Never destroyed: windows made during the process's exit still look here.
Icons& TheIcons()
{
    static Icons* icons = new Icons;
    return *icons;
}

} // namespace

bool RegisterIconResource(const std::string& name, const IconPicture& picture)
{
    // The pixel count must equal width times height: a 16x16 picture needs exactly 256 entries,
    // and 255 or 257 is refused, as is any zero or negative side.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
        return false;
    std::lock_guard<std::mutex> guard(TheIcons().lock);
    // The picture is copied into a new immutable object; surfaces already built for windows are
    // not touched.
    TheIcons().resources[name] = std::make_shared<const IconPicture>(picture);
    return true;
}

bool HasIconResource(const std::string& name)
{
    std::lock_guard<std::mutex> guard(TheIcons().lock);
    return TheIcons().resources.count(name) != 0;
}

void ResetIconResources()
{
    std::lock_guard<std::mutex> guard(TheIcons().lock);
    TheIcons().resources.clear();
    TheIcons().classes.clear();
}

bool SetWindowClassIcon(const std::string& className, const std::string& iconName)
{
    std::lock_guard<std::mutex> guard(TheIcons().lock);
    auto it = TheIcons().resources.find(iconName);
    if (it == TheIcons().resources.end()) {
        // A failed lookup also drops any icon the class had, so the class then shows none.
        TheIcons().classes.erase(className);
        return false;
    }
    TheIcons().classes[className] = it->second;
    return true;
}

void ShowClassIcon(const std::string& className, SDL_Window* window)
{
    if (window == nullptr) return;
    std::shared_ptr<const IconPicture> icon;
    {
        std::lock_guard<std::mutex> guard(TheIcons().lock);
        auto it = TheIcons().classes.find(className);
        if (it == TheIcons().classes.end()) return;
        // Only the pointer is copied under the lock; the surface is built outside it, and the held
        // pointer keeps the picture alive even if ResetIconResources runs meanwhile.
        icon = it->second;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, icon->width, icon->height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    // Rows are copied one at a time because the surface pitch may exceed width times 4; a width of
    // 10 copies 40 bytes into each row of pitch bytes.
    for (int y = 0; y < icon->height; ++y)
        SDL_memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                   icon->pixels.data() + static_cast<std::size_t>(y) * icon->width,
                   static_cast<std::size_t>(icon->width) * 4);
    // On a second call for the same window, SDL_SetWindowData hands back the earlier surface,
    // which is freed below.
    SDL_SetWindowIcon(window, surface);
    // The window keeps the surface it was given until it goes.
    if (SDL_Surface* previous = static_cast<SDL_Surface*>(SDL_SetWindowData(window, kIconData, surface)))
        SDL_FreeSurface(previous);
}

void ForgetWindowIcon(SDL_Window* window)
{
    if (window == nullptr) return;
    // Storing null takes the surface out; a second call finds nothing and does nothing.
    if (SDL_Surface* surface = static_cast<SDL_Surface*>(SDL_SetWindowData(window, kIconData, nullptr)))
        SDL_FreeSurface(surface);
}

IconPicture GetWindowIcon(HWND hwnd)
{
    IconPicture picture;
    SDL_Window* window = GetSdlWindow(hwnd);
    const SDL_Surface* surface =
        window ? static_cast<const SDL_Surface*>(SDL_GetWindowData(window, kIconData)) : nullptr;
    // A handle with no SDL window, or a window never given an icon, yields a 0x0 picture with no
    // pixels.
    if (surface == nullptr) return picture;
    picture.width = surface->w;
    picture.height = surface->h;
    picture.pixels.resize(static_cast<std::size_t>(surface->w) * surface->h);
    // The stored surface was made as 32-bit ARGB by ShowClassIcon, so each row is width times 4
    // bytes, read past its pitch padding.
    for (int y = 0; y < surface->h; ++y)
        SDL_memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * surface->w,
                   static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                   static_cast<std::size_t>(surface->w) * 4);
    return picture;
}

} // namespace platform
