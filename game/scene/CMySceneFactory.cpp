/*
 * Maps scene numbers to constructors through a table of function pointers, one per scene class,
 * and gives each new scene the factory's owner.
 */
#include "game/scene/CMySceneFactory.h"

#include "game/scene/CSceneAdventure.h"
#include "game/scene/CSceneDebugMode.h"
#include "game/scene/CSceneEdDemo.h"
#include "game/scene/CSceneEndCredit.h"
#include "game/scene/CSceneGalleryBGM.h"
#include "game/scene/CSceneGalleryCG.h"
#include "game/scene/CSceneGallerySelect.h"
#include "game/scene/CSceneImageView.h"
#include "game/scene/CSceneLoad.h"
#include "game/scene/CSceneLogo.h"
#include "game/scene/CSceneOpDemo.h"
#include "game/scene/CSceneOpMovie.h"
#include "game/scene/CSceneSelect.h"
#include "game/scene/CSceneStaff.h"
#include "game/scene/CSceneStory.h"
#include "game/scene/CSceneTelop.h"
#include "game/scene/CSceneTitle.h"

#include <iterator>
#include <new>

namespace {

template <class T> CBaseScene* Make()
{
    // Because of nothrow new, an allocation failure returns null, which CreateScene passes on.
    return new (std::nothrow) T;
}

using Maker = CBaseScene* (*)();

// Indexed by scene number; null where the number names no scene.
constexpr Maker kMakers[] = {
    &Make<CSceneLogo>,      &Make<CSceneOpDemo>,
    &Make<CSceneEdDemo>,    &Make<CSceneTitle>,
    &Make<CSceneStaff>,     &Make<CSceneAdventure>,
    &Make<CSceneDebugMode>, &Make<CSceneStory>,
    &Make<CSceneTelop>,     &Make<CSceneGallerySelect>,
    &Make<CSceneGalleryCG>, &Make<CSceneGalleryBGM>,
    &Make<CSceneImageView>, nullptr,
    &Make<CSceneSelect>,    &Make<CSceneLoad>,
    &Make<CSceneEndCredit>, &Make<CSceneOpMovie>,
};

} // namespace

CScene* CMySceneFactory::CreateScene(int number)
{
    // The bound comes from the table's size, so an entry added at the end extends the valid range.
    // Entry 13's null is rejected here.
    if (number < 0 || number >= static_cast<int>(std::size(kMakers)) || !kMakers[number]) return nullptr;
    CBaseScene* scene = kMakers[number]();
    // The owner is set before the scene leaves the factory.
    if (scene) scene->SetOutClass(GetOutClass());
    return scene;
}
