/*
 * Keeps the rectangles to repaint in two parallel arrays, one of rectangles and one of their
 * cached areas, so merge costs need no recomputed areas. AddRect appends until the list reaches
 * its max and then merges the cheapest pair, Refresh folds together pairs whose union adds no
 * area, and exclusions are cut out afterwards into a fresh list. Merging always moves the last
 * entry into the freed slot, so entries 0 to m_nCount-1 stay packed.
 */
#include "draw/CDirtyRect.h"

#include <new>

namespace {
int AreaOf(const RECT& rc)
{
    // The product is formed in 64 bits before being narrowed to int.
    return static_cast<int>(static_cast<long long>(rc.right - rc.left) * (rc.bottom - rc.top));
}

RECT UnionOf(const RECT& a, const RECT& b)
{
    return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// The parts of d outside e, in the order the list keeps them.
void CutOut(const RECT& d, const RECT& e, std::vector<RECT>& out)
{
    // d lies wholly outside e and is kept whole.
    if (e.bottom <= d.top || d.bottom < e.top || e.right <= d.left || d.right < e.left) {
        out.push_back(d);
        return;
    }
    // d lies wholly inside e and leaves nothing.
    if (e.left <= d.left && e.top <= d.top && d.right <= e.right && d.bottom <= e.bottom) return;
    // d is cut into a band above e, the parts left and right of e in e's rows, and a band below.
    // For d {0,0,10,10} and e {3,3,6,6}: {0,0,10,3}, {0,3,3,6}, {6,3,10,6}, {0,6,10,10}.
    if (d.top < e.top) {
        out.push_back(RECT{d.left, d.top, d.right, e.top});
        if (e.bottom < d.bottom) {
            if (d.left < e.left) out.push_back(RECT{d.left, e.top, e.left, e.bottom});
            if (e.right < d.right) out.push_back(RECT{e.right, e.top, d.right, e.bottom});
            out.push_back(RECT{d.left, e.bottom, d.right, d.bottom});
        } else {
            if (e.right < d.right) out.push_back(RECT{e.right, e.top, d.right, d.bottom});
            if (d.left < e.left) out.push_back(RECT{d.left, e.top, e.left, d.bottom});
        }
    } else if (d.top < e.bottom && e.bottom < d.bottom) {
        if (d.left < e.left) out.push_back(RECT{d.left, d.top, e.left, e.bottom});
        if (e.right < d.right) out.push_back(RECT{e.right, d.top, d.right, e.bottom});
        out.push_back(RECT{d.left, e.bottom, d.right, d.bottom});
    } else if (d.bottom <= e.bottom) {
        if (d.left < e.left) out.push_back(RECT{d.left, d.top, e.left, d.bottom});
        if (e.right < d.right) out.push_back(RECT{e.right, d.top, d.right, d.bottom});
    }
}
} // namespace

void CDirtyRect::Allocate(int n)
{
    // One slot more than n, because AddRect stores the new rectangle at index m_nCount before
    // merging, and that index can equal the max.
    m_aRect.Add(n + 1);
    m_anArea.Add(n + 1);
    if (m_aRect.GetSize() != n + 1 || m_anArea.GetSize() != n + 1) {
        // Out of memory: an empty list that takes nothing.
        m_aRect.Release();
        m_anArea.Release();
        m_nMax = 0;
        m_nCount = 0;
        return;
    }
    m_nMax = n;
}

void CDirtyRect::SetMax(int n)
{
    if (n < 0) n = 0;
    Allocate(n);
    // The new arrays hold nothing of the old list.
    m_nCount = 0;
}

void CDirtyRect::Clear()
{
    m_nCount = 0;
    m_avExclusion.clear();
}

void CDirtyRect::Store(int i, const RECT& rc)
{
    m_aRect[i] = rc;
    m_anArea[i] = AreaOf(rc);
}

long long CDirtyRect::MergeCost(int i, int j) const
{
    // Overlapping rectangles count their shared area twice, so the cost can be negative:
    // {0,0,10,10} and {5,0,15,10} give 150-100-100 = -50; edge-adjacent {0,0,10,10} and
    // {10,0,20,10} give 0.
    return static_cast<long long>(AreaOf(UnionOf(m_aRect[i], m_aRect[j]))) - m_anArea[i] - m_anArea[j];
}

void CDirtyRect::Merge(int i, int j, int last)
{
    Store(i, UnionOf(m_aRect[i], m_aRect[j]));
    // Removal is a swap with the last entry; when j is the last one there is nothing to move, and
    // the caller shrinks the count.
    if (j != last) {
        m_aRect[j] = m_aRect[last];
        m_anArea[j] = m_anArea[last];
    }
}

void CDirtyRect::AddRect(int left, int top, int right, int bottom, int max)
{
    if (m_nMax < max) Allocate(max);
    // Rectangles are dropped when allocation failed and no arrays exist.
    if (m_aRect.get() == nullptr || m_nCount > m_nMax) return;
    Store(m_nCount, RECT{left, top, right, bottom});
    // A list that holds max or more is full: the cheapest pair of the stored
    // entries and the new one is merged, so the count never passes the
    // arrays (also for a max below the count already held).
    if (m_nCount < max) {
        ++m_nCount;
        return;
    }
    const int last = m_nCount; // the new entry
    int bestI = -1, bestJ = -1;
    long long best = 0;
    for (int i = 0; i < last; ++i) {
        for (int j = i + 1; j <= last; ++j) {
            const long long cost = MergeCost(i, j);
            // The strict comparison keeps the first pair in i, j order among equal costs.
            if (bestI < 0 || cost < best) {
                best = cost;
                bestI = i;
                bestJ = j;
            }
        }
    }
    // The count is not raised here, so a full list stays at max after the merge.
    if (bestI >= 0) Merge(bestI, bestJ, last);
}

void CDirtyRect::AddExclusion(int left, int top, int right, int bottom)
{
    m_avExclusion.push_back(smart_ptr<RECT>(new (std::nothrow) RECT{left, top, right, bottom}));
}

void CDirtyRect::Refresh()
{
    for (int i = 0; i < m_nCount - 1; ++i) {
        // After a merge j is not advanced, because the former last entry now sits at j and still
        // has to be tested against the grown entry i.
        for (int j = i + 1; j < m_nCount;) {
            if (MergeCost(i, j) > 0) {
                ++j;
                continue;
            }
            Merge(i, j, m_nCount - 1);
            --m_nCount;
        }
    }
    if (m_avExclusion.empty()) return;

    std::vector<RECT> pieces(m_aRect.get(), m_aRect.get() + m_nCount);
    for (const smart_ptr<RECT>& e : m_avExclusion) {
        // An exclusion whose allocation failed is null and is skipped.
        if (!e) continue;
        std::vector<RECT> next;
        for (const RECT& d : pieces)
            CutOut(d, *e, next);
        pieces.swap(next);
    }
    m_nCount = 0;
    m_avExclusion.clear();
    const int n = static_cast<int>(pieces.size());
    // The pieces have already been copied out, so Allocate may discard the old arrays.
    if (m_nMax < n) Allocate(n);
    // With max equal to the piece count, the count stays below max on every call, so every piece
    // is kept unmerged.
    for (const RECT& rc : pieces)
        AddRect(rc.left, rc.top, rc.right, rc.bottom, n);
}
