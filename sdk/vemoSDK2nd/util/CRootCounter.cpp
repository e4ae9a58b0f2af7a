/*
 * Steps an int counter once per call, cyclically, back and forth or clamped. Move applies the
 * step: a positive step is added, a slow step counts calls in m_nSubStep. Inc or IncClamp then
 * checks the bound and sets the end, lap and direction flags. Sums go through 64 bits, so a far
 * step saturates instead of overflowing.
 */
#include "util/CRootCounter.h"

#include <cstdint>
#include <limits>

namespace {
// The sum of a value and a step, kept inside int; every caller limits the
// result to a bound that is itself an int.
int SaturatingAdd(int a, std::int64_t b)
{
    std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(s);
}
} // namespace

CRootCounter::CRootCounter()
    : m_nCurrent(0), m_nStart(0), m_nEnd(0x7FFFFFFF), m_nStep(1), m_nSubStep(0), m_bEnd(false),
      m_bLapAround(false), m_bReverse(false), m_bGoingBack(false), m_bStartFromPointer(false),
      m_lpnStart(nullptr)
{
    Reset();
}

void CRootCounter::Reset()
{
    m_nSubStep = 0;
    m_bEnd = false;
    m_bLapAround = false;
    m_bGoingBack = false;
    m_nCurrent = (m_bStartFromPointer && m_lpnStart != nullptr) ? *m_lpnStart : m_nStart;
}

bool CRootCounter::Move(int dir)
{
    if (m_nStep > 0) {
        m_nCurrent = SaturatingAdd(m_nCurrent, static_cast<std::int64_t>(m_nStep) * dir);
        return true;
    }
    if (m_nStep == 0) return false; // never moves (and the count need not grow)
    // Negated in 64 bits: a step read from a saved game may be the smallest int.
    if (++m_nSubStep != -static_cast<std::int64_t>(m_nStep)) return false;
    // Example: with step -3 the value moves on every third call, and the two calls before it
    // return false.
    m_nSubStep = 0;
    m_nCurrent = SaturatingAdd(m_nCurrent, dir);
    return true;
}

void CRootCounter::Inc()
{
    if (!m_bReverse) {
        if (!Move(+1)) return;
        // Cyclic example: start 0, end 10, step 3 gives 0, 3, 6, 9, then 12 >= 10 wraps to 0 with
        // the end flag set for that call.
        if (m_nCurrent >= m_nEnd) {
            m_nCurrent = m_nStart;
            m_bEnd = true;
        } else {
            m_bEnd = false;
        }
        return;
    }
    if (!m_bGoingBack) {
        if (!Move(+1)) return;
        if (m_nCurrent >= m_nEnd) {
            // Here end itself is shown, unlike in cyclic mode, and the direction turns; the
            // lap-around flag marks only the turn back at start.
            m_nCurrent = m_nEnd;
            m_bEnd = true;
            m_bLapAround = false;
            m_bGoingBack = true;
        } else {
            m_bEnd = false;
            m_bLapAround = false;
        }
    } else {
        if (!Move(-1)) return;
        if (m_nCurrent <= m_nStart) {
            m_nCurrent = m_nStart;
            m_bEnd = true;
            m_bLapAround = true;
            m_bGoingBack = false;
        } else {
            m_bEnd = false;
            m_bLapAround = false;
        }
    }
}

void CRootCounter::IncClamp()
{
    // Unlike Inc, this never changes the direction flag; it follows SetGoingBack or a turn that
    // Inc made.
    if (!m_bGoingBack) {
        if (!Move(+1)) return;
        if (m_nCurrent >= m_nEnd) {
            m_nCurrent = m_nEnd;
            m_bEnd = true;
        } else {
            m_bEnd = false;
        }
    } else {
        if (!Move(-1)) return;
        if (m_nCurrent <= m_nStart) {
            m_nCurrent = m_nStart;
            m_bEnd = true;
        } else {
            m_bEnd = false;
        }
    }
}
