/*
 * Builds game objects from a type number by looking up a table of construction functions indexed
 * by type. CreateObject range-checks the number, calls the table entry, then gives the new object
 * the factory's owner and its type before OnInit runs, so initialisation sees both already set.
 * Empty table rows, numbers outside 0 to kTypeCount - 1 and failed allocations all end in the same
 * logged null return.
 */
#include "game/object/CMyObjectFactory.h"

#include "log/CErrorLog.h"
#include "game/object/CObjectParticle.h"
#include "game/object/CObjectShot.h"
#include "game/object/CObjectSimple.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CObjectCourtRecordType.h"
#include "game/trial/CObjectCourtRecordWindow.h"
#include "game/trial/CObjectHukidasi.h"
#include "game/trial/CObjectInterrogationStart.h"
#include "game/trial/CObjectMessageWindow.h"
#include "game/trial/CObjectNamePlate.h"
#include "game/trial/CObjectProsecutorItem.h"
#include "game/trial/CObjectQuest.h"
#include "game/trial/CObjectSelect.h"
#include "game/trial/CObjectSentiment.h"
#include "game/trial/CObjectShake.h"
#include "game/trial/CObjectTestimonyStart.h"
#include "game/trial/CObjectThrust.h"
#include "game/trial/CObjectUnderTestimony.h"

#include <new>

namespace {
using Maker = CGameObject* (*)();

// Uses non-throwing new, so a failed allocation comes back as null and takes the same logged
// failure path as an empty table row.
template <class T> CGameObject* Make()
{
    return new (std::nothrow) T;
}

// The class of each type number; null rows make nothing.
constexpr Maker kMakers[CMyObjectFactory::kTypeCount] = {
    Make<CObjectShot>,               // 0
    Make<CObjectParticle>,           // 1
    nullptr,                         // 2
    Make<CObjectSimple>,             // 3
    Make<CObjectMessageWindow>,      // 4
    Make<CObjectNamePlate>,          // 5
    nullptr,                         // 6
    nullptr,                         // 7
    Make<CObjectTestimonyStart>,     // 8
    Make<CObjectUnderTestimony>,     // 9
    Make<CObjectInterrogationStart>, // 10
    Make<CObjectHukidasi>,           // 11
    Make<CObjectCourtRecordType>,    // 12
    Make<CObjectCourtRecordWindow>,  // 13
    Make<CObjectCourtRecord>,        // 14
    Make<CObjectShake>,              // 15
    Make<CObjectThrust>,             // 16
    Make<CObjectSentiment>,          // 17
    Make<CObjectProsecutorItem>,     // 18
    Make<CObjectSelect>,             // 19
    Make<CObjectQuest>,              // 20
};
} // namespace

// The owner is kept through the mediator base and handed on to every object this factory makes.
CMyObjectFactory::CMyObjectFactory(IObjectOwner* owner)
{
    SetOutClass(owner);
}

CGameObject* CMyObjectFactory::CreateObject(int type)
{
    // Out-of-range numbers never index the table: type 21 or -1 gives null directly, while type 2
    // gives its null row.
    const Maker make = type >= 0 && type < kTypeCount ? kMakers[type] : nullptr;
    CGameObject* object = make != nullptr ? make() : nullptr;
    if (object == nullptr) {
        Err.Out("CMyObjectFactory::CreateObjectでOBJECT(%d)の作成に失敗", type);
        return nullptr;
    }
    // Owner and type are set before OnInit, so the object's own initialisation can already reach
    // the owner and read its type.
    object->SetOutClass(GetOutClass());
    object->SetType(type);
    object->OnInit();
    return object;
}
