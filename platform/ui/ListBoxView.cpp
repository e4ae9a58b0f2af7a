#include "platform/ui/ListBoxView.h"

#include "platform/Sdl.h"
#include "platform/Thread.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/ImGuiFont.h"
#include "platform/ui/ImGuiRenderer.h"
#include "platform/ui/UiContext.h"
#include "platform/window/Activation.h"
#include "platform/window/ListBox.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_freetype.h>
#include <imgui_internal.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr float kFontPixels = 12.0f;
constexpr float kLinePitch = 16.0f;
constexpr float kTextLeft = 2.0f;
constexpr float kScrollBarWidth = 17.0f;
// Frames drawn after a change: the one that shows it and one more for what
// ImGui lays out from the frame before (the pointer over the scroll bar).
constexpr int kFramesAfterChange = 2;
// How long after a view went the window that has the focus keeps it.
constexpr Uint32 kKeepFocusMs = 1000;

constexpr ImU32 Rgb(int r, int g, int b)
{
    return IM_COL32(r, g, b, 255);
}
constexpr ImU32 kBackground = Rgb(255, 255, 255);
constexpr ImU32 kText = Rgb(0, 0, 0);
constexpr ImU32 kHighlight = Rgb(0, 120, 215);
constexpr ImU32 kHighlightText = Rgb(255, 255, 255);

struct View
{
    HWND hwnd = nullptr;
    std::string caption;
    // Written by any thread under the views' lock.
    bool changed = true;
    bool selectionSet = false;
    std::atomic<bool> gone{false};

    // The rest belongs to the main thread.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Uint32 windowId = 0;
    bool shown = false;
    bool failed = false;
    RECT placed{0, 0, 0, 0}; // the list box's place when it was last applied
    ImGuiContext* context = nullptr;
    ImGuiRenderer glue;
    ImFontGlyphRangesBuilder glyphs;
    ImVector<ImWchar> ranges; // in use by the atlas until it is built again
    bool fontStale = true;
    std::vector<std::string> lines; // UTF-8
    int selection = -1;
    bool scrollToSelection = false;
    float scrollY = 0.0f;
    int framesToDraw = kFramesAfterChange;
    Uint32 lastFrameTicks = 0;
    ListBoxViewState state;
};

struct Views
{
    std::mutex lock;
    std::vector<std::shared_ptr<View>> list;
    std::atomic<int> count{0};
    // The main thread's window that last had the keyboard focus (SDL id).
    Uint32 focusOwner = 0;
    // Until then, that window losing the focus gets it back (SDL ticks).
    Uint32 keepFocusUntil = 0;
};

// Never destroyed: list boxes of threads that end during the exit still
// report here.
Views& TheViews()
{
    static Views* views = new Views;
    return *views;
}

std::vector<std::shared_ptr<View>> Snapshot()
{
    std::lock_guard<std::mutex> guard(TheViews().lock);
    return TheViews().list;
}

std::shared_ptr<View> ViewOfWindowId(Uint32 id)
{
    if (id == 0) return nullptr;
    for (auto& view : Snapshot())
        if (view->windowId == id) return view;
    return nullptr;
}

// ---- drawing

// Adds the characters of the text that the font atlas lacks.
void NoteGlyphs(View& view, const std::string& text)
{
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        unsigned int c = 0;
        const int n = ImTextCharFromUtf8(&c, p, end);
        if (n <= 0) break;
        p += n;
        if (c <= IM_UNICODE_CODEPOINT_MAX && !view.glyphs.GetBit(c)) {
            view.glyphs.AddChar(static_cast<ImWchar>(c));
            view.fontStale = true;
        }
    }
}

