#include "platform/window/Window.h"

#include "platform/Sdl.h"
#include "platform/text/TextCodec.h"
#include "platform/Thread.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
namespace {

struct Queue;

// A message sent from one thread to a window of another, waiting for its answer.
struct SentMessage
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false; // under the sender's queue lock
    std::shared_ptr<Queue> sender;
};

struct Queue
{
    DWORD threadId = 0;
    std::mutex lock;
    std::condition_variable cv;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int quitCode = 0;
    bool alive = true;
};

struct WindowRecord
{
    HWND handle = nullptr;
    DWORD owner = 0;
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
    Uint32 sdlId = 0;
    SDL_Renderer* renderer = nullptr;
    bool rendererHandedOut = false; // the screen presents; the background is its business
    std::vector<std::string> lines; // list box
    int selection = -1;
};

struct Registry
{
    std::mutex lock;
    std::map<DWORD, std::shared_ptr<Queue>> queues;
    std::map<std::uintptr_t, std::shared_ptr<WindowRecord>> windows;
    std::map<std::string, WNDPROC> classes;
    std::uintptr_t nextHandle = 0x10000;
    int realWindows = 0;
    HWND focus = nullptr;
    int cursorCount = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::function<void(const std::string&, const std::string&)> messageBox;
};

// Never destroyed: the queues of threads that end during process exit still
// unregister from it.
Registry& Reg()
{
    static Registry* registry = new Registry;
    return *registry;
}

std::atomic<bool> g_activationRequested{false};

void Answer(SentMessage& message, LRESULT result)
{
    Queue& q = *message.sender;
    {
        std::lock_guard<std::mutex> guard(q.lock);
        message.result = result;
        message.done = true;
    }
    q.cv.notify_all();
}

// Owns the calling thread's queue: when the thread ends, the queue leaves the
// registry and every message still waiting to be answered is answered with 0.
struct QueueOwner
{
    std::shared_ptr<Queue> queue;
    ~QueueOwner()
    {
        if (!queue) return;
        {
            std::lock_guard<std::mutex> guard(Reg().lock);
            Reg().queues.erase(queue->threadId);
        }
        std::deque<std::shared_ptr<SentMessage>> pending;
        {
            std::lock_guard<std::mutex> guard(queue->lock);
            queue->alive = false;
            pending.swap(queue->sent);
            queue->posted.clear();
        }
        for (auto& message : pending)
            Answer(*message, 0);
    }
};

std::shared_ptr<Queue> CurrentQueue()
{
    thread_local QueueOwner owner;
    if (!owner.queue) {
        auto q = std::make_shared<Queue>();
        q->threadId = CurrentThreadId();
        std::lock_guard<std::mutex> guard(Reg().lock);
        Reg().queues[q->threadId] = q;
        owner.queue = q;
    }
    return owner.queue;
}

std::shared_ptr<WindowRecord> FindLocked(HWND hwnd)
{
    auto it = Reg().windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == Reg().windows.end() ? nullptr : it->second;
}

std::shared_ptr<WindowRecord> Find(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    return FindLocked(hwnd);
}

std::shared_ptr<Queue> QueueOfThread(DWORD threadId)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto it = Reg().queues.find(threadId);
    return it == Reg().queues.end() ? nullptr : it->second;
}

LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        auto rec = FindLocked(hwnd);
        if (!rec) return 0;
        proc = rec->proc;
    }
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Answers the messages other threads sent to the calling thread's windows.
void ProcessSent(Queue& q)
{
    for (;;) {
        std::shared_ptr<SentMessage> message;
        {
            std::lock_guard<std::mutex> guard(q.lock);
            if (q.sent.empty()) return;
            message = q.sent.front();
            q.sent.pop_front();
        }
        Answer(*message, CallProc(message->hwnd, message->message, message->wParam, message->lParam));
    }
}

bool PostTo(const std::shared_ptr<Queue>& q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!q) return false;
    {
        std::lock_guard<std::mutex> guard(q->lock);
        if (!q->alive) return false;
        q->posted.push_back(MSG{hwnd, message, wParam, lParam, 0});
    }
    q->cv.notify_all();
    return true;
}

