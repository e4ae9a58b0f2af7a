/*
 * Fakes for the platform layer that input code sits on. FakeInputBackend installs itself as the
 * input backend when it is built and puts the previous one back when it is destroyed. Its public
 * fields decide what each step answers: making a service by the component or library route, the
 * keyboard and joystick devices, and the numbered joystick reads. Other fields count what
 * happened. FakeCursor swaps the cursor source in the same way, so both must be destroyed in
 * reverse order of construction. RunInApp runs a test body as the main thread of a real CAppBase
 * application, and SendMouseButtons feeds button messages to that application's window.
 */
#pragma once

#include "app/AppWindow.h"
#include "app/CAppBase.h"
#include "log/CErrorLog.h"
#include "fakes/LogCapture.h"
#include "support/TestPaths.h"

#include "platform/input/InputBackend.h"
#include "platform/display/PictureViewport.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// ---- an input backend whose every step the test controls
struct FakeJoystick
{
    platform::JoystickId id = 0;
    // GetAxisRange returns this pair for whatever axis index it is asked about.
    LONG minimum = 0; // range of both axes
    LONG maximum = 65535;
    LONG x = 32768;
    LONG y = 32768;
    // Read copies all 32 bytes as they are, so the reader decides which bit marks a button as
    // down.
    BYTE buttons[32] = {};
    // When false, EnumerateJoysticks leaves the id out, CreateJoystick and Acquire fail, and a
    // device that was already acquired reads Lost.
    bool attached = true;
    // Each of these four flags makes one setup step fail: device creation, EnablePolling,
    // SetStateFormat and SetWindow.
    bool canCreate = true;
    bool canPoll = true;
    bool formatOk = true;
    bool windowOk = true;
};

struct FakeNumbered
{
    // When false, both GetNumberedJoystickCaps and GetNumberedJoystickPos fail for this number.
    bool answers = false;
    // GetNumberedJoystickCaps hands this back unchanged; the tests fill it as the x range, then
    // the y range, then a button count.
    platform::NumberedJoystickCaps caps{0, 65535, 0, 65535, 32};
    UINT x = 32768;
    UINT y = 32768;
    // Bit n is button n; a basic read keeps only the low 16 bits.
    DWORD buttons = 0;
    // When false, position reads fail while the caps still answer, so the joystick is found but
    // cannot be read.
    bool readOk = true;
};

class FakeInputBackend : public platform::InputBackend
{
  public:
    enum class Component {
        Service,   // the component route gives a service
        NoService, // it succeeds without one
        Fails,     // it fails: the library route is taken
    };

    // ---- what the steps answer
    bool componentsReady = true;
    // Service gives a service that is not ready until Initialize succeeds; NoService returns
    // success and leaves the output untouched.
    Component component = Component::Service;
    bool initializeOk = true;
    bool libraryOk = true;
    bool entryOk = true;
    bool entryCreateOk = true;
    bool keyboardCreateOk = true;
    bool keyboardFormatOk = true;
    bool keyboardWindowOk = true;
    bool focus = true;     // devices can be acquired
    bool lostOnce = false; // the next keyboard read reports the device lost
    BYTE keys[256] = {};   // the keyboard's state (0x80 down)
    std::vector<FakeJoystick> joysticks;
    // Whatever the count, only numbers 0 and 1 can ever answer, because numbered has two entries.
    UINT numberedCount = 16; // 0: no joystick driver
    FakeNumbered numbered[2];

    // ---- what happened
    int liveServices = 0;
    int libraryLoads = 0;
    int libraryFrees = 0;
    int joysticksMade = 0;
    int enumerations = 0;
    int keyboardAcquires = 0;
    int basicReads = 0;
    int extendedReads = 0;
    // Each SetWindow call adds its window here, whether or not that call then fails.
    std::vector<HWND> windows; // windows devices were tied to

    // The backend in place before this one is kept so the destructor can restore it; this lets
    // fakes nest inside one another.
    FakeInputBackend() : m_previous(platform::SetInputBackend(this)) {}
    ~FakeInputBackend() override { platform::SetInputBackend(m_previous); }
    FakeInputBackend(const FakeInputBackend&) = delete;
    FakeInputBackend& operator=(const FakeInputBackend&) = delete;

    // The reference points into the vector, so it is only valid until the next AddJoystick, which
    // may reallocate.
    FakeJoystick& AddJoystick(platform::JoystickId id)
    {
        joysticks.emplace_back();
        joysticks.back().id = id;
        return joysticks.back();
    }
    // Returns the first joystick with this id, or null. Devices look their fake up again on every
    // call, so a test's later edits to a joystick take effect at once.
    FakeJoystick* FindJoystick(platform::JoystickId id)
    {
        for (auto& j : joysticks)
            if (j.id == id) return &j;
        return nullptr;
    }

