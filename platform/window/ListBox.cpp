/*
 * Gives the list box class its behaviour by keeping its lines and selection in the window's
 * registry record, read and written only under Windows().lock. Each changing message edits the
 * record under the lock and calls ListBoxChanged after the lock is released. GetListBoxLines and
 * GetListBoxContent return copies taken under the lock.
 */
#include "platform/window/ListBox.h"

#include "platform/ui/ListBoxView.h"
#include "platform/window/Window.h"
#include "platform/window/WindowRegistry.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace platform {

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        LRESULT index;
        {
            std::lock_guard<std::mutex> guard(Windows().lock);
            auto rec = FindLocked(hwnd);
            if (!rec) return LB_ERR;
            // A null string adds an empty line. The answer is the new line's index: with two lines
            // present, the third gets 2.
            rec->lines.emplace_back(text ? text : "");
            index = static_cast<LRESULT>(rec->lines.size()) - 1;
        }
        ListBoxChanged(hwnd, false);
        return index;
    }
    case LB_GETCOUNT: {
        std::lock_guard<std::mutex> guard(Windows().lock);
        auto rec = FindLocked(hwnd);
        return rec ? static_cast<LRESULT>(rec->lines.size()) : LB_ERR;
    }
    case LB_SETCURSEL: {
        LRESULT result;
        {
            std::lock_guard<std::mutex> guard(Windows().lock);
            auto rec = FindLocked(hwnd);
            if (!rec) return LB_ERR;
            // Going through intptr_t lets a WPARAM of -1 become -1 rather than a huge unsigned
            // value.
            const long long index = static_cast<long long>(static_cast<std::intptr_t>(wParam));
            if (index < 0 || index >= static_cast<long long>(rec->lines.size())) {
                rec->selection = -1;
                result = LB_ERR;
            } else {
                rec->selection = static_cast<int>(index);
                result = static_cast<LRESULT>(index);
            }
        }
        // This runs on the error path too, since the selection was cleared there.
        ListBoxChanged(hwnd, true);
        return result;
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

bool GetListBoxContent(HWND hwnd, std::size_t from, ListBoxContent* content)
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    auto rec = FindLocked(hwnd);
    if (!rec || content == nullptr) return false;
    content->count = rec->lines.size();
    content->selection = rec->selection;
    content->lines.assign(rec->lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, rec->lines.size())),
                          rec->lines.end());
    return true;
}

} // namespace platform
