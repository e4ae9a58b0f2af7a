#include "app/CDebugWindow.h"

#include "platform/text/ShiftJis.h"
#include "platform/text/TextCodec.h"
#include "platform/window/Window.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

namespace {
std::unique_ptr<CDebugWindow>& Holder()
{
    static std::unique_ptr<CDebugWindow> holder;
    return holder;
}
} // namespace

CDebugWindow::~CDebugWindow()
{
    Stop();
}

int CDebugWindow::OnPreCreate(SWindowOption& option)
{
    option.caption = "でばっぐ表示～";
    option.className = "LISTBOX";
    option.width = 300;
    option.height = 200;
    option.style = 0x10EF0100u; // visible, overlapped window, vertical scroll bar, rows of any height
    // Where the desktop puts a new window, not over the middle of the game's
    // picture, which is centred.
    option.centred = false;
    m_bBlockingPump = true;
    return 0;
}

void CDebugWindow::Out(CDebugWindow* window, const char* text)
{
    if (window == nullptr) return;
    HWND hWnd = window->GetHWnd();
    if (hWnd == nullptr) return;
    std::string line = text ? text : "";
    if (!line.empty() && line.back() == '\n') line.pop_back();
    platform::SendMessage(hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    const LRESULT count = platform::SendMessage(hWnd, LB_GETCOUNT, 0, 0);
    if (count != LB_ERR) platform::SendMessage(hWnd, LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
}

CDebugWindow* CDebugWindow::GetInstance()
{
    return Holder().get();
}

void CDebugWindow::DeleteInstance()
{
    Holder().reset();
}

void OpenDebugWindow()
{
    if (Holder() || CAppBase::GetMainApp() == nullptr) return;
    Holder().reset(new CDebugWindow);
    Holder()->Run();
}

void DebugWindowOut(const char* format, ...)
{
    OpenDebugWindow();
    char buffer[512];
    buffer[0] = '\0';
    int n = 0;
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        n = std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        if (n < 0) buffer[0] = '\0';
    }
    if (n >= static_cast<int>(sizeof buffer)) {
        // Cut to 511 bytes: a lead byte whose trail byte was cut off goes too.
        std::size_t length = sizeof buffer - 1;
        std::size_t i = 0;
        while (i < length)
            i += platform::IsSjisLeadByte(static_cast<unsigned char>(buffer[i])) ? 2 : 1;
        if (i > length) buffer[length - 1] = '\0';
    }
    // Every line also goes to standard error, where a terminal shows it,
    // whether or not the window is there (or still there).
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    std::fprintf(stderr, "%s\n", platform::SjisToUtf8(line).c_str());
    CDebugWindow::Out(CDebugWindow::GetInstance(), buffer);
}
