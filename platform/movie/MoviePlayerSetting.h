#pragma once

// Whether movies may use the streaming player (MoviePlayer.h), the stand-in
// of the system's streaming media service. When it may not, the kit plays
// movies with the sample-access player (MovieFile.h) instead.
//
// It may unless the environment variable VMO_MOVIE_PLAYER is "avi" or a test
// has disabled it.
namespace platform {

bool MoviePlayerAvailable();
// Test hook: true makes MoviePlayerAvailable false whatever the setting.
void SetMoviePlayerDisabled(bool disabled);

} // namespace platform
