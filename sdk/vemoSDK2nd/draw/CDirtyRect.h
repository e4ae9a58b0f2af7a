#pragma once

#include "platform/Types.h"
#include "util/smart_array.h"
#include "util/smart_ptr.h"

#include <vector>

// The rectangles of the screen to repaint, kept to a few: when a rectangle is
// added to a full list, the pair whose union costs the least extra area is
// merged. Exclusion rectangles (windows over the screen) are then cut out of
// the list by Refresh, which may leave more pieces than the list's capacity.
class CDirtyRect
{
  public:
    CDirtyRect() = default;
    virtual ~CDirtyRect() = default;

    // New, empty arrays for n rectangles.
    void SetMax(int n);
    // Adds a rectangle to a list of at most max (the arrays grow to max when
    // smaller, dropping what they held); when the list was full the cheapest
    // pair of the stored rectangles and the new one is merged.
    void AddRect(int left, int top, int right, int bottom, int max);
    void AddExclusion(int left, int top, int right, int bottom);
    // Merges every pair whose union costs nothing, then replaces the list by
    // the parts of its rectangles outside the exclusions (which are emptied).
    void Refresh();

    int GetCount() const { return m_nCount; }
    int GetMax() const { return m_nMax; }
    const RECT& GetRect(int i) const { return m_aRect[i]; }
    // Empties the list and the exclusions (the capacity stays).
    void Clear();

  private:
    void Allocate(int n);
    void Store(int i, const RECT& rc);
    // Extra area of the union of entries i and j.
    long long MergeCost(int i, int j) const;
    // Entry i becomes the union of i and j; the entry at last moves into j.
    void Merge(int i, int j, int last);

    smart_array<RECT> m_aRect;
    smart_array<int> m_anArea;
    int m_nCount = 0;
    int m_nMax = 0;
    std::vector<smart_ptr<RECT>> m_avExclusion;
};
