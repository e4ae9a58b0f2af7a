/*
 * Looks up and updates window records in the single registry; each call takes the registry lock
 * itself, except FindLocked, which expects the caller to hold it.
 */
#include "platform/window/WindowRegistry.h"

#include "platform/Thread.h"

namespace platform {

WindowRegistry& Windows()
{
    static WindowRegistry* registry = new WindowRegistry;
    return *registry;
}

std::shared_ptr<WindowRecord> FindLocked(HWND hwnd)
{
    auto it = Windows().windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == Windows().windows.end() ? nullptr : it->second;
}

std::shared_ptr<WindowRecord> FindWindow(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    return FindLocked(hwnd);
}

std::shared_ptr<WindowRecord> FindWindowBySdlId(std::uint32_t id)
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    // A linear scan; records without an SDL window are skipped, so their sdlId of 0 never matches.
    for (auto& [key, rec] : Windows().windows)
        if (rec->sdl && rec->sdlId == id) return rec;
    return nullptr;
}

DWORD WindowOwnerThread(HWND hwnd)
{
    auto rec = FindWindow(hwnd);
    return rec ? rec->owner : 0;
}

LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> guard(Windows().lock);
        auto rec = FindLocked(hwnd);
        if (!rec) return 0;
        // The procedure is copied under the lock and called after its release, since a procedure
        // that calls back into the registry would otherwise block on the non-recursive mutex.
        proc = rec->proc;
    }
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

std::vector<HWND> RealTopLevelWindows()
{
    std::vector<HWND> result;
    std::lock_guard<std::mutex> guard(Windows().lock);
    for (auto& [key, rec] : Windows().windows)
        if (rec->sdl && rec->parent == nullptr && !rec->destroying) result.push_back(rec->handle);
    return result;
}

bool SetMinimised(HWND hwnd, bool minimised)
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    auto rec = FindLocked(hwnd);
    // Returning false when nothing changes lets ShowWindow send WM_SIZE once per transition.
    if (!rec || rec->minimised == minimised) return false;
    rec->minimised = minimised;
    return true;
}

LPARAM ClientSizeParam(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    auto rec = FindLocked(hwnd);
    return rec ? MakeLParam(rec->client.right, rec->client.bottom) : 0;
}

bool MainThreadHasRealWindows()
{
    if (!IsMainThread()) return false;
    std::lock_guard<std::mutex> guard(Windows().lock);
    return Windows().realWindows > 0;
}

} // namespace platform
