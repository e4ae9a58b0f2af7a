#pragma once

#include "platform/Types.h"

#include <memory>

// The displacement table of the morph blit (CDIB32Base::MorphBlt): for each
// pixel of a width x height source rectangle, the offset (dx, dy) of the
// source pixel it takes instead. Rows are handed out as an array of row
// pointers, row 0 first.
class CMorphTable
{
  public:
    CMorphTable();
    ~CMorphTable();
    CMorphTable(const CMorphTable&) = delete;
    CMorphTable& operator=(const CMorphTable&) = delete;

    // width x height zero displacements. false (and the table empty) for a
    // size that is not positive or too large, or without memory.
    bool Create(int width, int height);
    void Release();

    // GetHeight() rows of GetWidth() displacements; null when empty.
    POINT** GetRows() { return m_lpRows.get(); }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

  private:
    std::unique_ptr<POINT[]> m_lpTable;
    std::unique_ptr<POINT*[]> m_lpRows;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