// ---- list box, the one system class with behaviour of its own
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        std::string line = text ? text : "";
        LRESULT index;
        {
            std::lock_guard<std::mutex> guard(Reg().lock);
            auto rec = FindLocked(hwnd);
            if (!rec) return LB_ERR;
            rec->lines.push_back(line);
            index = static_cast<LRESULT>(rec->lines.size()) - 1;
        }
        std::fprintf(stderr, "%s\n", SjisToUtf8(line).c_str());
        return index;
    }
    case LB_GETCOUNT: {
        std::lock_guard<std::mutex> guard(Reg().lock);
        auto rec = FindLocked(hwnd);
        return rec ? static_cast<LRESULT>(rec->lines.size()) : LB_ERR;
    }
    case LB_SETCURSEL: {
        std::lock_guard<std::mutex> guard(Reg().lock);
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

const char* const kSystemClasses[] = {"BUTTON",    "COMBOBOX",  "EDIT",  "LISTBOX",
                                      "MDICLIENT", "SCROLLBAR", "STATIC"};

// ---- SDL events of the main thread's real windows
WPARAM VirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<WPARAM>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WPARAM>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<WPARAM>(key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<WPARAM>(key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

WPARAM MouseKeyState()
{
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    const SDL_Keymod mods = SDL_GetModState();
    WPARAM state = 0;
    if (buttons & SDL_BUTTON_LMASK) state |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) state |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) state |= MK_MBUTTON;
    if (mods & KMOD_SHIFT) state |= MK_SHIFT;
    if (mods & KMOD_CTRL) state |= MK_CONTROL;
    return state;
}

std::shared_ptr<WindowRecord> FindBySdlId(Uint32 id)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    for (auto& [key, rec] : Reg().windows)
        if (rec->sdl && rec->sdlId == id) return rec;
    return nullptr;
}

std::vector<HWND> RealTopLevelWindows()
{
    std::vector<HWND> result;
    std::lock_guard<std::mutex> guard(Reg().lock);
    for (auto& [key, rec] : Reg().windows)
        if (rec->sdl && rec->parent == nullptr && !rec->destroying) result.push_back(rec->handle);
    return result;
}

// Records a change of the minimised state; true when it changed.
bool SetMinimised(HWND hwnd, bool minimised)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto rec = FindLocked(hwnd);
    if (!rec || rec->minimised == minimised) return false;
    rec->minimised = minimised;
    return true;
}

LPARAM ClientSizeParam(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto rec = FindLocked(hwnd);
    return rec ? MakeLParam(rec->client.right, rec->client.bottom) : 0;
}

void Activate(HWND hwnd)
{
    SDL_Window* sdl = GetSdlWindow(hwnd);
    if (!sdl) return;
    SDL_ShowWindow(sdl);
    SDL_RestoreWindow(sdl);
    SDL_RaiseWindow(sdl);
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        if (auto rec = FindLocked(hwnd)) rec->visible = true;
    }
    if (SetMinimised(hwnd, false)) PostMessage(hwnd, WM_SIZE, SIZE_RESTORED, ClientSizeParam(hwnd));
}

// The class background (black) of a window that nothing presents to yet.
void PaintBackground(const std::shared_ptr<WindowRecord>& rec)
{
    SDL_Renderer* renderer = nullptr;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        if (rec->rendererHandedOut || rec->destroying) return;
        if (rec->renderer == nullptr) rec->renderer = SDL_CreateRenderer(rec->sdl, -1, 0);
        renderer = rec->renderer;
    }
    if (renderer == nullptr) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