    bool ComponentsReady() override { return componentsReady; }
    bool CreateServiceByComponent(std::unique_ptr<platform::InputService>* out) override
    {
        if (component == Component::Fails) return false;
        // A service made by this route stays unusable until Initialize; a service made by the
        // library entry is ready at once.
        if (component == Component::Service) *out = std::make_unique<Service>(*this, false);
        return true;
    }
    bool LoadServiceLibrary() override
    {
        ++libraryLoads;
        return libraryOk;
    }
    bool FindServiceEntry() override { return entryOk; }
    // The int argument is ignored.
    bool CreateServiceByEntry(int, std::unique_ptr<platform::InputService>* out) override
    {
        if (!entryCreateOk) return false;
        *out = std::make_unique<Service>(*this, true);
        return true;
    }
    void FreeServiceLibrary() override { ++libraryFrees; }

    UINT GetNumberedJoystickCount() override { return numberedCount; }
    bool GetNumberedJoystickCaps(UINT id, platform::NumberedJoystickCaps* caps) override
    {
        // Numbers above 1 fail before the array is indexed.
        if (id > 1 || !numbered[id].answers) return false;
        *caps = numbered[id].caps;
        return true;
    }
    bool GetNumberedJoystickPos(UINT id, bool extended, platform::NumberedJoystickPos* pos) override
    {
        // The count goes up before the failure checks, so failed reads are counted too.
        ++(extended ? extendedReads : basicReads);
        if (id > 1 || !numbered[id].answers || !numbered[id].readOk) return false;
        // A basic read of buttons 0xFFFFFFFF gives 0xFFFF; only an extended read passes buttons 16
        // to 31.
        const DWORD mask = extended ? 0xFFFFFFFFu : 0xFFFFu;
        *pos = platform::NumberedJoystickPos{numbered[id].x, numbered[id].y, numbered[id].buttons & mask};
        return true;
    }

  private:
    class Keyboard : public platform::KeyboardDevice
    {
      public:
        explicit Keyboard(FakeInputBackend& b) : m_b(b) {}
        bool SetKeyTableFormat() override { return m_b.keyboardFormatOk; }
        bool SetWindow(HWND hwnd) override
        {
            m_b.windows.push_back(hwnd);
            return m_b.keyboardWindowOk;
        }
        bool Acquire() override
        {
            ++m_b.keyboardAcquires;
            // Every attempt is counted; the device counts as acquired only while focus is true.
            return m_acquired = m_b.focus;
        }
        void Unacquire() override { m_acquired = false; }
        platform::DeviceRead Read(BYTE* state) override
        {
            // A device that was never acquired, or that lost its acquisition, fails until Acquire
            // succeeds again.
            if (!m_acquired) return platform::DeviceRead::Failed;
            if (!m_b.focus || m_b.lostOnce) {
                // Clearing lostOnce means only a single read reports the loss. The acquisition is
                // dropped as well, so the caller has to acquire again.
                m_b.lostOnce = false;
                m_acquired = false;
                return platform::DeviceRead::Lost;
            }
            std::memcpy(state, m_b.keys, 256);
            return platform::DeviceRead::Ok;
        }

      private:
        FakeInputBackend& m_b;
        bool m_acquired = false;
    };

    // Holds only the id, not a pointer, so a joystick removed from or changed in the backend is
    // seen on the device's next call.
    class Joystick : public platform::JoystickDevice
    {
      public:
        Joystick(FakeInputBackend& b, platform::JoystickId id) : m_b(b), m_id(id) {}
        bool EnablePolling() override { return Get() && Get()->canPoll; }
        // Every joystick reports these same capabilities, even one that has been removed.
        platform::JoystickCaps GetCaps() override { return platform::JoystickCaps{2, 32}; }
        bool SetStateFormat() override { return Get() && Get()->formatOk; }
        bool SetWindow(HWND hwnd) override
        {
            m_b.windows.push_back(hwnd);
            return Get() && Get()->windowOk;
        }
        bool GetAxisRange(int, LONG* minimum, LONG* maximum) override
        {
            if (!Get()) return false;
            *minimum = Get()->minimum;
            *maximum = Get()->maximum;
            return true;
        }
        // Acquire needs focus and a joystick that is present and attached.
        bool Acquire() override { return m_acquired = m_b.focus && Get() && Get()->attached; }
        void Unacquire() override { m_acquired = false; }
        // Polling does nothing; Read takes the fake's current values directly.
        void Poll() override {}
        platform::DeviceRead Read(platform::JoystickState* state) override
        {
            if (!m_acquired) return platform::DeviceRead::Failed;
            // Losing focus or having the joystick detached drops the acquisition, like the
            // keyboard's loss.
            if (!m_b.focus || !Get() || !Get()->attached) {
                m_acquired = false;
                return platform::DeviceRead::Lost;
            }
            state->x = Get()->x;
            state->y = Get()->y;
            std::memcpy(state->buttons, Get()->buttons, 32);
            return platform::DeviceRead::Ok;
        }

