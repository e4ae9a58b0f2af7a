#include "game/scene/CSceneTransiter.h"

#include "draw/CPlaneBase.h"
#include "draw/CPlaneBaseFactory.h"
#include "effect/transition/TransitionBlt.h"
#include "game/scene/CSceneControl.h"

CSceneTransiter::CSceneTransiter()
{
    m_counter.Set(0, 256, 16);
}

CSceneTransiter::~CSceneTransiter() = default;

void CSceneTransiter::SetSceneControl(const smart_ptr<CSceneControl>& control)
{
    m_lpSceneControl = smart_ptr<CSceneControl>(control.get(), false);
}

CPlaneBase* CSceneTransiter::GetPlane(int index) const
{
    return index >= 0 && index < 4 ? m_lpPlane[index].get() : nullptr;
}

smart_ptr<CPlaneBase> CSceneTransiter::MakePlaneLike(CPlaneBase* plane)
{
    if (!plane) return smart_ptr<CPlaneBase>();
    int width = 0, height = 0;
    plane->GetSize(&width, &height);
    smart_ptr<CPlaneBase> made(CreatePlane());
    if (made && made->Create(width, height, false) != 0) made.Release();
    return made;
}

void CSceneTransiter::BackupScreen(CPlaneBase* plane, int index)
{
    if (!plane || index < 0 || index >= 4) return;
    // The copy is made before the holder lets go of its plane, which may be
    // the very plane being saved.
    smart_ptr<CPlaneBase> copy = MakePlaneLike(plane);
    if (copy) copy->CopyBlt(plane, 0, 0);
    m_lpPlane[index] = copy;
}

void CSceneTransiter::BeginTransit(int effect, int step, int start, int end)
{
    m_bTransiting = true;
    m_bFirstFrame = true;
    m_nEffect = effect;
    m_counter.Set(start, end, step);
    m_counter.Reset();
}

int CSceneTransiter::OnDraw(CPlaneBase* plane)
{
    CSceneControl* control = m_lpSceneControl.get();
    if (!control) return 0;
    if (control->IsTransitOff()) return control->OnFrame(plane);
    bool ran = false;
    if (!m_bTransiting) {
        if (const int r = control->OnFrame(plane)) return r;
        ran = true;
        if (!m_bTransiting) return 0;
    }
    if (m_bFirstFrame) {
        m_lpPlane[2] = MakePlaneLike(plane);
        // Held here too, so a scene that saves into holder 2 cannot free the plane it draws on.
        smart_ptr<CPlaneBase> picture = m_lpPlane[2];
        if (!picture) {
            // No off-screen plane: the scenes go on without a transition (in
            // the frame of the change the new scene has drawn on the frame already).
            m_bTransiting = false;
            m_bFirstFrame = false;
            return ran ? 0 : control->OnFrame(plane);
        }
        if (const int r = control->OnFrame(picture.get())) return r;
        m_bFirstFrame = false;
    }
    if (!plane) return 0;
    if (m_lpPlane[1]) plane->CopyBlt(m_lpPlane[1].get(), 0, 0);
    if (m_lpPlane[2])
        TransitionBlt(m_nEffect, plane, m_lpPlane[2].get(), 0, 0, m_counter.Get(), 0, 255, nullptr);
    m_counter.IncClamp();
    if (m_counter.IsEnd()) m_bTransiting = false;
    return 0;
}
