#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <vector>

// The mapping from a metafile's logical units to the page's pixels, kept as
// the system's device context keeps it while a metafile plays into a picture:
// a map mode, a window (origin and extent, logical units) and a viewport
// (origin and extent, pixels); the point x goes to
//     (x - window origin) * viewport extent / window extent + viewport origin
// on each axis. The picture starts it anisotropic, with its window and the
// page as the viewport; the records then change it as the system does:
// - map mode: text (1) one unit a pixel; the metric and English modes (2 to 6:
//   0.1 mm, 0.01 mm, 0.01 inch, 0.001 inch, 1/1440 inch) in those units at
//   kScreenLogicalDpi, y upwards; isotropic (7) and anisotropic (8) keep the
//   extents they find. A mode outside 1 to 8 is ignored, and so is the mode
//   in force.
// - window and viewport origins, set or offset, in every mode;
// - window and viewport extents, set or scaled (times a numerator, divided by
//   a denominator, truncated), only in the isotropic and anisotropic modes; an
//   extent of 0, a denominator of 0 or a result of 0 is ignored. In the
//   isotropic mode the viewport extent is then shrunk on the axis whose units
//   are the larger, to units of equal size on both axes, the viewport origin
//   kept;
// - saving the mapping, and restoring one saved: a positive number counts from
//   the first saved (1), a negative one back from the last (-1); the restored
//   one and those saved after it are dropped. A number that names none is
//   ignored, and so is a save beyond 1024 kept ones.
// A change that would take a value outside 32 bits is ignored.
namespace platform::pictures {

struct Mapping
{
    int mode = 8;
    long long windowX = 0, windowY = 0, windowWidth = 1, windowHeight = 1;
    long long viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;
};

// The same mapping as libwmf draws it the way the system would: an
// anisotropic window (origin and extent) and viewport extent, the viewport
// origin 0 (libwmf does not place a viewport origin as the system does, so
// the window origin takes it in, to the nearest unit). Signed 16-bit words, as
// a record carries them: each axis's extents in lowest terms, and when they
// are still larger, the closest ratio of terms that fit among the convergents
// of its continued fraction.
struct LibwmfMapping
{
    int windowX, windowY, windowWidth, windowHeight, viewportWidth, viewportHeight;
    bool operator==(const LibwmfMapping&) const = default;
};

class MetafileMapping
{
  public:
    // Anisotropic, the window from (x, y) of width x height units, the
    // viewport from (0, 0) of pixelsWide x pixelsHigh pixels.
    MetafileMapping(long long x, long long y, long long width, long long height, long long pixelsWide,
                    long long pixelsHigh);

    // The number of parameter words a record of this function that changes,
    // saves or restores the mapping needs; -1 for any other record.
    static int ParameterWords(WORD function);
    // Plays such a record; params holds at least its parameter words.
    void Play(WORD function, const BYTE* params);

    const Mapping& Current() const { return m_current; }
    // Pixels a unit along x and along y.
    double ScaleX() const;
    double ScaleY() const;
    // The mapping for libwmf; false when its window origin does not fit in 16
    // bits.
    bool ForLibwmf(LibwmfMapping* out) const;

  private:
    void SetMapMode(const short* p);
    void SetWindowOrg(const short* p);
    void SetWindowExt(const short* p);
    void SetViewportOrg(const short* p);
    void SetViewportExt(const short* p);
    void OffsetWindowOrg(const short* p);
    void OffsetViewportOrg(const short* p);
    void ScaleWindowExt(const short* p);
    void ScaleViewportExt(const short* p);
    void Save(const short* p);
    void Restore(const short* p);
    bool ExtentsFixed() const;
    // Sets an extent pair unless a value is 0 or past 32 bits; then makes the
    // units equal in the isotropic mode.
    void SetExtent(long long* width, long long* height, long long x, long long y);
    void MakeIsotropic();

    struct Record
    {
        WORD function;
        int words;
        void (MetafileMapping::*play)(const short* p);
    };
    static const Record kRecords[];
    static constexpr std::size_t kMaxSaved = 1024;

    Mapping m_current;
    std::vector<Mapping> m_saved;
};

} // namespace platform::pictures
