#pragma once

// A light counter that saturates at either bound and steps in both
// directions. A step of 0 or less moves by 1 once the sub-step count reaches
// -step (so 0 moves every call, like -1).
class CRootCounterS
{
  public:
    CRootCounterS() : m_nCurrent(0), m_nStart(0), m_nEnd(0x7FFFFFFF), m_nStep(1), m_nSubStep(0) {}
    CRootCounterS(int start, int end, int step = 1)
        : m_nCurrent(start), m_nStart(start), m_nEnd(end), m_nStep(step), m_nSubStep(0)
    {
    }
    virtual ~CRootCounterS() {}

    // One step towards end (true) or towards start (false), saturating.
    void Step(bool toEnd = true);
    // The counter as it was, then one step towards end.
    CRootCounterS PostIncrement()
    {
        CRootCounterS before(*this);
        Step(true);
        return before;
    }
    CRootCounterS operator++(int) { return PostIncrement(); }

    void Set(int start, int end, int step = 1)
    {
        m_nStart = start;
        m_nEnd = end;
        m_nStep = step;
    }
    void Reset()
    {
        m_nCurrent = m_nStart;
        m_nSubStep = 0;
    }
    void SetCurrent(int n) { m_nCurrent = n; }
    void SetStart(int n) { m_nStart = n; }
    void SetEnd(int n) { m_nEnd = n; }
    void SetStep(int n) { m_nStep = n; }
    int Get() const { return m_nCurrent; }
    operator int() const { return m_nCurrent; }
    int GetStart() const { return m_nStart; }
    int GetEnd() const { return m_nEnd; }
    int GetStep() const { return m_nStep; }
    bool IsBegin() const { return m_nCurrent == m_nStart; }
    bool IsEnd() const { return m_nCurrent == m_nEnd; }

  private:
    int m_nCurrent;
    int m_nStart;
    int m_nEnd;
    int m_nStep;
    int m_nSubStep;
};
