#pragma once

#include "game/scene/CBaseScene.h"
#include "movie/CMovie.h"

// Scene 17, the opening movie: "movie/dorvmovie_high.mpg" drawn by itself over
// the whole screen from frame 30; 15 frames after it stops playing, or after
// a skip (key 5 or 6, escape, a click or right click), the title follows
// without a transition. A movie that does not open never plays, so the title
// follows 31 + 15 frames after the start.
class CSceneOpMovie : public CBaseScene
{
  public:
    static constexpr const char* kMovieFile = "movie/dorvmovie_high.mpg";

    CSceneOpMovie();
    ~CSceneOpMovie() override;

    int OnMove(CPlaneBase* plane) override;
    void OnInit() override;

    // The movie, for tests and the run harness.
    CMovie& GetMovie() { return movie; }

  private:
    CMovie movie;
    int frame = 0;
    int endCount = 0;
};
