/*
 * A handler set by SetMessageBoxHandler replaces the box entirely. Without one, the Shift-JIS text
 * and caption are converted to UTF-8 and shown with SDL, parented to the owner's SDL window only
 * on the main thread. When the main thread has no real windows, or SDL reports failure, the text
 * goes to standard error as "caption: text".
 */
#include "platform/window/MessageBox.h"

#include "platform/Thread.h"
#include "platform/text/TextCodec.h"
#include "platform/window/Window.h"
#include "platform/window/WindowRegistry.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

struct Handler
{
    std::mutex lock;
    std::function<void(const std::string&, const std::string&)> handler;
};

Handler& TheHandler()
{
    static Handler* handler = new Handler;
    return *handler;
}

} // namespace

void SetMessageBoxHandler(std::function<void(const std::string&, const std::string&)> handler)
{
    std::lock_guard<std::mutex> guard(TheHandler().lock);
    TheHandler().handler = std::move(handler);
}

void ShowMessageBox(HWND owner, const std::string& text, const std::string& caption)
{
    std::function<void(const std::string&, const std::string&)> handler;
    {
        std::lock_guard<std::mutex> guard(TheHandler().lock);
        // The handler is copied out, so it runs without the lock held and may itself call
        // SetMessageBoxHandler.
        handler = TheHandler().handler;
    }
    if (handler) {
        handler(text, caption);
        return;
    }
    const std::string utf8Text = SjisToUtf8(text);
    const std::string utf8Caption = SjisToUtf8(caption);
    SDL_Window* parent = IsMainThread() ? GetSdlWindow(owner) : nullptr;
    if (MainThreadHasRealWindows() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, utf8Caption.c_str(), utf8Text.c_str(), parent) ==
            0)
        return;
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
}

} // namespace platform
