/*
 * Tracks which SDL scancodes and mouse buttons the program's UI took, in function-local static
 * atomics, so that game-side readers can mask them out. NoteUiInput feeds both sets from each
 * queued event. DropUiKeys maps each held scancode to its key number and zeroes that byte of a
 * 256-byte state. DropUiMouseButtons clears the held bits from a button mask.
 */
#include "platform/input/UiKeys.h"

#include "platform/input/KeyScanCodes.h"

#include <SDL.h>

#include <array>
#include <atomic>

namespace platform {
namespace {

// SDL numbers fewer scancodes than this (SDL_NUM_SCANCODES).
constexpr int kScancodes = 512;

// A function-local static, so the table exists on first use whatever the order of static
// initialisation.
std::array<std::atomic<bool>, kScancodes>& Held()
{
    static std::array<std::atomic<bool>, kScancodes> held{};
    return held;
}

// Bit button - 1 for each mouse button held.
std::atomic<unsigned>& HeldButtons()
{
    static std::atomic<unsigned> held{0};
    return held;
}

// Button numbers outside 1-32 map to no bit, so holding or releasing them changes nothing; button
// 3 gives bit 2 (value 4).
unsigned ButtonBit(int button)
{
    return button >= 1 && button <= 32 ? 1u << (button - 1) : 0u;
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
    HeldButtons() = 0;
}

void DropUiKeys(BYTE* state256)
{
    for (int scancode = 0; scancode < kScancodes; ++scancode) {
        if (!Held()[scancode]) continue;
        // A scancode with no key number yields 0 and is skipped, so byte 0 of the state is never
        // written here.
        if (const int number = KeyNumberOfScancode(scancode)) state256[number] = 0;
    }
}

void HoldMouseButtonForUi(int button)
{
    HeldButtons() |= ButtonBit(button);
}

void ReleaseUiMouseButton(int button)
{
    HeldButtons() &= ~ButtonBit(button);
}

unsigned DropUiMouseButtons(unsigned buttons)
{
    return buttons & ~HeldButtons();
}

void NoteUiInput(const SDL_Event& e, bool takenByUi)
{
    switch (e.type) {
    case SDL_KEYUP:
        ReleaseUiKey(e.key.keysym.scancode);
        break;
    case SDL_MOUSEBUTTONUP:
        ReleaseUiMouseButton(e.button.button);
        break;
    case SDL_KEYDOWN:
        if (takenByUi) HoldKeyForUi(e.key.keysym.scancode);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (takenByUi) HoldMouseButtonForUi(e.button.button);
        break;
    default:
        break;
    }
}

} // namespace platform
