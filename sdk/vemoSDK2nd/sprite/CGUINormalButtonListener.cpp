/*
 * Chooses and draws a button's image by mode bits and state, and turns the button's events into
 * clicks recorded for the current update. Click handlers set m_bLClicked or m_bRClicked and call
 * OnClick or OnRightClick; OnUpdate clears these records at the start of each update.
 */
#include "sprite/CGUINormalButtonListener.h"

#include "draw/CPlaneBase.h"

#include <climits>

namespace {
// Release clicks act only in the normal modes: non-zero, and neither immediate nor blink.
bool ClicksOnRelease(int flags)
{
    return flags != 0 && (flags & (0x08 | 0x10)) == 0;
}
bool HasFixedImage(int flags)
{
    return (flags & (0x20 | 0x40)) != 0;
}
} // namespace

CGUINormalButtonListener::CGUINormalButtonListener()
    : m_bTransiter(false), m_nPlaneNo(0), m_nFlags(1), m_bLit(false), m_bLClicked(false), m_bRClicked(false),
      m_nImageOffset(0)
{
    m_vBlink.Set(0, 6, 1);
    m_vBlink.SetReverse(true);
    m_vBlink.Reset();
}

CGUINormalButtonListener::~CGUINormalButtonListener() {}

void CGUINormalButtonListener::OnUpdate()
{
    m_bLClicked = false;
    m_bRClicked = false;
}

void CGUINormalButtonListener::OnRClick()
{
    if (!ClicksOnRelease(m_nFlags)) return;
    m_bRClicked = true;
    OnRightClick();
}

void CGUINormalButtonListener::OnLClick()
{
    if (!ClicksOnRelease(m_nFlags)) return;
    m_bLClicked = true;
    OnClick();
}

void CGUINormalButtonListener::OnLPush()
{
    if ((m_nFlags & 0x08) == 0 || (m_nFlags & 0x10) != 0) return;
    m_bLClicked = true;
    OnClick();
}

bool CGUINormalButtonListener::HitTest(int x, int y)
{
    if (m_nFlags == 0) return false;
    CPlaneBase* image = GetButtonPlane(false);
    if (image == nullptr) return false;
    // The rest image decides the hit test whatever the state.
    return image->GetAlphaAt(x, y) != 0;
}

int CGUINormalButtonListener::OnDraw(CPlaneBase* lpPlane, int x, int y, bool bPush, bool bIn)
{
    if (m_nFlags == 0 || lpPlane == nullptr) return 0;
    bool lit;
    // A fixed image wins over blink, and blink wins over immediate.
    if (HasFixedImage(m_nFlags)) {
        lit = false; // the image does not depend on the look
    } else if (m_nFlags & 0x10) {
        lit = !m_vBlink.IsGoingBack();
        // The blink advances once per draw, so its pace follows the draw rate.
        m_vBlink.Inc();
    } else if (m_nFlags & 0x08) {
        lit = bIn;
    } else {
        lit = bPush && bIn;
    }
    const int result = lpPlane->TransparentBlt(GetButtonPlane(lit), x, y, nullptr, nullptr, nullptr);
    // With a fixed image, 0 is answered whatever the blit gave.
    return HasFixedImage(m_nFlags) ? 0 : result;
}

void CGUINormalButtonListener::SetPlaneLoader(smart_ptr<CPlaneLoaderBasePre> loader, int nPlaneNo)
{
    if (loader.get() != nullptr) m_lpPlaneLoader = loader;
    m_nPlaneNo = nPlaneNo;
}

void CGUINormalButtonListener::SetPlaneTransiter(smart_ptr<CPlaneTransiter> transiter)
{
    m_lpTransiter = transiter;
    // m_bTransiter mirrors whether a transiter is held.
    m_bTransiter = transiter.get() != nullptr;
}

CPlaneTransiter* CGUINormalButtonListener::GetPlaneTransiter()
{
    return m_lpTransiter.get();
}

void CGUINormalButtonListener::SetFlags(int flags)
{
    m_nFlags = flags;
    if (flags & 0x10) m_vBlink.Reset();
}

void CGUINormalButtonListener::SetBlinkEnd(int end)
{
    m_vBlink.SetEnd(end);
}

CPlaneBase* CGUINormalButtonListener::GetButtonPlane(bool lit)
{
    if (m_lpPlaneLoader.get() == nullptr) return nullptr;
    // Image numbers come from configuration files: a sum outside int names
    // no image.
    long long n = static_cast<long long>(m_nPlaneNo) + (lit ? 1 : 0);
    // Plane 10 with 0x02, lit and pressed, gives 10 + 1 + 2 = 13; a fixed image replaces this with
    // 10 + offset.
    if ((m_nFlags & 0x02) && m_bLit) n += 2;
    if (HasFixedImage(m_nFlags)) n = static_cast<long long>(m_nPlaneNo) + m_nImageOffset;
    if (n < INT_MIN || n > INT_MAX) return nullptr;
    return m_lpPlaneLoader->GetPlane(static_cast<int>(n));
}
