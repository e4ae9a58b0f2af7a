/*
 * Owns a zero-filled width x height block of POINT and an array of row pointers into it. Create
 * releases first, so after a failure both are null and the size is 0.
 */
#include "dib/CMorphTable.h"

#include <cstddef>
#include <new>

namespace {
// Tables larger than this many entries are refused.
constexpr long long kMaxEntries = 1LL << 26;
} // namespace

CMorphTable::CMorphTable() = default;

CMorphTable::~CMorphTable() = default;

bool CMorphTable::Create(int width, int height)
{
    Release();
    // The product is taken in 64 bits, so 65536 x 65536 is refused instead of wrapping to a small
    // int.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxEntries) return false;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    m_lpTable.reset(new (std::nothrow) POINT[n]());
    m_lpRows.reset(new (std::nothrow) POINT*[static_cast<std::size_t>(height)]);
    // Either allocation failing frees the other, keeping the table all-or-nothing.
    if (!m_lpTable || !m_lpRows) {
        Release();
        return false;
    }
    for (int i = 0; i < height; ++i)
        m_lpRows[i] = m_lpTable.get() + static_cast<std::size_t>(i) * width;
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

void CMorphTable::Release()
{
    m_lpRows.reset();
    m_lpTable.reset();
    m_nWidth = 0;
    m_nHeight = 0;
}