// Builds the atlas for the characters seen so far (the lines' characters
// only: the whole Japanese range would take long to render). Context current.
bool BuildFont(View& view)
{
    ImGuiIO& io = ImGui::GetIO();
    view.glue.Release();
    io.Fonts->Clear();
    view.ranges.clear();
    view.glyphs.BuildRanges(&view.ranges);
    // Bi-level glyphs, as a list box's small text is drawn: antialiased, the
    // face's thin strokes (the underscore) fade away at this size.
    AddFaceToAtlas(FaceKind::Gothic, kFontPixels, view.ranges.Data,
                   ImGuiFreeTypeBuilderFlags_Monochrome | ImGuiFreeTypeBuilderFlags_MonoHinting, "list box");
    view.fontStale = false;
    return io.Fonts->Build() && view.glue.Init(view.renderer);
}

// The list's rows: the selected one highlighted, the view scrolled as the
// list box asked. Context current, inside a frame.
void DrawRows(View& view)
{
    const ImGuiIO& io = ImGui::GetIO();
    const int count = static_cast<int>(view.lines.size());
    const float height = io.DisplaySize.y;
    float scroll = view.scrollY;
    if (view.scrollToSelection && view.selection >= 0) {
        // As little as brings the selected line into view.
        const float top = view.selection * kLinePitch;
        if (top + kLinePitch > scroll + height) scroll = top + kLinePitch - height;
        if (top < scroll) scroll = top;
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, scroll));
        view.scrollToSelection = false;
    }
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::SetNextWindowContentSize(ImVec2(0.0f, count * kLinePitch));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
    ImGui::Begin("##lines", nullptr, flags);
    view.scrollY = ImGui::GetScrollY();
    const ImVec2 origin = ImGui::GetWindowPos();
    const float width = ImGui::GetWindowContentRegionMax().x;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const int first = std::max(0, static_cast<int>(std::floor(view.scrollY / kLinePitch)));
    const int last = std::min(count - 1, static_cast<int>(std::floor((view.scrollY + height) / kLinePitch)));
    for (int i = first; i <= last; ++i) {
        const float y = origin.y + i * kLinePitch - view.scrollY;
        const bool selected = i == view.selection;
        if (selected)
            draw->AddRectFilled(ImVec2(origin.x, y), ImVec2(origin.x + width, y + kLinePitch), kHighlight);
        const std::string& text = view.lines[static_cast<std::size_t>(i)];
        draw->AddText(ImVec2(origin.x + kTextLeft, y + (kLinePitch - kFontPixels) / 2),
                      selected ? kHighlightText : kText, text.c_str(), text.c_str() + text.size());
    }
    ListBoxViewState& state = view.state;
    state.lineCount = count;
    state.selection = view.selection;
    state.scrollBar = ImGui::GetScrollMaxY() > 0.0f;
    state.firstShown = count > 0 ? static_cast<int>(std::ceil(view.scrollY / kLinePitch)) : -1;
    state.lastShown =
        count > 0 ? std::min(count, static_cast<int>(std::floor((view.scrollY + height) / kLinePitch))) - 1
                  : -1;
    if (state.lastShown < state.firstShown) state.firstShown = state.lastShown = -1;
    ImGui::End();
}

void DrawFrame(View& view)
{
    if (!view.window || !view.context || view.failed) return;
    ContextScope scope(view.context);
    if (view.fontStale && !BuildFont(view)) {
        view.failed = true;
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    int w = 0, h = 0;
    SDL_GetWindowSize(view.window, &w, &h);
    io.DisplaySize = ImVec2(static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1)));
    const Uint32 now = SDL_GetTicks();
    io.DeltaTime = std::max(now - view.lastFrameTicks, 1u) / 1000.0f;
    view.lastFrameTicks = now;
    ImGui::NewFrame();
    DrawRows(view);
    ImGui::Render();
    io.MouseWheel = 0.0f;
    SDL_SetRenderDrawColor(view.renderer, 255, 255, 255, 255);
    SDL_RenderClear(view.renderer);
    view.glue.Draw(ImGui::GetDrawData());
    SDL_RenderPresent(view.renderer);
}

// ---- the system window

