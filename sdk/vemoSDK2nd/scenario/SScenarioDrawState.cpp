/*
 * Moves the scenario display state between its in-memory layout and two flat forms: 648
 * little-endian bytes, and an int context array of kContextWords entries. Both directions copy the
 * struct through an array of 162 unsigned 32-bit words with memcpy. The static assertions make
 * this copy valid: the struct must be trivially copyable, with no padding. ToBytes/FromBytes and
 * ToContext/FromContext are the matching pairs.
 */
#include "scenario/SScenarioDrawState.h"

#include <cstring>
#include <type_traits>

static_assert(std::is_standard_layout_v<SScenarioDrawState> &&
              std::is_trivially_copyable_v<SScenarioDrawState>);
static_assert(sizeof(SScenarioDrawState) == SScenarioDrawState::kBytes,
              "the state is 162 words without padding");

void SScenarioDrawState::ToBytes(BYTE* out) const
{
    std::uint32_t words[kWords];
    std::memcpy(words, this, sizeof(words));
    for (int i = 0; i < kWords; ++i) {
        // Each word is split low byte first, so the saved bytes are the same whatever byte order
        // the host uses.
        const std::uint32_t w = words[i];
        out[i * 4 + 0] = static_cast<BYTE>(w);
        out[i * 4 + 1] = static_cast<BYTE>(w >> 8);
        out[i * 4 + 2] = static_cast<BYTE>(w >> 16);
        out[i * 4 + 3] = static_cast<BYTE>(w >> 24);
    }
}

void SScenarioDrawState::FromBytes(const BYTE* in)
{
    std::uint32_t words[kWords];
    for (int i = 0; i < kWords; ++i)
        words[i] = static_cast<std::uint32_t>(in[i * 4]) | static_cast<std::uint32_t>(in[i * 4 + 1]) << 8 |
                   static_cast<std::uint32_t>(in[i * 4 + 2]) << 16 |
                   static_cast<std::uint32_t>(in[i * 4 + 3]) << 24;
    std::memcpy(this, words, sizeof(words));
}

void SScenarioDrawState::ToContext(int* out) const
{
    std::uint32_t words[kWords];
    std::memcpy(words, this, sizeof(words));
    for (int i = 0; i < kContextWords; ++i)
        out[i] = i < kWords ? static_cast<int>(words[i]) : 0;
}

void SScenarioDrawState::FromContext(const int* in)
{
    std::uint32_t words[kWords];
    // Only the first kWords entries are read; the rest of the context has no effect.
    for (int i = 0; i < kWords; ++i)
        words[i] = static_cast<std::uint32_t>(in[i]);
    std::memcpy(this, words, sizeof(words));
}