void TranslateWindowEvent(const SDL_WindowEvent& e)
{
    auto rec = FindBySdlId(e.windowID);
    if (!rec) return;
    HWND hwnd = rec->handle;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        std::lock_guard<std::mutex> guard(Reg().lock);
        Reg().focus = hwnd;
    }
        PostMessage(hwnd, WM_ACTIVATEAPP, 1, 0);
        PostMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        // No window of the process has the focus until one gains it again.
        std::lock_guard<std::mutex> guard(Reg().lock);
        if (Reg().focus == hwnd) Reg().focus = nullptr;
    }
        PostMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
        PostMessage(hwnd, WM_ACTIVATEAPP, 0, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (SetMinimised(hwnd, true)) PostMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (SetMinimised(hwnd, false)) PostMessage(hwnd, WM_SIZE, SIZE_RESTORED, ClientSizeParam(hwnd));
        break;
    case SDL_WINDOWEVENT_MOVED: {
        std::lock_guard<std::mutex> guard(Reg().lock);
        if (auto r = FindLocked(hwnd)) {
            r->client.left = e.data1;
            r->client.top = e.data2;
        }
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        PaintBackground(rec);
        PostMessage(hwnd, WM_PAINT, 0, 0);
        break;
    default:
        break;
    }
}

HWND WindowOfSdlId(Uint32 id)
{
    auto rec = FindBySdlId(id);
    return rec ? rec->handle : nullptr;
}

void TranslateEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        // SIGINT/SIGTERM: ask every real window to close, as its close button would.
        for (HWND hwnd : RealTopLevelWindows())
            PostMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        HWND hwnd = WindowOfSdlId(e.key.windowID);
        const WPARAM vk = VirtualKey(e.key.keysym.sym);
        if (!hwnd || vk == 0) break;
        const bool down = e.type == SDL_KEYDOWN;
        DWORD flags = 1; // repeat count
        if (down && e.key.repeat) flags |= 1u << 30;
        if (!down) flags |= (1u << 30) | (1u << 31);
        PostMessage(hwnd, down ? WM_KEYDOWN : WM_KEYUP, vk, static_cast<LPARAM>(flags));
        break;
    }
    case SDL_MOUSEMOTION: {
        HWND hwnd = WindowOfSdlId(e.motion.windowID);
        if (hwnd) PostMessage(hwnd, WM_MOUSEMOVE, MouseKeyState(), MakeLParam(e.motion.x, e.motion.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        HWND hwnd = WindowOfSdlId(e.button.windowID);
        if (!hwnd) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        UINT message = 0;
        if (e.button.button == SDL_BUTTON_LEFT) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        if (e.button.button == SDL_BUTTON_RIGHT) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        if (e.button.button == SDL_BUTTON_MIDDLE) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        if (message) PostMessage(hwnd, message, MouseKeyState(), MakeLParam(e.button.x, e.button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        HWND hwnd = WindowOfSdlId(e.wheel.windowID);
        if (!hwnd) break;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const WPARAM wParam =
            MouseKeyState() | (static_cast<WPARAM>(static_cast<WORD>(e.wheel.y * WHEEL_DELTA)) << 16);
        PostMessage(hwnd, WM_MOUSEWHEEL, wParam, MakeLParam(x, y));
        break;
    }
    default:
        break;
    }
}

// Turns waiting SDL events into messages (main thread, while it has real windows).
void PumpSdl()
{
    if (!IsMainThread()) return;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        if (Reg().realWindows == 0) return;
    }
    if (g_activationRequested.exchange(false)) {
        auto windows = RealTopLevelWindows();
        if (!windows.empty()) Activate(windows.front());
    }
    SDL_Event e;
    while (SDL_PollEvent(&e))
        TranslateEvent(e);
}

bool MainThreadHasRealWindows()
{
    if (!IsMainThread()) return false;
    std::lock_guard<std::mutex> guard(Reg().lock);
    return Reg().realWindows > 0;
}

} // namespace

// ---- queues

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == nullptr) return PostTo(CurrentQueue(), nullptr, message, wParam, lParam);
    auto rec = Find(hwnd);
    if (!rec) return false;
    return PostTo(QueueOfThread(rec->owner), hwnd, message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto rec = Find(hwnd);
    if (!rec) return 0;
    if (rec->owner == CurrentThreadId()) return CallProc(hwnd, message, wParam, lParam);
    auto target = QueueOfThread(rec->owner);
    if (!target) return 0;
    auto me = CurrentQueue();
    auto sent = std::make_shared<SentMessage>();
    *sent = SentMessage{hwnd, message, wParam, lParam, 0, false, me};
    {
        std::lock_guard<std::mutex> guard(target->lock);
        if (!target->alive) return 0;
        target->sent.push_back(sent);
    }
    target->cv.notify_all();
    for (;;) {
        ProcessSent(*me);
        std::unique_lock<std::mutex> guard(me->lock);
        if (sent->done) return sent->result;
        if (!me->sent.empty()) continue;
        me->cv.wait(guard, [&] { return sent->done || !me->sent.empty(); });
    }
}

