#include "game/object/CMyObjectFactory.h"

#include "app/CErrorLog.h"
#include "game/object/CObjectParticle.h"
#include "game/object/CObjectShot.h"
#include "game/object/CObjectSimple.h"

#include <new>

namespace {
using Maker = CGameObject* (*)();

template <class T> CGameObject* Make()
{
    return new (std::nothrow) T;
}

// The class of each type number; null rows make nothing.
constexpr Maker kMakers[CMyObjectFactory::kTypeCount] = {
    Make<CObjectShot>,     // 0
    Make<CObjectParticle>, // 1
    nullptr,               // 2
    Make<CObjectSimple>,   // 3
    nullptr,               // 4 message window
    nullptr,               // 5 name plate
    nullptr,               // 6
    nullptr,               // 7
    nullptr,               // 8 testimony start
    nullptr,               // 9 under testimony
    nullptr,               // 10 interrogation start
    nullptr,               // 11 speech bubble
    nullptr,               // 12 court-record type
    nullptr,               // 13 court-record window
    nullptr,               // 14 court record
    nullptr,               // 15 shake
    nullptr,               // 16 thrust
    nullptr,               // 17 sentiment gauge
    nullptr,               // 18 prosecutor item
    nullptr,               // 19 select
    nullptr,               // 20 quest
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