// The window that had the focus gets it back, and is the active window again
// where a window manager made the view the active one.
void GiveFocusBack()
{
    SDL_Window* owner = SDL_GetWindowFromID(TheViews().focusOwner);
    if (owner && (SDL_GetWindowFlags(owner) & (SDL_WINDOW_SHOWN | SDL_WINDOW_MINIMIZED)) == SDL_WINDOW_SHOWN)
        ActivateWithoutRaising(owner);
}

// A window manager may have taken the view for the active window, though
// the focus went back: when the view goes, it hands the focus on to no window
// at all. For a moment the window that had it keeps it.
void KeepFocusAfterHiding()
{
    TheViews().keepFocusUntil = SDL_GetTicks() + kKeepFocusMs;
}

bool MakeContext(View& view)
{
    view.context = ImGui::CreateContext();
    ContextScope scope(view.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowBorderSize = 0.0f;
    style.WindowRounding = 0.0f;
    style.ItemSpacing = ImVec2(0, 0);
    style.ScrollbarSize = kScrollBarWidth;
    style.ScrollbarRounding = 0.0f;
    style.Colors[ImGuiCol_WindowBg] = ImGui::ColorConvertU32ToFloat4(kBackground);
    style.Colors[ImGuiCol_ScrollbarBg] = ImGui::ColorConvertU32ToFloat4(Rgb(240, 240, 240));
    style.Colors[ImGuiCol_ScrollbarGrab] = ImGui::ColorConvertU32ToFloat4(Rgb(205, 205, 205));
    style.Colors[ImGuiCol_ScrollbarGrabHovered] = ImGui::ColorConvertU32ToFloat4(Rgb(166, 166, 166));
    style.Colors[ImGuiCol_ScrollbarGrabActive] = ImGui::ColorConvertU32ToFloat4(Rgb(96, 96, 96));
    // Latin letters and digits from the start; other characters as lines bring them.
    view.glyphs.AddRanges(io.Fonts->GetGlyphRangesDefault());
    return BuildFont(view);
}

void Close(View& view)
{
    if (view.context) {
        {
            ContextScope scope(view.context);
            view.glue.Release();
        }
        ImGui::DestroyContext(view.context);
        view.context = nullptr;
    }
    if (view.window) {
        if (view.renderer) SDL_DestroyRenderer(view.renderer);
        SDL_DestroyWindow(view.window);
        if (view.shown) KeepFocusAfterHiding();
        ReleaseVideo();
    }
    view.renderer = nullptr;
    view.window = nullptr;
    view.windowId = 0;
    view.shown = false;
    view.state.onScreen = false;
}

bool Open(View& view, const RECT& place)
{
    if (!AcquireVideo()) return false;
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (GetWindowStyle(view.hwnd) & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    view.window = SDL_CreateWindow(view.caption.c_str(), place.left, place.top,
                                   std::max<int>(place.right - place.left, 1),
                                   std::max<int>(place.bottom - place.top, 1), flags);
    if (view.window == nullptr) {
        ReleaseVideo();
        return false;
    }
    // Made before the window shows: SDL may replace the system window for
    // its renderer.
    view.renderer = SDL_CreateRenderer(view.window, -1, 0);
    view.windowId = SDL_GetWindowID(view.window);
    AskNotToActivateWhenShown(view.window);
    if (view.renderer == nullptr || !MakeContext(view)) {
        Close(view);
        return false;
    }
    view.placed = place;
    return true;
}

void Show(View& view, bool show)
{
    if (show == view.shown) return;
    view.shown = show;
    if (!show) {
        SDL_HideWindow(view.window);
        KeepFocusAfterHiding();
        return;
    }
    SDL_ShowWindow(view.window);
    // Showing a window may give it the focus (SDL does so on a desktop
    // without a window manager): it goes back at once.
    GiveFocusBack();
    view.framesToDraw = kFramesAfterChange;
}

// Takes the list box's new lines and its selection, which is brought into
// view when it was set.
void Fetch(View& view, bool selectionSet)
{
    ListBoxContent content;
    if (!GetListBoxContent(view.hwnd, view.lines.size(), &content)) return;
    if (content.count < view.lines.size()) {
        view.lines.clear();
        GetListBoxContent(view.hwnd, 0, &content);
    }
    for (const std::string& line : content.lines) {
        view.lines.push_back(SjisToUtf8(line));
        NoteGlyphs(view, view.lines.back());
    }
    view.selection = content.selection;
    if (selectionSet) view.scrollToSelection = true;
    view.framesToDraw = kFramesAfterChange;
}

void Update(View& view)
{
    RECT place;
    const bool exists = GetWindowPlacement(view.hwnd, &place);
    const bool visible = exists && IsWindowVisible(view.hwnd) && !IsIconic(view.hwnd);
    if (!view.window && visible && !view.failed && !Open(view, place)) view.failed = true;
    if (!view.window) return;
    bool changed, selectionSet;
    {
        std::lock_guard<std::mutex> guard(TheViews().lock);
        changed = view.changed;
        selectionSet = view.selectionSet;
        view.changed = view.selectionSet = false;
    }
    if (changed) Fetch(view, selectionSet);
    if (exists && (place.left != view.placed.left || place.top != view.placed.top)) {
        SDL_SetWindowPosition(view.window, place.left, place.top);
        view.placed = place;
    }
    Show(view, visible);
    if (view.shown && view.framesToDraw > 0) {
        --view.framesToDraw;
        DrawFrame(view);
    }
    ListBoxViewState& state = view.state;
    state.onScreen = (SDL_GetWindowFlags(view.window) & SDL_WINDOW_SHOWN) != 0;
    state.title = SDL_GetWindowTitle(view.window);
    SDL_GetWindowSize(view.window, &state.width, &state.height);
    SDL_GetWindowPosition(view.window, &state.x, &state.y);
}

Uint32 WindowIdOf(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_WINDOWEVENT:
        return e.window.windowID;
    case SDL_MOUSEMOTION:
        return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.windowID;
    case SDL_MOUSEWHEEL:
        return e.wheel.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return e.key.windowID;
    case SDL_TEXTINPUT:
        return e.text.windowID;
    case SDL_TEXTEDITING:
        return e.edit.windowID;
    default:
        return 0;
    }
}

void TakeInput(View& view, const ListBoxViewInput& input)
{
    ContextScope scope(view.context);
    ImGuiIO& io = ImGui::GetIO();
    using Kind = ListBoxViewInput::Kind;
    const ImVec2 at(static_cast<float>(input.x), static_cast<float>(input.y));
    switch (input.kind) {
    case Kind::Move:
        io.MousePos = at;
        break;
    case Kind::Press:
    case Kind::Release:
        if (input.button < 0 || input.button > 2) break;
        io.MousePos = at;
        io.MouseDown[input.button] = input.kind == Kind::Press;
        // ImGui reads the buttons once a frame: each change gets a frame of
        // its own, so a click between two looks at the queue is not lost.
        DrawFrame(view);
        break;
    case Kind::Wheel:
        io.MousePos = at;
        io.MouseWheel += input.wheel;
        break;
    case Kind::Leave:
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        break;
    case Kind::Close:
        PostMessage(view.hwnd, WM_CLOSE, 0, 0);
        break;
    case Kind::FocusGained:
        GiveFocusBack();
        break;
    }
    view.framesToDraw = kFramesAfterChange;
}

// The system's event as a person's input to a view; false for other events.
bool InputOfEvent(const SDL_Event& e, ListBoxViewInput* input)
{
    using Kind = ListBoxViewInput::Kind;
    switch (e.type) {
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            input->kind = Kind::Close;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            input->kind = Kind::FocusGained;
        else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
            input->kind = Kind::Leave;
        else
            return false;
        return true;
    case SDL_MOUSEMOTION:
        *input = ListBoxViewInput{Kind::Move, e.motion.x, e.motion.y, 0, 0.0f};
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                           : e.button.button == SDL_BUTTON_RIGHT  ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : -1;
        *input = ListBoxViewInput{e.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release, e.button.x,
                                  e.button.y, button, 0.0f};
        return true;
    }
    case SDL_MOUSEWHEEL: {
        const float y = static_cast<float>(e.wheel.y);
        *input = ListBoxViewInput{Kind::Wheel, e.wheel.mouseX, e.wheel.mouseY, 0,
                                  e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y};
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void AddListBoxView(HWND hwnd, const std::string& caption)
{
    auto view = std::make_shared<View>();
    view->hwnd = hwnd;
    view->caption = caption;
    std::lock_guard<std::mutex> guard(TheViews().lock);
    TheViews().list.push_back(view);
    TheViews().count = static_cast<int>(TheViews().list.size());
}

void ListBoxChanged(HWND hwnd, bool selectionSet)
{
    std::lock_guard<std::mutex> guard(TheViews().lock);
    for (auto& view : TheViews().list)
        if (view->hwnd == hwnd) {
            view->changed = true;
            view->selectionSet = view->selectionSet || selectionSet;
        }
}

void RemoveListBoxView(HWND hwnd)
{
    std::shared_ptr<View> removed;
    {
        std::lock_guard<std::mutex> guard(TheViews().lock);
        for (auto& view : TheViews().list)
            if (view->hwnd == hwnd) view->gone = true;
        if (!IsMainThread()) return;
        auto& list = TheViews().list;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& v) { return v->hwnd == hwnd; });
        if (it == list.end()) return;
        removed = *it;
        list.erase(it);
        TheViews().count = static_cast<int>(list.size());
    }
    Close(*removed);
}

void UpdateListBoxViews()
{
    if (!IsMainThread() || TheViews().count == 0) return;
    std::vector<std::shared_ptr<View>> gone;
    std::vector<std::shared_ptr<View>> live;
    {
        std::lock_guard<std::mutex> guard(TheViews().lock);
        auto& list = TheViews().list;
        for (auto& view : list)
            (view->gone ? gone : live).push_back(view);
        list = live;
        TheViews().count = static_cast<int>(list.size());
    }
    for (auto& view : gone)
        Close(*view);
    // The window a view gives the focus back to.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Window* focused = SDL_GetKeyboardFocus();
        if (focused && !ViewOfWindowId(SDL_GetWindowID(focused)))
            TheViews().focusOwner = SDL_GetWindowID(focused);
    }
    for (auto& view : live)
        Update(*view);
}

