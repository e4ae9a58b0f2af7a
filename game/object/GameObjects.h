#pragma once

// The passes over every registered game object, in creation order. Objects
// made during a pass are visited by it; killed objects are skipped by every
// pass and deleted by the next sweep.
//
// One frame of a scene with objects: draw GameObjectsRunAll and
// GameObjectDrawLayer per key; move GameObjectStepStates (before and after
// the scenario's own step), GameObjectMoveAll, GameObjectsSweep.

class CGameObject;

// OnFrame on every alive object.
void GameObjectsRunAll();
// Kill on every registered object whose kill level is at most level.
void GameObjectsKillUpTo(int level);
// Deletes every registered object whose alive flag is clear.
void GameObjectsSweep();
// The step pass: each alive object's state handler (see CGameObject.h).
void GameObjectStepStates();
// OnMove on each alive object in eState_Active, then its moved flag is set.
void GameObjectMoveAll();
// OnDraw on each alive, visible object of that layer key in state 2, 3, 4 or
// 6 that has moved; its flash then ends.
void GameObjectDrawLayer(int key);
// The object with that id in state 0 to 4; null otherwise.
CGameObject* GameObjectFindLive(int id);
// For a new run in the same process: every object is killed and deleted, the
// id counter and the creation order start again.
void GameObjectsReset();