      private:
        FakeJoystick* Get() { return m_b.FindJoystick(m_id); }
        FakeInputBackend& m_b;
        platform::JoystickId m_id;
        bool m_acquired = false;
    };

    class Service : public platform::InputService
    {
      public:
        Service(FakeInputBackend& b, bool ready) : m_b(b), m_ready(ready) { ++m_b.liveServices; }
        ~Service() override { --m_b.liveServices; }
        // This sets the ready flag to the outcome, so a failed Initialize also disables a service
        // from the entry route, which started out ready.
        bool Initialize(int) override { return m_ready = m_b.initializeOk; }
        std::unique_ptr<platform::KeyboardDevice> CreateKeyboard() override
        {
            if (!m_ready || !m_b.keyboardCreateOk) return nullptr;
            return std::make_unique<Keyboard>(m_b);
        }
        // Every call is counted, even on a service that is not ready. The ids of attached
        // joysticks come out in the order they were added.
        std::vector<platform::JoystickId> EnumerateJoysticks() override
        {
            ++m_b.enumerations;
            std::vector<platform::JoystickId> ids;
            if (!m_ready) return ids;
            for (auto& j : m_b.joysticks)
                if (j.attached) ids.push_back(j.id);
            return ids;
        }
        std::unique_ptr<platform::JoystickDevice> CreateJoystick(platform::JoystickId id) override
        {
            FakeJoystick* j = m_b.FindJoystick(id);
            // A service that is not ready, an unknown id, a detached joystick or canCreate false
            // each give null, and none of them counts as made.
            if (!m_ready || !j || !j->attached || !j->canCreate) return nullptr;
            ++m_b.joysticksMade;
            return std::make_unique<Joystick>(m_b, id);
        }

      private:
        FakeInputBackend& m_b;
        bool m_ready;
    };

    platform::InputBackend* m_previous;
};

// ---- a cursor the test moves
class FakeCursor : public platform::CursorSource
{
  public:
    // GetPosition returns this for any window, in window pixels.
    POINT position{0, 0};
    // Every warp target in call order. Warp also moves the position, so the next GetPosition reads
    // the new point.
    std::vector<POINT> warps;

    FakeCursor() : m_previous(platform::SetCursorSource(this)) {}
    ~FakeCursor() override { platform::SetCursorSource(m_previous); }
    FakeCursor(const FakeCursor&) = delete;
    FakeCursor& operator=(const FakeCursor&) = delete;

    bool GetPosition(HWND, POINT* windowPixel) override
    {
        *windowPixel = position;
        return true;
    }
    bool Warp(HWND, POINT windowPixel) override
    {
        warps.push_back(windowPixel);
        position = windowPixel;
        return true;
    }

  private:
    platform::CursorSource* m_previous;
};

// ---- runs a body as the main application, with its window (a 640 x 480
// SDL window of the dummy video driver) and its hook chain
class CInputTestApp : public CAppBase
{
  public:
    std::function<void()> m_body;
    int MainThread() override
    {
        // A missing body makes the main thread return 0 at once.
        if (m_body) m_body();
        return 0;
    }
};

// The inner scope destroys the application before the queue is drained. Every message still
// pending is then discarded, so later code starts with an empty queue.
inline void RunInApp(const std::function<void()>& body)
{
    {
        CInputTestApp app;
        app.m_body = body;
        app.Run();
    }
    MSG msg;
    while (platform::PeekMessage(&msg, true)) {
    }
}

// ---- mouse messages to the application window
inline void SendMouseMessage(UINT message, WPARAM wParam = 0)
{
    // lParam is 0, so any position carried in these messages is 0, 0.
    platform::SendMessage(GetAppHWnd(), message, wParam, 0);
}

// The button messages of a script: L/l left down/up, R/r right down/up.
inline void SendMouseButtons(const char* script)
{
    // Any character other than L, l, R or r is skipped.
    for (const char* p = script; *p; ++p) {
        switch (*p) {
        case 'L':
            SendMouseMessage(WM_LBUTTONDOWN, MK_LBUTTON);
            break;
        case 'l':
            SendMouseMessage(WM_LBUTTONUP);
            break;
        case 'R':
            SendMouseMessage(WM_RBUTTONDOWN, MK_RBUTTON);
            break;
        case 'r':
            SendMouseMessage(WM_RBUTTONUP);
            break;
        default:
            break;
        }
    }
}
