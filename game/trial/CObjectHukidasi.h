#pragma once

#include "game/object/CObjectSimple.h"

// The speech bubble of an interjection (factory type 11): picture `param` of
// the bubble set (0 "wait", 1 "objection", 2 "present"), the speaker's voice
// on its first step, sound effect 4 when its start delay ends, and a
// diagonal jitter of +-4 pixels while its count is below its life time
// minus 25. The creator sets the kind (param), the speaker, the position,
// the start delay and the life time, then starts it.
class CObjectHukidasi : public CObjectSimple
{
  public:
    // The speakers.
    enum { eSpeaker_Lawyer = 0, eSpeaker_Prosecutor = 1, eSpeaker_SecondProsecutor = 2 };

    CObjectHukidasi();

    // The bubble set, picture 0; layer 3, no off-screen destruction.
    void OnInit() override;
    // The bubble picture := the kind.
    void OnStart() override;
    void OnMove() override;

    void SetSpeaker(int who) { speaker = who; }
    int GetSpeaker() const { return speaker; }

    // The voice entry of a speaker's bubble of that kind: the kind for the
    // lawyer, kind + 3 for the prosecutor, kind + 5 for the second
    // prosecutor; -1 (no voice) for any other speaker.
    static int VoiceOf(int speaker, int kind);

    // The bubble set of the sprite loader.
    static constexpr int kSpriteSet = 3;

  private:
    // One axis of the jitter: +8 while the direction is 0, -8 while it is 1,
    // turning at 4 and -4.
    static void ShakeAxis(int& value, int& dir);

    int shakeDirX;
    int shakeDirY;
    int speaker;
};
