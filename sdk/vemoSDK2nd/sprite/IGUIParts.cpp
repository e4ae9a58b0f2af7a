/*
 * Base behaviour of an interface part: position and draw offset are stored and read back through
 * getters that skip null outputs, and the update and draw hooks do nothing.
 */
#include "sprite/IGUIParts.h"

IGUIParts::IGUIParts() : m_nX(0), m_nDrawOx(0), m_nY(0), m_nDrawOy(0) {}

IGUIParts::~IGUIParts() {}

void IGUIParts::SetXY(int x, int y)
{
    m_nX = x;
    m_nY = y;
}

void IGUIParts::GetXY(int* x, int* y)
{
    if (x != nullptr) *x = m_nX;
    if (y != nullptr) *y = m_nY;
}

void IGUIParts::SetOffset(int x, int y)
{
    m_nDrawOx = x;
    m_nDrawOy = y;
}

void IGUIParts::GetOffset(int* x, int* y)
{
    if (x != nullptr) *x = m_nDrawOx;
    if (y != nullptr) *y = m_nDrawOy;
}

int IGUIParts::UpdateAndDraw(CPlaneBase* lpPlane)
{
    // Update is held in a local so it runs before Draw; results 1 and 2 combine to 3.
    const int updated = Update(lpPlane);
    return updated | Draw(lpPlane);
}

int IGUIParts::Update(CPlaneBase*)
{
    return 0;
}

int IGUIParts::Draw(CPlaneBase*)
{
    return 0;
}

void IGUIParts::SetMouse(smart_ptr<CMouseEx> mouse)
{
    // Reset runs while m_lpMouse still holds the previous mouse.
    Reset();
    m_lpMouse = mouse;
}

smart_ptr<CMouseEx> IGUIParts::GetMouse()
{
    return m_lpMouse;
}

void IGUIParts::Reset() {}
