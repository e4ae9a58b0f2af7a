/*
 * Default scene behaviour: a frame draws, then moves, and the other hooks do nothing. The scene
 * parameter block comes from the scene control.
 */
#include "game/scene/CScene.h"

#include "game/scene/CSceneControl.h"

CScene::~CScene() = default;

int CScene::OnFrame(CPlaneBase* plane)
{
    OnDraw(plane);
    return OnMove(plane);
}

int CScene::OnDraw(CPlaneBase*)
{
    return 0;
}

int CScene::OnMove(CPlaneBase*)
{
    return 0;
}

void CScene::OnInit() {}

void CScene::OnComeBack(int) {}

bool CScene::IsTransitOff()
{
    return m_bTransitOff;
}

BYTE* CScene::GetSceneParam()
{
    return m_lpSceneControl ? m_lpSceneControl->GetSceneParam() : nullptr;
}
