/*
 * Draws 32-bit pseudo-random numbers from a table of N state words. SetSeed fills the table, Get
 * regenerates all N words whenever the index runs out, then tempers one word, and Serialize
 * carries the table and the index.
 */
#include "file/CRand.h"

#include "file/CSerialize.h"

void CRand::SetSeed(std::uint32_t x)
{
    for (int i = 0; i < N; ++i) {
        m_state[i] = (x & 0xFFFF0000u) | ((69069u * x + 1u) >> 16);
        x = 69069u * (69069u * x + 1u) + 1u;
    }
    // The next Get regenerates the whole table before its first output.
    m_nIndex = N;
}

std::uint32_t CRand::Get()
{
    constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
    constexpr std::uint32_t kUpper = 0x80000000u;
    constexpr std::uint32_t kLower = 0x7FFFFFFFu;
    // A state index outside 0..624 (a loaded stream that lies) regenerates.
    if (m_nIndex < 0 || m_nIndex >= N) {
        // A generator never seeded gets seed 4357 before its first regeneration.
        if (m_nIndex == kUnseeded) SetSeed(4357);
        for (int k = 0; k < N; ++k) {
            std::uint32_t y = (m_state[k] & kUpper) | (m_state[(k + 1) % N] & kLower);
            m_state[k] = m_state[(k + 397) % N] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
        }
        m_nIndex = 0;
    }
    std::uint32_t y = m_state[m_nIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void CRand::Serialize(CSerialize& s)
{
    for (int i = 0; i < N; ++i) {
        int v = static_cast<int>(m_state[i]);
        s.SerializeInt(v);
        // The int copy is stored back after the call, so a value the serializer puts into v
        // becomes the state word.
        m_state[i] = static_cast<std::uint32_t>(v);
    }
    s.SerializeInt(m_nIndex);
}
