#pragma once

#include "file/CArchive.h"

#include <cstdint>

// The game's random generator: the Mersenne Twister MT19937 with the 1998
// reference seeding (linear congruential, multiplier 69069). A generator that
// was never seeded seeds itself with 4357 on first use. Its state can be kept
// in a CSerialize stream (624 words and the index: 2500 bytes).
class CRand : public CArchive
{
  public:
    static constexpr int N = 624;
    static constexpr int kUnseeded = 625;

    CRand() : m_state{}, m_nIndex(kUnseeded) {}
    explicit CRand(std::uint32_t seed) : m_state{}, m_nIndex(kUnseeded) { SetSeed(seed); }

    void SetSeed(std::uint32_t seed);
    std::uint32_t Get();
    // A value in 0..n-1 (0 when n <= 0).
    std::uint32_t Get(std::uint32_t n) { return n == 0 ? 0 : Get() % n; }

    void Serialize(CSerialize& s) override;

  private:
    std::uint32_t m_state[N];
    int m_nIndex;
};