int GetMessage(MSG* msg)
{
    auto q = CurrentQueue();
    for (;;) {
        ProcessSent(*q);
        PumpSdl();
        const bool poll = MainThreadHasRealWindows();
        std::unique_lock<std::mutex> guard(q->lock);
        if (!q->sent.empty()) continue;
        if (!q->posted.empty()) {
            *msg = q->posted.front();
            q->posted.pop_front();
            return msg->message == WM_QUIT ? 0 : 1;
        }
        if (q->quit) {
            q->quit = false;
            *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, 0};
            return 0;
        }
        auto ready = [&] { return !q->posted.empty() || !q->sent.empty() || q->quit; };
        if (poll)
            q->cv.wait_for(guard, std::chrono::milliseconds(5),
                           ready); // SDL events have no wake-up of their own
        else
            q->cv.wait(guard, ready);
    }
}

bool PeekMessage(MSG* msg, bool remove)
{
    auto q = CurrentQueue();
    ProcessSent(*q);
    PumpSdl();
    std::lock_guard<std::mutex> guard(q->lock);
    if (!q->posted.empty()) {
        *msg = q->posted.front();
        if (remove) q->posted.pop_front();
        return true;
    }
    if (q->quit) {
        if (remove) q->quit = false;
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, 0};
        return true;
    }
    return false;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (msg == nullptr || msg->hwnd == nullptr) return 0;
    return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

bool TranslateMessage(const MSG*)
{
    return false;
}

void PostQuitMessage(int exitCode)
{
    auto q = CurrentQueue();
    {
        std::lock_guard<std::mutex> guard(q->lock);
        q->quit = true;
        q->quitCode = exitCode;
    }
    q->cv.notify_all();
}

// ---- classes and windows

bool IsSystemClassName(const std::string& className)
{
    for (const char* name : kSystemClasses)
        if (className == name) return true;
    return false;
}

bool RegisterWindowClass(const std::string& className, WNDPROC proc)
{
    if (className.empty() || IsSystemClassName(className)) return false;
    std::lock_guard<std::mutex> guard(Reg().lock);
    return Reg().classes.emplace(className, proc).second;
}

HWND CreateWindow(const std::string& className, const std::string& caption, DWORD style, int x, int y,
                  int width, int height, HWND parent)
{
    auto rec = std::make_shared<WindowRecord>();
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        if (IsSystemClassName(className)) {
            rec->proc = className == "LISTBOX" ? &ListBoxProc : &DefWindowProc;
        } else {
            auto it = Reg().classes.find(className);
            if (it == Reg().classes.end()) return nullptr;
            rec->proc = it->second;
        }
        if (parent != nullptr && !FindLocked(parent)) return nullptr;
    }
    CurrentQueue();
    rec->owner = CurrentThreadId();
    rec->className = className;
    rec->style = style;
    rec->parent = parent;
    rec->visible = (style & WS_VISIBLE) != 0;
    rec->client =
        RECT{x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y, std::max(width, 0), std::max(height, 0)};

    if (IsMainThread() && parent == nullptr) {
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (!AcquireVideo()) return nullptr;
        const int sx = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x;
        const int sy = y == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y;
        rec->sdl = SDL_CreateWindow(SjisToUtf8(caption).c_str(), sx, sy, std::max(width, 1),
                                    std::max(height, 1), SDL_WINDOW_HIDDEN);
        if (rec->sdl == nullptr) {
            ReleaseVideo();
            return nullptr;
        }
        // The renderer is made while the window is hidden: SDL replaces the
        // system window when its renderer needs other window flags (OpenGL),
        // and a window replaced after it is shown flickers and changes its id.
        rec->renderer = SDL_CreateRenderer(rec->sdl, -1, 0);
        rec->sdlId = SDL_GetWindowID(rec->sdl);
        int px = 0, py = 0;
        SDL_GetWindowPosition(rec->sdl, &px, &py);
        rec->client.left = px;
        rec->client.top = py;
    }

    HWND hwnd;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        hwnd = reinterpret_cast<HWND>(Reg().nextHandle);
        Reg().nextHandle += 4;
        rec->handle = hwnd;
        Reg().windows[reinterpret_cast<std::uintptr_t>(hwnd)] = rec;
        if (rec->sdl) ++Reg().realWindows;
    }
    CallProc(hwnd, WM_CREATE, 0, 0);
    if (rec->sdl && rec->visible) SDL_ShowWindow(rec->sdl);
    return hwnd;
}

