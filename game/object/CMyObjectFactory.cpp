#include "game/object/CMyObjectFactory.h"

#include "app/CErrorLog.h"
#include "game/object/CObjectParticle.h"
#include "game/object/CObjectShot.h"
#include "game/object/CObjectSimple.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CObjectCourtRecordType.h"
#include "game/trial/CObjectCourtRecordWindow.h"
#include "game/trial/CObjectMessageWindow.h"
#include "game/trial/CObjectNamePlate.h"
#include "game/trial/CObjectProsecutorItem.h"

#include <new>

namespace {
using Maker = CGameObject* (*)();

template <class T> CGameObject* Make()
{
    return new (std::nothrow) T;
}

// The class of each type number; null rows make nothing.
constexpr Maker kMakers[CMyObjectFactory::kTypeCount] = {
    Make<CObjectShot>,              // 0
    Make<CObjectParticle>,          // 1
    nullptr,                        // 2
    Make<CObjectSimple>,            // 3
    Make<CObjectMessageWindow>,     // 4
    Make<CObjectNamePlate>,         // 5
    nullptr,                        // 6
    nullptr,                        // 7
    nullptr,                        // 8 testimony start
    nullptr,                        // 9 under testimony
    nullptr,                        // 10 interrogation start
    nullptr,                        // 11 speech bubble
    Make<CObjectCourtRecordType>,   // 12
    Make<CObjectCourtRecordWindow>, // 13
    Make<CObjectCourtRecord>,       // 14
    nullptr,                        // 15 shake
    nullptr,                        // 16 thrust
    nullptr,                        // 17 sentiment gauge
    Make<CObjectProsecutorItem>,    // 18
    nullptr,                        // 19 select
    nullptr,                        // 20 quest
};
} // namespace

CMyObjectFactory::CMyObjectFactory(IObjectOwner* owner)
{
    SetOutClass(owner);
}

CGameObject* CMyObjectFactory::CreateObject(int type)
{
    const Maker make = type >= 0 && type < kTypeCount ? kMakers[type] : nullptr;
    CGameObject* object = make != nullptr ? make() : nullptr;
    if (object == nullptr) {
        Err.Out("CMyObjectFactory::CreateObjectでOBJECT(%d)の作成に失敗", type);
        return nullptr;
    }
    object->SetOutClass(GetOutClass());
    object->SetType(type);
    object->OnInit();
    return object;
}
