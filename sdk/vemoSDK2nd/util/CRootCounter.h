#pragma once

// A per-frame counter with cyclic, clamped and back-and-forth stepping. A step
// above 0 is added per call; a step of 0 or less moves the value by 1 every
// -step calls (0: never).
class CRootCounter
{
  public:
    CRootCounter();
    virtual ~CRootCounter() {}

    // Back to the start value (or the int behind the start pointer), flags off.
    void Reset();
    // Stores start, end and step; the current value is not changed.
    void Set(int start, int end, int step = 1)
    {
        m_nStart = start;
        m_nEnd = end;
        m_nStep = step;
    }
    void SetStart(int n) { m_nStart = n; }
    void SetEnd(int n) { m_nEnd = n; }
    void SetStep(int n) { m_nStep = n; }
    void SetReverse(bool on) { m_bReverse = on; }
    // The direction IncClamp moves in: true towards start, false towards end.
    void SetGoingBack(bool on) { m_bGoingBack = on; }
    // Makes Reset take the start value from *p (null turns this off).
    void SetStartPointer(int* p)
    {
        m_lpnStart = p;
        m_bStartFromPointer = p != nullptr;
    }
    void Set(int n) { m_nCurrent = n; }

    // One step: cyclic (end is never shown: the value wraps to start), or, in
    // back-and-forth mode, turning at end and at start.
    void Inc();
    // One step in the current direction that stops at the bound it moves to.
    void IncClamp();

    int Get() const { return m_nCurrent; }
    operator int() const { return m_nCurrent; }
    int GetStart() const { return m_nStart; }
    int GetEnd() const { return m_nEnd; }
    int GetStep() const { return m_nStep; }
    bool IsEnd() const { return m_bEnd; }
    bool IsLapAround() const { return m_bLapAround; }
    bool IsReverse() const { return m_bReverse; }
    bool IsGoingBack() const { return m_bGoingBack; }

  private:
    // Moves one unit up (dir +1) or down (dir -1); false when this call does
    // not move the value (a slow step still counting).
    bool Move(int dir);

    int m_nCurrent;
    int m_nStart;
    int m_nEnd;
    int m_nStep;
    int m_nSubStep;
    bool m_bEnd;
    bool m_bLapAround;
    bool m_bReverse;
    bool m_bGoingBack;
    bool m_bStartFromPointer;
    int* m_lpnStart;
};
