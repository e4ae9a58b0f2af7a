#include "platform/input/InputBackend.h"

#include "platform/input/KeyScanCodes.h"
#include "platform/input/UiKeys.h"
#include "platform/Sdl.h"
#include "platform/Thread.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

// The system's input backend on SDL.
//
// "Acquired" follows the window the device was tied to: a device can be
// acquired while that window is the focus window of the process, and a read
// after the window lost the focus reports the device lost. Joystick axes are
// reported in the range 0 to 65535 (SDL's -32768 to 32767 shifted), so that
// outer thirds of the range are 0-21844 and 43691-65535. Joysticks are read
// whether or not the window has the focus. SDL's joystick state
// is brought up to date by each poll and read here; its joystick events are
// switched off, since nothing in the program takes them from the queue.
namespace platform {
namespace {

constexpr LONG kAxisSpan = 65535;

bool StartJoysticks()
{
    // The devices follow the window's focus themselves; SDL must not drop
    // what joysticks do while the window is in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!AcquireJoystick()) return false;
    SDL_JoystickEventState(SDL_IGNORE);
    return true;
}

bool HasFocus(HWND hwnd)
{
    return hwnd != nullptr && GetFocus() == hwnd;
}

LONG AxisPosition(SDL_Joystick* joystick, int axis)
{
    if (axis >= SDL_JoystickNumAxes(joystick)) return kAxisSpan / 2 + 1;
    return static_cast<LONG>(SDL_JoystickGetAxis(joystick, axis)) + 32768;
}

class SdlKeyboard : public KeyboardDevice
{
  public:
    bool SetKeyTableFormat() override { return true; }
    bool SetWindow(HWND hwnd) override
    {
        if (!IsWindow(hwnd)) return false;
        m_hwnd = hwnd;
        return true;
    }
    bool Acquire() override
    {
        m_acquired = HasFocus(m_hwnd);
        return m_acquired;
    }
    void Unacquire() override { m_acquired = false; }
    DeviceRead Read(BYTE* state) override
    {
        if (!m_acquired) return DeviceRead::Failed;
        if (!HasFocus(m_hwnd)) {
            m_acquired = false;
            return DeviceRead::Lost;
        }
        std::memset(state, 0, 256);
        // SDL keeps the keyboard state of the thread that pumps its events.
        if (!IsMainThread()) return DeviceRead::Ok;
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        for (int scancode = 0; keys != nullptr && scancode < count; ++scancode) {
            if (!keys[scancode]) continue;
            if (const int number = KeyNumberOfScancode(scancode)) state[number] = 0x80;
        }
        DropUiKeys(state);
        return DeviceRead::Ok;
    }

  private:
    HWND m_hwnd = nullptr;
    bool m_acquired = false;
};

class SdlJoystick : public JoystickDevice
{
  public:
    // Takes over an opened joystick and one hold of the joystick subsystem.
    explicit SdlJoystick(SDL_Joystick* joystick) : m_joystick(joystick) {}
    ~SdlJoystick() override
    {
        SDL_JoystickClose(m_joystick);
        ReleaseJoystick();
    }
    bool EnablePolling() override { return true; }
    JoystickCaps GetCaps() override
    {
        return JoystickCaps{SDL_JoystickNumAxes(m_joystick), SDL_JoystickNumButtons(m_joystick)};
    }
    bool SetStateFormat() override { return true; }
    bool SetWindow(HWND hwnd) override
    {
        if (!IsWindow(hwnd)) return false;
        m_hwnd = hwnd;
        return true;
    }
    bool GetAxisRange(int axis, LONG* minimum, LONG* maximum) override
    {
        if (axis < 0 || axis > 1) return false;
        *minimum = 0;
        *maximum = kAxisSpan;
        return true;
    }
    bool Acquire() override
    {
        m_acquired = HasFocus(m_hwnd) && SDL_JoystickGetAttached(m_joystick);
        return m_acquired;
    }
    void Unacquire() override { m_acquired = false; }
    void Poll() override { SDL_JoystickUpdate(); }
    DeviceRead Read(JoystickState* state) override
    {
        if (!m_acquired) return DeviceRead::Failed;
        if (!HasFocus(m_hwnd) || !SDL_JoystickGetAttached(m_joystick)) {
            m_acquired = false;
            return DeviceRead::Lost;
        }
        std::memset(state, 0, sizeof *state);
        state->x = AxisPosition(m_joystick, 0);
        state->y = AxisPosition(m_joystick, 1);
        const int buttons = std::min(SDL_JoystickNumButtons(m_joystick), 32);
        for (int i = 0; i < buttons; ++i)
            state->buttons[i] = SDL_JoystickGetButton(m_joystick, i) ? 0x80 : 0;
        return DeviceRead::Ok;
    }

