#pragma once

#include "sound/CSoundBase.h"

class CDIB32;
class CFastPlane;

// A movie: a sound (positions and lengths in milliseconds, volume in
// hundredths of a decibel) with a picture. A real player is also a layer of
// the screen: while its draw flag is set it draws its current frame onto the
// back plane whenever the screen presents its layers, at the position, into
// the target size (stretched when asked, keeping the aspect ratio and centred
// when those flags are set).
class CMovieBase : public CSoundBase
{
  public:
    // Top-left corner of the picture on the back plane.
    virtual void SetPos(int x, int y) = 0;
    // The draw flag (the picture is drawn while it is set).
    virtual bool& GetDrawFlag() = 0;
    // The current frame as a plane of the display's format; null without
    // video.
    virtual CFastPlane* GetPlane() = 0;
    // The current frame as a 32-bit DIB; null without video.
    virtual CDIB32* GetDIB() = 0;
    // Target width and height (a value of 0 or less keeps the one set) and
    // whether the picture is stretched to them.
    virtual void SetSize(int width, int height, bool stretch) = 0;
    // Keep the video's aspect ratio when stretching.
    virtual bool& GetAspectFlag() = 0;
    // Centre the picture in the target size.
    virtual bool& GetCenterFlag() = 0;
    virtual bool HasAudio() = 0;
    virtual bool HasVideo() = 0;

    // The process-wide player choice of CMovie: 1 the streaming player (the
    // default), 2 the AVI player, 0 the silent player.
    static int GetMovieMode();
    static void SetMovieMode(int mode);
};
