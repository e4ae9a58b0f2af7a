#include "platform/input/UiKeys.h"

#include "platform/input/KeyScanCodes.h"

#include <array>
#include <atomic>

namespace platform {
namespace {

// SDL numbers fewer scancodes than this (SDL_NUM_SCANCODES).
constexpr int kScancodes = 512;

std::array<std::atomic<bool>, kScancodes>& Held()
{
    static std::array<std::atomic<bool>, kScancodes> held{};
    return held;
}

bool InRange(int scancode)
{
    return scancode >= 0 && scancode < kScancodes;
}

} // namespace

void HoldKeyForUi(int scancode)
{
    if (InRange(scancode)) Held()[scancode] = true;
}

void ReleaseUiKey(int scancode)
{
    if (InRange(scancode)) Held()[scancode] = false;
}

bool IsUiKey(int scancode)
{
    return InRange(scancode) && Held()[scancode];
}

void ResetUiKeys()
{
    for (std::atomic<bool>& key : Held())
        key = false;
}

void DropUiKeys(BYTE* state256)
{
    for (int scancode = 0; scancode < kScancodes; ++scancode) {
        if (!Held()[scancode]) continue;
        if (const int number = KeyNumberOfScancode(scancode)) state256[number] = 0;
    }
}

} // namespace platform
