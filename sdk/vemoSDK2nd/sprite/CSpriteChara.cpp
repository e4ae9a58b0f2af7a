#include "sprite/CSpriteChara.h"

#include "log/CErrorLog.h"
#include "draw/CPlaneBase.h"
#include "draw/CPlaneBaseFactory.h"
#include "file/CFile.h"
#include "file/CLineParser.h"

#include <climits>
#include <string>

// What one call of Load works with: the file's name as given, the number of
// the line being read, and the frame table that rectangle lines fill and
// motion lines copy from.
struct CSpriteChara::Reading
{
    const char* name;
    int line;
    SSpriteFrame table[kFrameCount];
};

namespace {

// Reads count numbers; false when one is missing.
bool ReadNumbers(CLineParser& parser, int* out, int count)
{
    for (int i = 0; i < count; ++i)
        if (parser.ReadNumber(&out[i]) != 0) return false;
    return true;
}

bool FitsInt(long long v)
{
    return v >= INT_MIN && v <= INT_MAX;
}

bool IsFrame(long long f)
{
    return f >= 0 && f < CSpriteChara::kFrameCount;
}

} // namespace

CSpriteChara::CSpriteChara() : m_nSpriteMax(0) {}

CSpriteChara::~CSpriteChara()
{
    Clear();
}

void CSpriteChara::Clear()
{
    m_aSpriteBase.Free();
    for (SOwnedPtr<CPlaneBase>& plane : m_aPlane)
        plane.Free();
    m_aPlane.clear();
}

CPlaneBase* CSpriteChara::GetPlane(int i) const
{
    if (i < 0 || i >= GetPlaneCount()) return nullptr;
    return m_aPlane[static_cast<std::size_t>(i)].get();
}

bool CSpriteChara::HasMotion(long long m) const
{
    return m_aSpriteBase.get() != nullptr && m >= 0 && m < m_nSpriteMax;
}

void CSpriteChara::GrowPlanes(int k)
{
    while (GetPlaneCount() <= k)
        m_aPlane.emplace_back(CreatePlane(), true);
}

int CSpriteChara::Load(const char* szFileName)
{
    if (szFileName == nullptr) return 1;
    CFile file;
    if (file.Read(szFileName) != 0) return 1;

    Reading r{szFileName, 0, {}};
    char line[256];
    bool commands = false;
    // Any other result of ReadLine (the end of the data, or a line too long
    // for the buffer, which is logged) ends the reading.
    for (;;) {
        const int read = file.ReadLine(line, sizeof line);
        if (read == 1) break;
        ++r.line;
        if (read != 0) {
            Err.Out("CSpriteChara::Loadで%sの%d行が長すぎる(255文字以上)", szFileName, r.line);
            return 0;
        }
        CLineParser parser;
        parser.SetLine(line);
        commands = commands || parser.SkipSeparators() == '#';
        switch (ReadLine(r, parser)) {
        case LineResult::Next:
            break;
        case LineResult::End:
            return 0;
        case LineResult::Unknown:
            return 1;
        case LineResult::NoSpriteMax:
            return 2;
        }
    }
    // Lines but not one command: not a sprite file (random bytes read as
    // free text, for one).
    if (r.line > 0 && !commands) Err.Out("CSpriteChara::Loadで%sに命令が無い", szFileName);
    return 0;
}

// The keywords in the order they are tried: a keyword matches every line that
// begins with it, so the longer ones come first.
CSpriteChara::LineResult CSpriteChara::ReadLine(Reading& r, CLineParser& parser)
{
    if (parser.MatchKeyword("#SpriteMax")) return SpriteMax(r, parser);
    if (parser.MatchKeyword("#SpriteF")) return SpriteFrames(r, parser, true);
    if (parser.MatchKeyword("#SpritePlaneF")) return SpritePlanes(r, parser, true);
    if (parser.MatchKeyword("#SpritePlane")) return SpritePlanes(r, parser, false);
    if (parser.MatchKeyword("#Sprite")) return SpriteFrames(r, parser, false);
    if (parser.MatchKeyword("#Plane")) return Plane(r, parser);
    if (parser.MatchKeyword("#ColorKeyA")) return ColorKeyRange(r, parser, false);
    if (parser.MatchKeyword("#ColorKeyB")) return ColorKeyRange(r, parser, true);
    if (parser.MatchKeyword("#ColorKey")) return ColorKey(r, parser);
    if (parser.MatchKeyword("#RectOffset")) return RectOffset(r, parser);
    if (parser.MatchKeyword("#RectA")) return RectGrid(r, parser);
    if (parser.MatchKeyword("#Rect")) return Rect(r, parser);
    if (parser.SkipSeparators() == '#') {
        Err.Out("CSpriteChara::Loadで%sの%d行に不明な命令", r.name, r.line);
        return LineResult::Unknown;
    }
    // Blank lines, comments and free text.
    return LineResult::Next;
}