bool DestroyWindow(HWND hwnd)
{
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        auto rec = FindLocked(hwnd);
        if (!rec || rec->destroying) return false;
        rec->destroying = true;
    }
    CallProc(hwnd, WM_DESTROY, 0, 0);
    CallProc(hwnd, WM_NCDESTROY, 0, 0);
    std::shared_ptr<WindowRecord> rec;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        rec = FindLocked(hwnd);
        Reg().windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
        if (Reg().focus == hwnd) Reg().focus = nullptr;
        if (rec && rec->sdl) --Reg().realWindows;
    }
    if (rec && rec->sdl) {
        if (rec->renderer) SDL_DestroyRenderer(rec->renderer);
        SDL_DestroyWindow(rec->sdl);
        ReleaseVideo();
    }
    return true;
}

bool IsWindow(HWND hwnd)
{
    return Find(hwnd) != nullptr;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE) DestroyWindow(hwnd);
    return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto rec = FindLocked(hwnd);
    if (!rec) return nullptr;
    WNDPROC previous = rec->proc;
    rec->proc = proc;
    return previous;
}

std::intptr_t SetWindowUserData(HWND hwnd, std::intptr_t value)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto rec = FindLocked(hwnd);
    if (!rec) return 0;
    std::intptr_t previous = rec->userData;
    rec->userData = value;
    return previous;
}

std::intptr_t GetWindowUserData(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto rec = FindLocked(hwnd);
    return rec ? rec->userData : 0;
}

DWORD SetWindowStyle(HWND hwnd, DWORD style)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto rec = FindLocked(hwnd);
    if (!rec) return 0;
    DWORD previous = rec->style;
    rec->style = style;
    return previous;
}

DWORD GetWindowStyle(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto rec = FindLocked(hwnd);
    return rec ? rec->style : 0;
}

DWORD GetWindowThreadId(HWND hwnd)
{
    auto rec = Find(hwnd);
    return rec ? rec->owner : 0;
}

bool ShowWindow(HWND hwnd, int command)
{
    auto rec = Find(hwnd);
    if (!rec) return false;
    SDL_Window* sdl = IsMainThread() ? rec->sdl : nullptr;
    bool wasVisible;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        wasVisible = rec->visible;
        rec->visible = command != SW_HIDE;
    }
    switch (command) {
    case SW_HIDE:
        if (sdl) SDL_HideWindow(sdl);
        break;
    case SW_MINIMIZE:
        if (sdl) SDL_MinimizeWindow(sdl);
        if (SetMinimised(hwnd, true)) SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        if (sdl) {
            SDL_ShowWindow(sdl);
            SDL_RestoreWindow(sdl);
        }
        if (SetMinimised(hwnd, false)) SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, ClientSizeParam(hwnd));
        break;
    default:
        if (sdl) SDL_ShowWindow(sdl);
        break;
    }
    return wasVisible;
}

bool IsWindowVisible(HWND hwnd)
{
    auto rec = Find(hwnd);
    if (!rec) return false;
    std::lock_guard<std::mutex> guard(Reg().lock);
    return rec->visible;
}

