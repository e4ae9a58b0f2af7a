#include "platform/ui/ImGuiHost.h"

#include "platform/Thread.h"
#include "platform/display/Presenter.h"
#include "platform/input/KeyScanCodes.h"
#include "platform/input/UiKeys.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/FrameKeyQueue.h"
#include "platform/ui/ImGuiRenderer.h"
#include "platform/ui/ListBoxView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuStripView.h"
#include "platform/ui/UiContext.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

// A track bar's slider is this wide, in the middle of its control.
constexpr float kTrackBarPixels = 24.0f;
constexpr Uint32 kModalFrameMs = 15;

std::string Utf8(const std::string& sjis)
{
    return SjisToUtf8(sjis);
}

// The keys that went down in this frame, as virtual-key codes (both Enter
// keys are VK_RETURN); ImGui's SDL backend keeps the keys by scancode.
std::vector<WPARAM> KeysPressed()
{
    std::vector<WPARAM> keys;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (!ImGui::IsKeyPressed(scancode, false)) continue;
        const WPARAM key = VirtualKeyOfKeycode(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
        if (key != 0) keys.push_back(key);
    }
    return keys;
}

// What the ImGui host draws in: the window carrying the menu (or the one a
// box is shown over), its SDL window and renderer.
class ImGuiHost final : public UiHost
{
  public:
    ~ImGuiHost() override { Shutdown(); }

    int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
    void DrawOverlay(HWND hwnd);
    int TopOffset(HWND hwnd);
    bool TakesEvent(const SDL_Event& event);
    void RunMenuIfOpen();

  protected:
    void RunDialog(HWND owner, const DialogTemplate& dialog) override;

  private:
    bool Ready(HWND hwnd);
    void Shutdown();
    bool IsFullScreen() const;
    bool PointerOnStrip() const;
    // Gives ImGui the pointer as the window's own events placed it.
    void FeedPointer();
    // Gives ImGui an event; keys through the queue that lets each key change
    // once a frame.
    void Feed(const SDL_Event& event);
    // One ImGui frame over the window's last picture: the strip (when it
    // shows) and the content; shown at once when present is set.
    void Frame(const std::function<void()>& content, bool withPicture);
    // The strip, when it shows: in full screen only while the pointer is on
    // it or a menu is open.
    void DrawStrip();
    // Runs frames until done() holds, the events going to ImGui only.
    void ModalLoop(const std::function<void()>& content, const std::function<bool()>& done);
    void DrawDialog(const DialogTemplate& dialog);

    bool m_bReady = false;
    bool m_bFailed = false;
    HWND m_hWnd = nullptr;
    SDL_Window* m_lpWindow = nullptr;
    SDL_Renderer* m_lpRenderer = nullptr;
    ImGuiContext* m_lpContext = nullptr;
    ImGuiRenderer m_glue;
    FrameKeyQueue<SDL_Event> m_keys{[](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }};
    MenuStripView m_strip;
    bool m_bInModal = false;
    bool m_bMenuLoop = false;
    bool m_bCloseAsked = false;
};

bool ImGuiHost::Ready(HWND hwnd)
{
    if (m_bReady) return m_hWnd == hwnd || hwnd == nullptr;
    if (m_bFailed || hwnd == nullptr || !IsMainThread()) return false;
    // The dummy video driver shows nothing to answer a box on.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "dummy") == 0) return false;
    SDL_Window* window = GetSdlWindow(hwnd);
    SDL_Renderer* renderer = window ? GetSdlRenderer(hwnd) : nullptr;
    if (renderer == nullptr) return false;

    m_lpContext = CreateUiContext();
    if (m_lpContext == nullptr) {
        m_bFailed = true;
        return false;
    }
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window)) {
        ImGui::DestroyContext(m_lpContext);
        m_lpContext = nullptr;
        m_bFailed = true;
        return false;
    }
    if (!m_glue.Init(renderer)) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(m_lpContext);
        m_lpContext = nullptr;
        m_bFailed = true;
        return false;
    }
    m_hWnd = hwnd;
    m_lpWindow = window;
    m_lpRenderer = renderer;
    m_bReady = true;
    return true;
}

void ImGuiHost::Shutdown()
{
    if (!m_bReady) return;
    // The renderer goes with the window; the font texture only while it is there.
    if (IsWindow(m_hWnd)) m_glue.Release();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_lpContext);
    m_lpContext = nullptr;
    m_keys.Clear();
    m_bReady = false;
}

