/*
 * Each object registers itself when constructed, receiving its serial, and unregisters when
 * destroyed.
 */
#include "game/object/CGameObjectBase.h"

#include "game/object/CGameObjectRegistry.h"

CGameObjectBase::CGameObjectBase() : alive(true), x(0), y(0), id(0), serial(0)
{
    CGameObjectRegistry::Add(this);
}

CGameObjectBase::~CGameObjectBase()
{
    CGameObjectRegistry::Remove(this);
}