namespace {
void LogMissing(const char* name, int line)
{
    Err.Out("CSpriteChara::Loadで%sの%d行の数値が足りない", name, line);
}

void LogOutOfRange(const char* name, int line)
{
    Err.Out("CSpriteChara::Loadで%sの%d行の数値が範囲外", name, line);
}
} // namespace

// "#SpriteMax n": a new array of n empty motions replaces the old one.
CSpriteChara::LineResult CSpriteChara::SpriteMax(Reading& r, CLineParser& parser)
{
    int n = 0;
    if (parser.ReadNumber(&n) != 0) {
        Err.Out("CSpriteChara::Loadで#SpriteMaxに失敗");
        return LineResult::NoSpriteMax;
    }
    if (n < 0 || n > kMaxMotions) {
        LogOutOfRange(r.name, r.line);
        return LineResult::Next;
    }
    auto_array<CSpriteBase> motions;
    motions.Resize(n);
    if (n > 0 && motions.get() == nullptr) {
        Err.Out("CSpriteChara::Loadで%sの%d行のモーション%d個を確保できない", r.name, r.line, n);
        return LineResult::Next;
    }
    m_aSpriteBase = motions;
    m_nSpriteMax = n;
    return LineResult::Next;
}

// "#Sprite m f1 f2 ..." and "#SpriteF m f1 f2 ...": for each frame number up
// to the first missing one, the table entry's copy flag is set, then a copy
// of the entry is appended to motion m.
CSpriteChara::LineResult CSpriteChara::SpriteFrames(Reading& r, CLineParser& parser, bool copy)
{
    int m = 0;
    if (parser.ReadNumber(&m) != 0) {
        LogMissing(r.name, r.line);
        return LineResult::Next;
    }
    // A line of 255 characters holds at most 128 numbers.
    int frames[kFrameCount];
    int count = 0;
    int f = 0;
    bool inRange = HasMotion(m);
    while (count < kFrameCount && parser.ReadNumber(&f) == 0) {
        inRange = inRange && IsFrame(f);
        frames[count++] = f;
    }
    if (!inRange) {
        LogOutOfRange(r.name, r.line);
        return LineResult::Next;
    }
    CSpriteBase& motion = m_aSpriteBase[m];
    for (int i = 0; i < count; ++i) {
        r.table[frames[i]].bCopyBlt = copy;
        motion.Add(r.table[frames[i]]);
    }
    return LineResult::Next;
}

// "#SpritePlane m p n" and "#SpritePlaneF m p n": motions m to m+n-1 each get
// one frame showing the whole of plane i+p. Without its numbers the line ends
// the reading.
CSpriteChara::LineResult CSpriteChara::SpritePlanes(Reading& r, CLineParser& parser, bool copy)
{
    int v[3];
    if (!ReadNumbers(parser, v, 3)) return LineResult::End;
    const long long m = v[0], p = v[1], n = v[2];
    if (n <= 0) return LineResult::Next;
    if (!HasMotion(m) || !HasMotion(m + n - 1) || !HasPlaneEntry(m + p) || !HasPlaneEntry(m + p + n - 1)) {
        LogOutOfRange(r.name, r.line);
        return LineResult::Next;
    }
    for (long long i = m; i < m + n; ++i) {
        SSpriteFrame frame;
        frame.lpPlane = m_aPlane[static_cast<std::size_t>(i + p)].get();
        if (frame.lpPlane != nullptr) {
            int w = 0, h = 0;
            frame.lpPlane->GetSize(&w, &h);
            frame.rcRect = RECT{0, 0, w, h};
        }
        frame.bCopyBlt = copy;
        m_aSpriteBase[static_cast<int>(i)].Add(frame);
    }
    return LineResult::Next;
}

// "#Plane n "file"": plane n (the list grows to it) loads the image.
CSpriteChara::LineResult CSpriteChara::Plane(Reading& r, CLineParser& parser)
{
    int n = 0;
    if (parser.ReadNumber(&n) != 0) {
        LogMissing(r.name, r.line);
        return LineResult::Next;
    }
    if (n < 0 || n >= kMaxPlanes) {
        LogOutOfRange(r.name, r.line);
        return LineResult::Next;
    }
    std::string file;
    if (parser.ReadString(&file) != 0) file.clear();
    GrowPlanes(n);
    CPlaneBase* plane = GetPlane(n);
    if (plane == nullptr || plane->Load(file, false) != 0)
        Err.Out("CSpriteChara::Load #Planeで(%s)の読み込みに失敗", file.c_str());
    return LineResult::Next;
}

