/*
 * Stores objects in a function-local static map keyed by the serial Add hands out, so map order
 * equals creation order.
 */
#include "game/object/CGameObjectRegistry.h"

#include "game/object/CGameObjectBase.h"

unsigned long long CGameObjectRegistry::s_nextSerial = 0;

std::map<unsigned long long, CGameObjectBase*>& CGameObjectRegistry::Objects()
{
    static std::map<unsigned long long, CGameObjectBase*> objects;
    return objects;
}

void CGameObjectRegistry::Add(CGameObjectBase* object)
{
    // Pre-increment makes the first serial 1, so no serial is 0.
    object->serial = ++s_nextSerial;
    Objects()[object->serial] = object;
}

void CGameObjectRegistry::Remove(CGameObjectBase* object)
{
    Objects().erase(object->serial);
}

void CGameObjectRegistry::Walk(const std::function<void(CGameObjectBase&)>& visit)
{
    auto& objects = Objects();
    auto it = objects.begin();
    while (it != objects.end()) {
        const unsigned long long serial = it->first;
        visit(*it->second);
        // Re-searching by key instead of incrementing matters because visit may erase the current
        // entry and invalidate its iterator.
        it = objects.upper_bound(serial);
    }
}

bool CGameObjectRegistry::IsEmpty()
{
    return Objects().empty();
}

void CGameObjectRegistry::ResetSerial()
{
    // Resetting while objects exist would let new serials reuse live keys and overwrite their map
    // entries.
    if (Objects().empty()) s_nextSerial = 0;
}
