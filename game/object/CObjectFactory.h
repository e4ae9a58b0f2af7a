#pragma once

class CGameObject;

// Makes game objects by type number, so that scenes and objects create each
// other without knowing the classes. The registry owns what it makes.
class CObjectFactory
{
  public:
    // Deleting a factory through this base is safe: the destructor is virtual.
    virtual ~CObjectFactory() {}
    // A new object of that type in state 0, or null (logged) for a type the
    // factory does not make.
    virtual CGameObject* CreateObject(int type) = 0;
};