bool ImGuiHost::IsFullScreen() const
{
    return m_lpWindow && (SDL_GetWindowFlags(m_lpWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool ImGuiHost::PointerOnStrip() const
{
    int x = 0, y = 0;
    if (SDL_GetMouseFocus() != m_lpWindow) return false;
    SDL_GetMouseState(&x, &y);
    return y >= 0 && y < kMenuStripHeight;
}

void ImGuiHost::FeedPointer()
{
    // The SDL backend of ImGui takes the pointer as the desktop's pointer
    // position less the window's position. Under X, SDL keeps that desktop
    // position from raw input events, which do not always come (synthetic
    // input, some servers and window managers): ImGui then sees the pointer
    // where it was long ago and the strip's items never open. The window's
    // own motion events (the ones the game gets) say where it is.
    ImGuiIO& io = ImGui::GetIO();
    int x = 0, y = 0;
    if (SDL_GetMouseFocus() == m_lpWindow) {
        SDL_GetMouseState(&x, &y);
        io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
    } else {
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
}

void ImGuiHost::Feed(const SDL_Event& e)
{
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
        m_keys.Key(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e);
    else
        ImGui_ImplSDL2_ProcessEvent(&e);
}

void ImGuiHost::DrawStrip()
{
    if (GetMenuWindow() != m_hWnd) return;
    if (IsFullScreen() && !PointerOnStrip() && !m_strip.IsMenuOpen()) return;
    // Under a box or dialog the strip shows but takes nothing.
    m_strip.Draw(m_bInModal && !m_bMenuLoop);
}

void ImGuiHost::Frame(const std::function<void()>& content, bool withPicture)
{
    ImGui::SetCurrentContext(m_lpContext);
    if (withPicture) {
        SDL_SetRenderDrawColor(m_lpRenderer, 0, 0, 0, 255);
        SDL_RenderClear(m_lpRenderer);
        DrawLastPicture(m_hWnd);
    }
    ImGui_ImplSDL2_NewFrame();
    FeedPointer();
    ImGui::NewFrame();
    DrawStrip();
    if (content) content();
    ImGui::Render();
    m_glue.Draw(ImGui::GetDrawData());
    if (withPicture) SDL_RenderPresent(m_lpRenderer);
    // The frame read the keys: the next change of each may go in.
    m_keys.FrameRead();
}

void ImGuiHost::ModalLoop(const std::function<void()>& content, const std::function<bool()>& done)
{
    m_bInModal = true;
    bool quit = false;
    while (!done()) {
        // Asked to quit (a signal): the box or dialog closes as by its close
        // box, a menu just closes, and the request goes on to the game.
        if (quit) {
            m_bCloseAsked = true;
            if (m_bMenuLoop) break;
        }
        // The list boxes of other threads go on showing their lines.
        UpdateListBoxViews();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (ListBoxViewTakesEvent(e)) continue;
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) m_bCloseAsked = true;
            // Every key and button pressed here is the UI's until released.
            NoteUiInput(e, true);
            Feed(e);
        }
        Frame(content, true);
        SDL_Delay(kModalFrameMs);
    }
    m_bInModal = false;
    // The keyboard focus goes back to the game.
    ImGui::FocusWindow(nullptr);
    if (quit) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
}

int ImGuiHost::MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style)
{
    const int byDefault = (style & MB_DEFBUTTON2) ? IDNO : IDYES;
    if (!Ready(owner ? owner : GetMenuWindow()) || m_bInModal) return byDefault;
    int answer = 0;
    bool first = true;
    const std::string title = Utf8(caption) + "##box";
    const std::string body = Utf8(text);
    m_bCloseAsked = false;
    ModalLoop(
        [&] {
            const ImGuiViewport* view = ImGui::GetMainViewport();
            ImGui::SetNextWindowPos(view->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
            ImGui::SetNextWindowFocus();
            const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                           ImGuiWindowFlags_AlwaysAutoResize |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
            ImGui::Begin(title.c_str(), nullptr, flags);
            ImGui::TextUnformatted(body.c_str());
            ImGui::Spacing();
            const ImVec2 size(96, 0);
            if (ImGui::Button("はい(Y)", size)) answer = IDYES;
            if (first && byDefault == IDYES) ImGui::SetItemDefaultFocus();
            ImGui::SameLine();
            if (ImGui::Button("いいえ(N)", size)) answer = IDNO;
            if (first && byDefault == IDNO) ImGui::SetItemDefaultFocus();
            if (ImGui::IsKeyPressed(SDL_SCANCODE_Y, false)) answer = IDYES;
            if (ImGui::IsKeyPressed(SDL_SCANCODE_N, false) || ImGui::IsKeyPressed(SDL_SCANCODE_ESCAPE, false))
                answer = IDNO;
            ImGui::End();
            first = false;
            if (m_bCloseAsked) answer = byDefault;
        },
        [&] { return answer != 0; });
    return answer;
}

void ImGuiHost::DrawDialog(const DialogTemplate& dialog)
{
    const ImGuiViewport* view = ImGui::GetMainViewport();
    const float title = ImGui::GetFrameHeight();
    ImGui::SetNextWindowPos(view->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(dialog.width), dialog.height + title),
                             ImGuiCond_Always);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoScrollbar;
    const std::string caption = Utf8(dialog.caption) + "##dialog";
    ImGui::Begin(caption.c_str(), nullptr, flags);
    const ImVec2 origin = ImGui::GetWindowPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (const DialogControl& c : dialog.controls) {
        if (IsDialogEnded()) break;
        const float left = static_cast<float>(c.rect.left);
        const float top = c.rect.top + title;
        const ImVec2 size(static_cast<float>(c.rect.right - c.rect.left),
                          static_cast<float>(c.rect.bottom - c.rect.top));
        const std::string id = "##" + std::to_string(c.id) + "_" + std::to_string(c.rect.left) + "_" +
                               std::to_string(c.rect.top);
        ImGui::SetCursorPos(ImVec2(left, top));
        ImGui::PushID(id.c_str());
        switch (c.kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            if (ImGui::Button((Utf8(c.text) + id).c_str(), size))
                Deliver(WM_COMMAND, static_cast<WPARAM>(c.id), 0);
            break;
        case ControlKind::Static: {
            const std::string text = Utf8(c.id >= 0 ? GetItemText(c.id) : c.text);
            ImGui::TextUnformatted(text.c_str());
            break;
        }
        case ControlKind::GroupBox: {
            const float half = ImGui::GetTextLineHeight() / 2;
            const ImVec2 a(origin.x + left, origin.y + top + half);
            const ImVec2 b(origin.x + c.rect.right, origin.y + c.rect.bottom + title);
            draw->AddRect(a, b, ImGui::GetColorU32(ImGuiCol_Border));
            ImGui::SetCursorPos(ImVec2(left + 8, top));
            const std::string text = Utf8(c.text);
            const ImVec2 at = ImGui::GetCursorScreenPos();
            const ImVec2 extent = ImGui::CalcTextSize(text.c_str());
            draw->AddRectFilled(ImVec2(at.x - 2, at.y), ImVec2(at.x + extent.x + 2, at.y + extent.y),
                                ImGui::GetColorU32(ImGuiCol_WindowBg));
            ImGui::TextUnformatted(text.c_str());
            break;
        }
        case ControlKind::CheckBox: {
            bool checked = GetCheck(c.id);
            if (ImGui::Checkbox((Utf8(c.text) + id).c_str(), &checked)) {
                SetCheck(c.id, checked);
                Deliver(WM_COMMAND, static_cast<WPARAM>(c.id), 0);
            }
            break;
        }
        case ControlKind::DropDownList: {
            const std::vector<std::string> entries = GetListEntries(c.id);
            const int chosen = GetListSelection(c.id);
            const std::string preview = chosen >= 0 ? Utf8(entries[chosen]) : std::string();
            ImGui::SetNextItemWidth(size.x);
            if (ImGui::BeginCombo(id.c_str(), preview.c_str())) {
                for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
                    const std::string entry = Utf8(entries[i]) + "##" + std::to_string(i);
                    if (ImGui::Selectable(entry.c_str(), i == chosen) && i != chosen) {
                        SetListSelection(c.id, i);
                        Deliver(WM_COMMAND, static_cast<WPARAM>(1 << 16 | c.id), 0);
                    }
                    if (i == chosen) ImGui::SetItemDefaultFocus();
                }
                ImGui::EndCombo();
            }
            break;
        }
        case ControlKind::VerticalTrackBar: {
            // The bar's position 0 is its top; the slider's top is its maximum.
            int low = 0, high = 0;
            GetBarRange(c.id, &low, &high);
            int shown = high - GetBarPos(c.id) + low;
            const float labelHeight = ImGui::GetTextLineHeightWithSpacing();
            const float bar = std::min(size.x, kTrackBarPixels);
            ImGui::SetCursorPos(ImVec2(left + (size.x - bar) / 2, top));
            if (ImGui::VSliderInt(id.c_str(), ImVec2(bar, size.y - labelHeight), &shown, low, high, "")) {
                SetBarPos(c.id, high - shown + low);
                Deliver(WM_VSCROLL, 0, static_cast<LPARAM>(c.id));
            }
            const std::string text = Utf8(c.text);
            const float width = ImGui::CalcTextSize(text.c_str()).x;
            ImGui::SetCursorPos(ImVec2(left + (size.x - width) / 2, top + size.y - labelHeight + 2));
            ImGui::TextUnformatted(text.c_str());
            break;
        }
        }
        ImGui::PopID();
    }
    // Enter and Esc go to the dialog (its default button, its close box)
    // unless an open list has them.
    if (!IsDialogEnded() && !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId))
        for (const WPARAM key : KeysPressed())
            PressKey(key);
    if (!IsDialogEnded() && m_bCloseAsked) {
        m_bCloseAsked = false;
        Deliver(WM_CLOSE, 0, 0);
    }
    ImGui::End();
}

