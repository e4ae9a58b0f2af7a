#pragma once

#include "game/object/CObjectFactory.h"
#include "game/object/IObjectOwner.h"
#include "util/mediator.h"

// The game's object factory. Types (the trial objects come with their own
// classes; until then their rows make nothing):
//   0 CObjectShot        1 CObjectParticle           3 CObjectSimple
//   4 message window     5 name plate                8 testimony start
//   9 under testimony    10 interrogation start      11 speech bubble
//   12 court-record type 13 court-record window      14 court record
//   15 shake             16 thrust                   17 sentiment gauge
//   18 prosecutor item   19 select                   20 quest
// 2, 6, 7 and every other number make nothing.
class CMyObjectFactory : public CObjectFactory, public mediator<IObjectOwner>
{
  public:
    explicit CMyObjectFactory(IObjectOwner* owner = nullptr);

    // The object with its owner and type set and OnInit called; null (logged
    // with the type) for a type without a class or when allocation fails.
    CGameObject* CreateObject(int type) override;

    // One past the largest type number.
    static constexpr int kTypeCount = 21;
};
