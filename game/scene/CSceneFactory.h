#pragma once

class CScene;

// Makes a new scene for a scene number.
class CSceneFactory
{
  public:
    virtual ~CSceneFactory();
    // A new scene owned by the caller, or null for a number without a scene
    // (or when memory runs out).
    virtual CScene* CreateScene(int number) = 0;
};
