#pragma once

#include "platform/window/Messages.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

// The windows of the process, for platform/window/ only: every window's record
// by handle, the registered classes and the focus. One lock guards all of it;
// window procedures are never called under it.
namespace platform {

struct WindowRecord
{
    HWND handle = nullptr;
    DWORD owner = 0; // the thread that created it
    std::string className;
    WNDPROC proc = nullptr;
    std::intptr_t userData = 0;
    DWORD style = 0;
    HWND parent = nullptr;
    bool visible = false;
    bool minimised = false;
    bool destroying = false;
    RECT client{0, 0, 0, 0}; // position and size of the client area
    SDL_Window* sdl = nullptr;
    std::uint32_t sdlId = 0;
    SDL_Renderer* renderer = nullptr;
    bool rendererHandedOut = false; // the screen presents; the background is its business
    std::vector<std::string> lines; // list box
    int selection = -1;             // list box
};

struct WindowRegistry
{
    std::mutex lock;
    std::map<std::uintptr_t, std::shared_ptr<WindowRecord>> windows;
    std::map<std::string, WNDPROC> classes;
    std::uintptr_t nextHandle = 0x10000;
    int realWindows = 0; // windows with an SDL window
    HWND focus = nullptr;
    int cursorCount = 0;
    int screenWidth = 0; // 0 until the desktop was asked
    int screenHeight = 0;
};

// The one registry; never destroyed, so threads ending during process exit
// still find it.
WindowRegistry& Windows();

// The record of a window, or null; FindLocked with the registry's lock held.
std::shared_ptr<WindowRecord> FindLocked(HWND hwnd);
std::shared_ptr<WindowRecord> FindWindow(HWND hwnd);
std::shared_ptr<WindowRecord> FindWindowBySdlId(std::uint32_t id);

// The thread that owns the window; 0 when it does not exist.
DWORD WindowOwnerThread(HWND hwnd);
// Calls the window's procedure (in the calling thread); 0 when there is no window.
LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The real (SDL) top-level windows, oldest first.
std::vector<HWND> RealTopLevelWindows();
// Records a change of the minimised state; true when it changed.
bool SetMinimised(HWND hwnd, bool minimised);
// WM_SIZE's lParam for the window's client size.
LPARAM ClientSizeParam(HWND hwnd);
// The calling thread is the main thread and it has real windows.
bool MainThreadHasRealWindows();

} // namespace platform