// "#ColorKeyA first last x y": planes first to last take the colour of their
// pixel (x, y) as key. "#ColorKeyB first last r g b": they take the colour.
// The list grows to last.
CSpriteChara::LineResult CSpriteChara::ColorKeyRange(Reading& r, CLineParser& parser, bool byRGB)
{
    int v[5];
    if (!ReadNumbers(parser, v, byRGB ? 5 : 4)) {
        LogMissing(r.name, r.line);
        return LineResult::Next;
    }
    const int first = v[0], last = v[1];
    if (first < 0 || last < 0 || last >= kMaxPlanes) {
        LogOutOfRange(r.name, r.line);
        return LineResult::Next;
    }
    GrowPlanes(last);
    for (int i = first; i <= last; ++i) {
        CPlaneBase* plane = GetPlane(i);
        if (plane == nullptr) continue;
        if (byRGB)
            plane->SetColorKeyRGB(v[2], v[3], v[4]);
        else
            plane->SetColorKeyPos(v[2], v[3]);
    }
    return LineResult::Next;
}

// "#ColorKey p x y": plane p (the list grows to it) takes the colour of its
// pixel (x, y) as key.
CSpriteChara::LineResult CSpriteChara::ColorKey(Reading& r, CLineParser& parser)
{
    int v[3];
    if (!ReadNumbers(parser, v, 3)) {
        LogMissing(r.name, r.line);
        return LineResult::Next;
    }
    if (v[0] < 0 || v[0] >= kMaxPlanes) {
        LogOutOfRange(r.name, r.line);
        return LineResult::Next;
    }
    GrowPlanes(v[0]);
    if (CPlaneBase* plane = GetPlane(v[0])) plane->SetColorKeyPos(v[1], v[2]);
    return LineResult::Next;
}

// "#RectOffset first last x y": the table entries first to last get the
// offset.
CSpriteChara::LineResult CSpriteChara::RectOffset(Reading& r, CLineParser& parser)
{
    int v[4];
    if (!ReadNumbers(parser, v, 4)) {
        LogMissing(r.name, r.line);
        return LineResult::Next;
    }
    const int first = v[0], last = v[1];
    if (first > last) return LineResult::Next;
    if (!IsFrame(first) || !IsFrame(last)) {
        LogOutOfRange(r.name, r.line);
        return LineResult::Next;
    }
    for (int e = first; e <= last; ++e) {
        r.table[e].nOx = v[2];
        r.table[e].nOy = v[3];
    }
    return LineResult::Next;
}

// "#RectA k p x y w h cols rows": a grid of cols x rows cells of w x h pixels
// from (x, y) of plane p fills the table entries from k on, row by row.
CSpriteChara::LineResult CSpriteChara::RectGrid(Reading& r, CLineParser& parser)
{
    int v[8];
    if (!ReadNumbers(parser, v, 8)) {
        LogMissing(r.name, r.line);
        return LineResult::Next;
    }
    const long long k = v[0], p = v[1], x = v[2], y = v[3], w = v[4], h = v[5], cols = v[6], rows = v[7];
    if (cols <= 0 || rows <= 0) return LineResult::Next;
    // The edges move linearly with the cell, so the outermost ones bound them
    // all.
    if (!IsFrame(k) || !IsFrame(k + cols * rows - 1) || !HasPlaneEntry(p) || !FitsInt(x + cols * w) ||
        !FitsInt(y + rows * h)) {
        LogOutOfRange(r.name, r.line);
        return LineResult::Next;
    }
    CPlaneBase* plane = m_aPlane[static_cast<std::size_t>(p)].get();
    for (long long row = 0; row < rows; ++row) {
        for (long long col = 0; col < cols; ++col) {
            SSpriteFrame& e = r.table[k + row * cols + col];
            e.rcRect = RECT{static_cast<LONG>(x + col * w), static_cast<LONG>(y + row * h),
                            static_cast<LONG>(x + (col + 1) * w), static_cast<LONG>(y + (row + 1) * h)};
            e.lpPlane = plane;
        }
    }
    return LineResult::Next;
}

// "#Rect k p x y w h": table entry k gets the rectangle of plane p. A
// rectangle larger than its plane is logged and kept (blits clip the source).
CSpriteChara::LineResult CSpriteChara::Rect(Reading& r, CLineParser& parser)
{
    int v[6];
    if (!ReadNumbers(parser, v, 6)) {
        LogMissing(r.name, r.line);
        return LineResult::Next;
    }
    const int k = v[0], p = v[1], x = v[2], y = v[3];
    const long long right = static_cast<long long>(x) + v[4];
    const long long bottom = static_cast<long long>(y) + v[5];
    if (!IsFrame(k) || !HasPlaneEntry(p) || !FitsInt(right) || !FitsInt(bottom)) {
        LogOutOfRange(r.name, r.line);
        return LineResult::Next;
    }
    SSpriteFrame& e = r.table[k];
    e.rcRect = RECT{x, y, static_cast<LONG>(right), static_cast<LONG>(bottom)};
    e.lpPlane = GetPlane(p);
    if (e.lpPlane != nullptr) {
        int w = 0, h = 0;
        e.lpPlane->GetSize(&w, &h);
        if (right > w || bottom > h)
            Err.Out("CSpriteChara::Load #Rectで矩形がPlaneのサイズをオーバー(%d %d No=%d)",
                    static_cast<int>(right), static_cast<int>(bottom), k);
    }
    return LineResult::Next;
}
