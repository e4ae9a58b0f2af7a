#include "util/CRootCounterS.h"

#include <algorithm>
#include <cstdint>

void CRootCounterS::Step(bool toEnd)
{
    const bool down = toEnd == (m_nStart > m_nEnd);
    // The calls a move up waits for, negated in 64 bits: a step read from a
    // saved game may be the smallest int.
    const std::int64_t every = -static_cast<std::int64_t>(m_nStep);
    std::int64_t v = m_nCurrent;
    if (!down) {
        if (m_nStep > 0) {
            v += m_nStep;
        } else if (++m_nSubStep >= every) {
            m_nSubStep = 0;
            v += 1;
        }
        v = std::min<std::int64_t>(v, std::max(m_nStart, m_nEnd));
    } else {
        if (m_nStep > 0) {
            v -= m_nStep;
        } else if (--m_nSubStep <= m_nStep) {
            m_nSubStep = 0;
            v -= 1;
        }
        v = std::max<std::int64_t>(v, std::min(m_nStart, m_nEnd));
    }
    m_nCurrent = static_cast<int>(v);
}