  private:
    SDL_Joystick* m_joystick;
    HWND m_hwnd = nullptr;
    bool m_acquired = false;
};

class SdlService : public InputService
{
  public:
    explicit SdlService(bool ready) : m_ready(ready) {}
    ~SdlService() override
    {
        if (m_joysticks) ReleaseJoystick();
    }
    bool Initialize(int) override
    {
        m_ready = true;
        return true;
    }
    std::unique_ptr<KeyboardDevice> CreateKeyboard() override
    {
        if (!m_ready) return nullptr;
        return std::make_unique<SdlKeyboard>();
    }
    std::vector<JoystickId> EnumerateJoysticks() override
    {
        std::vector<JoystickId> ids;
        if (!StartedJoysticks()) return ids;
        SDL_JoystickUpdate();
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i)
            ids.push_back(SDL_JoystickGetDeviceInstanceID(i));
        return ids;
    }
    std::unique_ptr<JoystickDevice> CreateJoystick(JoystickId id) override
    {
        if (!StartedJoysticks()) return nullptr;
        SDL_JoystickUpdate();
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) != id) continue;
            if (!StartJoysticks()) return nullptr;
            SDL_Joystick* joystick = SDL_JoystickOpen(i);
            if (joystick == nullptr) {
                ReleaseJoystick();
                return nullptr;
            }
            std::unique_ptr<JoystickDevice> device(new SdlJoystick(joystick));
            if (!device) { // no memory: nothing was taken over
                SDL_JoystickClose(joystick);
                ReleaseJoystick();
            }
            return device;
        }
        return nullptr;
    }

  private:
    // The joystick subsystem, started on the first joystick request.
    bool StartedJoysticks()
    {
        if (!m_ready) return false;
        if (!m_joysticks) m_joysticks = StartJoysticks();
        return m_joysticks;
    }
    bool m_ready;
    bool m_joysticks = false;
};

// Numbered joystick n is SDL's joystick with device index n. The joystick
// subsystem is started on first use and kept for the life of the process.
class NumberedJoysticks
{
  public:
    UINT Count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return Started() ? kNumbers : 0;
    }
    bool Caps(UINT id, NumberedJoystickCaps* caps)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        SDL_Joystick* joystick = Open(id);
        if (joystick == nullptr) return false;
        caps->xMin = caps->yMin = 0;
        caps->xMax = caps->yMax = kAxisSpan;
        caps->buttons = static_cast<UINT>(std::clamp(SDL_JoystickNumButtons(joystick), 0, 32));
        return true;
    }
    bool Pos(UINT id, bool extended, NumberedJoystickPos* pos)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        SDL_Joystick* joystick = Open(id);
        if (joystick == nullptr) return false;
        pos->x = static_cast<UINT>(AxisPosition(joystick, 0));
        pos->y = static_cast<UINT>(AxisPosition(joystick, 1));
        pos->buttons = 0;
        const int buttons = std::min(SDL_JoystickNumButtons(joystick), extended ? 32 : 16);
        for (int i = 0; i < buttons; ++i)
            if (SDL_JoystickGetButton(joystick, i)) pos->buttons |= DWORD{1} << i;
        return true;
    }

  private:
    static constexpr UINT kNumbers = 16;
    bool Started()
    {
        if (!m_started) {
            m_started = true;
            m_ok = StartJoysticks();
        }
        return m_ok;
    }
    // The joystick now at device index id, kept open between calls.
    SDL_Joystick* Open(UINT id)
    {
        if (id >= kNumbers || !Started()) return nullptr;
        SDL_JoystickUpdate();
        const int index = static_cast<int>(id);
        SDL_Joystick*& slot = m_open[id];
        const bool present = index < SDL_NumJoysticks();
        if (slot != nullptr && (!present || !SDL_JoystickGetAttached(slot) ||
                                SDL_JoystickInstanceID(slot) != SDL_JoystickGetDeviceInstanceID(index))) {
            SDL_JoystickClose(slot);
            slot = nullptr;
        }
        if (slot == nullptr && present) slot = SDL_JoystickOpen(index);
        return slot;
    }
    std::mutex m_lock;
    bool m_started = false;
    bool m_ok = false;
    SDL_Joystick* m_open[kNumbers] = {};
};

class SdlInputBackend : public InputBackend
{
  public:
    bool ComponentsReady() override { return true; }
    bool CreateServiceByComponent(std::unique_ptr<InputService>* out) override
    {
        *out = std::make_unique<SdlService>(false);
        return true;
    }
    bool LoadServiceLibrary() override { return true; }
    bool FindServiceEntry() override { return true; }
    bool CreateServiceByEntry(int, std::unique_ptr<InputService>* out) override
    {
        *out = std::make_unique<SdlService>(true);
        return true;
    }
    void FreeServiceLibrary() override {}
    UINT GetNumberedJoystickCount() override { return m_numbered.Count(); }
    bool GetNumberedJoystickCaps(UINT id, NumberedJoystickCaps* caps) override
    {
        return m_numbered.Caps(id, caps);
    }
    bool GetNumberedJoystickPos(UINT id, bool extended, NumberedJoystickPos* pos) override
    {
        return m_numbered.Pos(id, extended, pos);
    }

  private:
    NumberedJoysticks m_numbered;
};

// Never destroyed: numbered joysticks stay open until the process ends.
SdlInputBackend& SystemBackend()
{
    static SdlInputBackend* backend = new SdlInputBackend;
    return *backend;
}

std::atomic<InputBackend*> g_backend{nullptr};

} // namespace

InputBackend& GetInputBackend()
{
    InputBackend* backend = g_backend;
    return backend ? *backend : SystemBackend();
}

InputBackend* SetInputBackend(InputBackend* backend)
{
    return g_backend.exchange(backend);
}

} // namespace platform