void ImGuiHost::RunDialog(HWND owner, const DialogTemplate& dialog)
{
    if (!Ready(owner ? owner : GetMenuWindow()) || m_bInModal) return;
    m_bCloseAsked = false;
    ModalLoop([&] { DrawDialog(dialog); }, [&] { return IsDialogEnded(); });
}

void ImGuiHost::DrawOverlay(HWND hwnd)
{
    if (m_bInModal || hwnd == nullptr || hwnd != GetMenuWindow() || !Ready(hwnd)) return;
    Frame(nullptr, false);
}

int ImGuiHost::TopOffset(HWND hwnd)
{
    if (hwnd == nullptr || hwnd != GetMenuWindow()) return 0;
    SDL_Window* window = GetSdlWindow(hwnd);
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) return 0;
    return kMenuStripHeight;
}

bool ImGuiHost::TakesEvent(const SDL_Event& e)
{
    if (!m_bReady || m_bInModal) return false;
    ImGui::SetCurrentContext(m_lpContext);
    Feed(e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
    case SDL_MOUSEMOTION:
        return e.motion.windowID == SDL_GetWindowID(m_lpWindow) && (m_strip.IsMenuOpen() || PointerOnStrip());
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.windowID == SDL_GetWindowID(m_lpWindow) &&
               (m_strip.IsMenuOpen() ||
                (e.button.y >= 0 && e.button.y < kMenuStripHeight && (!IsFullScreen() || PointerOnStrip())));
    case SDL_MOUSEWHEEL:
        return m_strip.IsMenuOpen();
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Alt brings the keyboard to the strip; while it is there the keys
        // are the menu's.
        if (e.key.keysym.scancode == SDL_SCANCODE_LALT || e.key.keysym.scancode == SDL_SCANCODE_RALT)
            return true;
        return m_strip.IsMenuOpen() || (io.WantCaptureKeyboard && GImGui->NavWindow != nullptr &&
                                        GImGui->NavLayer == ImGuiNavLayer_Menu);
    case SDL_TEXTINPUT:
        return m_strip.IsMenuOpen();
    default:
        return false;
    }
}

void ImGuiHost::RunMenuIfOpen()
{
    if (!m_bReady || m_bInModal || !m_strip.IsMenuOpen()) return;
    // A menu is open: the game stands still until it closes.
    m_bMenuLoop = true;
    ModalLoop(nullptr, [&] { return !m_strip.IsMenuOpen(); });
    m_bMenuLoop = false;
}

ImGuiHost& Host()
{
    static ImGuiHost* host = new ImGuiHost; // used until the process ends
    return *host;
}

} // namespace

UiHost& TheImGuiHost()
{
    return Host();
}

void DrawUiOverlay(HWND hwnd)
{
    Host().DrawOverlay(hwnd);
}

int PictureTopOffset(HWND hwnd)
{
    return Host().TopOffset(hwnd);
}

bool UiTakesEvent(const SDL_Event& event)
{
    return Host().TakesEvent(event);
}

void RunOpenMenu()
{
    Host().RunMenuIfOpen();
}

} // namespace platform