bool ListBoxViewsOnScreen()
{
    if (!IsMainThread() || TheViews().count == 0) return false;
    for (auto& view : Snapshot())
        if (view->shown) return true;
    return false;
}

bool ListBoxViewTakesEvent(const SDL_Event& e)
{
    if (!IsMainThread() || TheViews().count == 0) return false;
    const Uint32 id = WindowIdOf(e);
    auto view = ViewOfWindowId(id);
    if (!view) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            TheViews().focusOwner = id;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
            id == TheViews().focusOwner && !SDL_TICKS_PASSED(SDL_GetTicks(), TheViews().keepFocusUntil))
            GiveFocusBack();
        return false;
    }
    ListBoxViewInput input;
    if (view->context && InputOfEvent(e, &input)) TakeInput(*view, input);
    // Uncovered or resized: drawn again.
    if (e.type == SDL_WINDOWEVENT) view->framesToDraw = kFramesAfterChange;
    return true;
}

bool ListBoxViewTakeInput(HWND hwnd, const ListBoxViewInput& input)
{
    if (!IsMainThread()) return false;
    for (auto& view : Snapshot())
        if (view->hwnd == hwnd && view->context && view->shown && !view->gone) {
            TakeInput(*view, input);
            return true;
        }
    return false;
}

bool GetListBoxViewState(HWND hwnd, ListBoxViewState* state)
{
    if (state == nullptr) return false;
    for (auto& view : Snapshot())
        if (view->hwnd == hwnd && !view->gone) {
            *state = view->state;
            return true;
        }
    return false;
}

} // namespace platform
