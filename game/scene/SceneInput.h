#pragma once

class ISceneOwner;

// What the scenes read of the game's input once per move, and the set-up
// their OnInit shares (the menu scenes reach it through CMenuScene). Services
// the owner does not have read as absent (no push, no guard) and are left
// alone.
struct SSceneInput
{
    int x = 0, y = 0;  // the mouse position
    bool left = false; // push edges of the buttons this frame
    bool right = false;
    bool guard = false; // the mouse is in its guard time
};

SSceneInput ReadSceneInput(ISceneOwner* owner);
// Key n (the game's virtual keys) pushed this frame.
bool IsSceneKeyPushed(ISceneOwner* owner, int key);
void SetSceneMouseGuard(ISceneOwner* owner, int frames);
void SetSceneFrameRate(ISceneOwner* owner, int fps);
// The cursor layer enabled, shown or hidden.
void ShowSceneCursor(ISceneOwner* owner, bool shown);
// Every key reads as up until the next poll.
void ResetSceneKeys(ISceneOwner* owner);
