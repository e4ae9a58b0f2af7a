#pragma once

#include <functional>
#include <map>

class CGameObjectBase;

// The set of every living CGameObjectBase, keyed by creation serial. Walks
// find each next object by the serial of the one just visited, so an object
// inserted during a walk (it has a larger serial) is visited by the same walk,
// and deleting the visited object does not break it.
class CGameObjectRegistry
{
  public:
    static void Add(CGameObjectBase* object);
    static void Remove(CGameObjectBase* object);
    // Calls visit for every registered object in creation order.
    static void Walk(const std::function<void(CGameObjectBase&)>& visit);
    static bool IsEmpty();
    // The serial counter starts again (only while nothing is registered).
    static void ResetSerial();

  private:
    static std::map<unsigned long long, CGameObjectBase*>& Objects();
    static unsigned long long s_nextSerial;
};
