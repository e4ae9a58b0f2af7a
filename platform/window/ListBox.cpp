#include "platform/window/ListBox.h"

#include "platform/text/TextCodec.h"
#include "platform/window/Window.h"
#include "platform/window/WindowRegistry.h"

#include <cstdio>
#include <mutex>

namespace platform {

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        std::string line = text ? text : "";
        LRESULT index;
        {
            std::lock_guard<std::mutex> guard(Windows().lock);
            auto rec = FindLocked(hwnd);
            if (!rec) return LB_ERR;
            rec->lines.push_back(line);
            index = static_cast<LRESULT>(rec->lines.size()) - 1;
        }
        std::fprintf(stderr, "%s\n", SjisToUtf8(line).c_str());
        return index;
    }
    case LB_GETCOUNT: {
        std::lock_guard<std::mutex> guard(Windows().lock);
        auto rec = FindLocked(hwnd);
        return rec ? static_cast<LRESULT>(rec->lines.size()) : LB_ERR;
    }
    case LB_SETCURSEL: {
        std::lock_guard<std::mutex> guard(Windows().lock);
        auto rec = FindLocked(hwnd);
        if (!rec) return LB_ERR;
        const long long index = static_cast<long long>(static_cast<std::intptr_t>(wParam));
        if (index < 0 || index >= static_cast<long long>(rec->lines.size())) {
            rec->selection = -1;
            return LB_ERR;
        }
        rec->selection = static_cast<int>(index);
        return static_cast<LRESULT>(index);
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

std::vector<std::string> GetListBoxLines(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    auto rec = FindLocked(hwnd);
    return rec ? rec->lines : std::vector<std::string>();
}

} // namespace platform
