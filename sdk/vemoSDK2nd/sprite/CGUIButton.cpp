#include "sprite/CGUIButton.h"

#include <climits>
#include <new>

namespace {
// Positions come from configuration files; a sum outside int lies far off the
// picture and every image.
bool Sum(long long a, long long b, int* out)
{
    const long long s = a + b;
    if (s < INT_MIN || s > INT_MAX) return false;
    *out = static_cast<int>(s);
    return true;
}
} // namespace

CGUIButton::CGUIButton() : m_bPush(false), m_nButton(0), m_bIn(false), m_bLeft(true), m_bRight(false)
{
    m_lpListener.Add(new (std::nothrow) CGUIButtonEventListener);
    Reset();
}

CGUIButton::~CGUIButton() {}

void CGUIButton::GetXY(int* x, int* y)
{
    IGUIParts::GetXY(x, y);
}

int CGUIButton::Update(CPlaneBase*)
{
    CGUIButtonEventListener* listener = m_lpListener.get();
    if (listener == nullptr) return -1;
    listener->OnUpdate();
    CMouseEx* mouse = m_lpMouse.get();
    if (mouse == nullptr) return -1;

    int x = 0, y = 0, b = 0;
    mouse->GetInfo(x, y, b);
    const int p = m_nButton;
    const bool rPush = !(p & 1) && (b & 1);
    const bool rRelease = (p & 1) && !(b & 1);
    const bool lPush = !(p & 2) && (b & 2);
    const bool lRelease = (p & 2) && !(b & 2);

    // The drawing offset plays no part in the hit test.
    int hx = 0, hy = 0;
    const bool inside = Sum(x, -static_cast<long long>(m_nX), &hx) &&
                        Sum(y, -static_cast<long long>(m_nY), &hy) && listener->HitTest(hx, hy);
    const bool ready = !mouse->IsGuardTime();

    if (inside && ready) {
        if (rPush) listener->OnRPush();
        if (lPush) listener->OnLPush();
        if (rRelease) listener->OnRRelease();
        if (lRelease) listener->OnLRelease();
    }
    // Only a push over a button the pointer was already over starts a press.
    if (m_bLeft && m_bIn && inside && lPush) m_bPush = true;
    if (m_bRight && m_bIn && inside && rPush) m_bPush = true;
    if (inside && m_bPush && ready) {
        if (lRelease) listener->OnLClick();
        if (rRelease) listener->OnRClick();
    }
    if (m_bPush && b == 0) m_bPush = false;
    m_bIn = inside;
    m_nButton = b;
    // Code that reads the mouse later in this frame sees no button: a click on
    // the button is not also a click on what lies behind it.
    if (inside || m_bPush) mouse->ResetButton();
    return 0;
}

int CGUIButton::Draw(CPlaneBase* lpPlane)
{
    if (m_lpListener.get() == nullptr) return -1;
    int x = 0, y = 0;
    if (!Sum(m_nX, m_nDrawOx, &x) || !Sum(m_nY, m_nDrawOy, &y)) return 0;
    return m_lpListener->OnDraw(lpPlane, x, y, m_bPush, m_bIn);
}

void CGUIButton::Reset()
{
    m_bPush = false;
    m_nButton = 0;
    m_bIn = false;
}

void CGUIButton::SetEventListener(smart_ptr<CGUIButtonEventListener> listener)
{
    Reset();
    m_lpListener = listener;
}

smart_ptr<CGUIButtonEventListener> CGUIButton::GetEventListener()
{
    return m_lpListener;
}
