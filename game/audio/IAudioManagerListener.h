#pragma once

#include <initializer_list>

// Told of every request made of the game's audio managers, before it is
// carried out: the member's name ("PlayBGM", "StopSE" ...) and its numbers
// (the entry, then any further arguments). Requests a manager makes of itself
// while carrying one out are not told. The run harness installs one to keep a
// log of what the game asked for; the game installs none.
class IAudioManagerListener
{
  public:
    virtual ~IAudioManagerListener() = default;
    virtual void OnAudioRequest(const char* request, std::initializer_list<int> numbers) = 0;
};

// Installs the listener of every audio manager; null removes it (the state a
// process starts in). The caller keeps the object alive while it is installed.
void SetAudioManagerListener(IAudioManagerListener* listener);