bool IsIconic(HWND hwnd)
{
    auto rec = Find(hwnd);
    if (!rec) return false;
    std::lock_guard<std::mutex> guard(Reg().lock);
    return rec->minimised;
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    (void)insertAfter;
    auto rec = Find(hwnd);
    if (!rec) return false;
    SDL_Window* sdl = IsMainThread() ? rec->sdl : nullptr;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        if (!(flags & SWP_NOMOVE)) {
            rec->client.left = x;
            rec->client.top = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            rec->client.right = std::max(width, 0);
            rec->client.bottom = std::max(height, 0);
        }
    }
    if (sdl) {
        if (!(flags & SWP_NOSIZE)) SDL_SetWindowSize(sdl, std::max(width, 1), std::max(height, 1));
        if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(sdl, x, y);
    }
    return true;
}

bool GetWindowPlacement(HWND hwnd, RECT* rect)
{
    auto rec = Find(hwnd);
    if (!rec || rect == nullptr) return false;
    std::lock_guard<std::mutex> guard(Reg().lock);
    *rect = RECT{rec->client.left, rec->client.top, rec->client.left + rec->client.right,
                 rec->client.top + rec->client.bottom};
    return true;
}

HWND SetFocus(HWND hwnd)
{
    auto rec = Find(hwnd);
    std::lock_guard<std::mutex> guard(Reg().lock);
    HWND previous = Reg().focus;
    if (rec) Reg().focus = hwnd;
    return previous;
}

HWND GetFocus()
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    return Reg().focus;
}

void AdjustWindowRect(RECT* rect, DWORD, bool hasMenu)
{
    if (rect != nullptr && hasMenu) rect->top -= GetMenuHeight();
}

namespace {
std::atomic<int> g_menuHeightForTest{0};
}

int GetMenuHeight()
{
    return g_menuHeightForTest.load();
}

void SetMenuHeightForTest(int height)
{
    g_menuHeightForTest = height;
}

void GetScreenSize(int* width, int* height)
{
    int w = 0, h = 0;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        w = Reg().screenWidth;
        h = Reg().screenHeight;
    }
    if (w == 0 && IsMainThread() && AcquireVideo()) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            w = mode.w;
            h = mode.h;
            std::lock_guard<std::mutex> guard(Reg().lock);
            Reg().screenWidth = w;
            Reg().screenHeight = h;
        }
        ReleaseVideo();
    }
    if (w == 0) {
        w = 640;
        h = 480;
    }
    if (width) *width = w;
    if (height) *height = h;
}

int ShowCursor(bool show)
{
    int count;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        count = Reg().cursorCount += show ? 1 : -1;
    }
    if (MainThreadHasRealWindows()) SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return count;
}

void EnableTextInput(bool enable)
{
    if (!MainThreadHasRealWindows()) return;
    if (enable)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SetMessageBoxHandler(std::function<void(const std::string&, const std::string&)> handler)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    Reg().messageBox = std::move(handler);
}

void ShowMessageBox(HWND owner, const std::string& text, const std::string& caption)
{
    std::function<void(const std::string&, const std::string&)> handler;
    {
        std::lock_guard<std::mutex> guard(Reg().lock);
        handler = Reg().messageBox;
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

std::vector<std::string> GetListBoxLines(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto rec = FindLocked(hwnd);
    return rec ? rec->lines : std::vector<std::string>();
}

SDL_Window* GetSdlWindow(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto rec = FindLocked(hwnd);
    return rec ? rec->sdl : nullptr;
}

SDL_Renderer* GetSdlRenderer(HWND hwnd)
{
    if (!IsMainThread()) return nullptr;
    std::lock_guard<std::mutex> guard(Reg().lock);
    auto rec = FindLocked(hwnd);
    if (!rec || !rec->sdl) return nullptr;
    if (rec->renderer == nullptr) rec->renderer = SDL_CreateRenderer(rec->sdl, -1, 0);
    if (rec->renderer) rec->rendererHandedOut = true;
    return rec->renderer;
}

bool RequestActivation()
{
    if (RealTopLevelWindows().empty()) return false;
    g_activationRequested = true;
    return true;
}

} // namespace platform
