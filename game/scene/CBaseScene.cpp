#include "game/scene/CBaseScene.h"

#include "game/scene/CSceneControl.h"

void CBaseScene::ReturnScene()
{
    if (CSceneControl* control = GetSceneControl()) control->ReturnScene();
}
