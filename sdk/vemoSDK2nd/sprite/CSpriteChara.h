#pragma once

#include "sprite/CSpriteBase.h"
#include "util/SOwnedPtr.h"
#include "util/auto_array.h"

#include <vector>

class CLineParser;
class CPlaneBase;

// A sprite set: planes cut into rectangular frames, the frames grouped into
// numbered motions, read from a sprite definition file (Shift-JIS text, CR LF
// lines of "#" keywords; see Load).
//
// Every frame of a set refers to a plane of that same set, or to none. After
// a "#SpriteMax n" line the motion array has n elements and m_nSpriteMax is n.
class CSpriteChara
{
  public:
    // Largest motion count of "#SpriteMax" and number of planes a file may
    // name; frame numbers run from 0 to kFrameCount - 1.
    static constexpr int kMaxMotions = 65536;
    static constexpr int kMaxPlanes = 4096;
    static constexpr int kFrameCount = 256;

    CSpriteChara();
    // Clears the set.
    virtual ~CSpriteChara();

    // Reads a definition file into the set (without clearing it first):
    //   0 the reading reached its end (also at a line of 255 characters or
    //     more, and at "#SpritePlane" or "#SpritePlaneF" without its numbers);
    //   1 the file could not be read (not logged), or a line held an unknown
    //     "#" keyword (logged with the file name and line number);
    //   2 "#SpriteMax" had no number (logged).
    // On 1 and 2 what was built before the failing line stays in the set. A
    // line whose numbers are missing or out of range (frame numbers, motion
    // numbers, plane numbers, grid cells, the motion count) is logged with the
    // file name and line number and has no effect. A plane image that cannot
    // be loaded and a rectangle larger than its plane are logged; the reading
    // goes on.
    int Load(const char* szFileName);
    // Deletes every plane the set owns, empties the plane list and deletes the
    // motion array. m_nSpriteMax keeps its value.
    void Clear();

    // The first motion of the motion array (null when there is none).
    CSpriteBase* GetSpriteBase() const { return m_aSpriteBase.get(); }
    int GetSpriteMax() const { return m_nSpriteMax; }
    // Plane i of the list; null outside the list or for an entry that holds
    // no plane.
    CPlaneBase* GetPlane(int i) const;
    int GetPlaneCount() const { return static_cast<int>(m_aPlane.size()); }

    // The motion array made by "#SpriteMax".
    auto_array<CSpriteBase> m_aSpriteBase;
    // The set's planes, numbered from 0; each entry the reader appends owns
    // its plane.
    std::vector<SOwnedPtr<CPlaneBase>> m_aPlane;
    // The number given to "#SpriteMax": the number of motions.
    int m_nSpriteMax;

  private:
    CSpriteChara(const CSpriteChara&) = delete;
    CSpriteChara& operator=(const CSpriteChara&) = delete;

    enum class LineResult { Next, End, Unknown, NoSpriteMax };
    struct Reading;

    LineResult ReadLine(Reading& r, CLineParser& parser);
    LineResult SpriteMax(Reading& r, CLineParser& parser);
    LineResult SpriteFrames(Reading& r, CLineParser& parser, bool copy);
    LineResult SpritePlanes(Reading& r, CLineParser& parser, bool copy);
    LineResult Plane(Reading& r, CLineParser& parser);
    LineResult ColorKeyRange(Reading& r, CLineParser& parser, bool byRGB);
    LineResult ColorKey(Reading& r, CLineParser& parser);
    LineResult RectOffset(Reading& r, CLineParser& parser);
    LineResult RectGrid(Reading& r, CLineParser& parser);
    LineResult Rect(Reading& r, CLineParser& parser);

    // Grows the plane list until it holds plane k (a new plane from
    // CreatePlane per entry; an entry whose plane could not be made holds
    // none).
    void GrowPlanes(int k);
    bool HasMotion(long long m) const;
    bool HasPlaneEntry(long long p) const { return p >= 0 && p < GetPlaneCount(); }
};
