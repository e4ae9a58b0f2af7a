/*
 * Implements RecordingPlane's overrides. Each one packs its arguments into a PlaneCall and returns
 * whatever OnCall answers, so a derived test fake sees every drawing, loading and colour key call
 * in one place. The local Blit fills the fields a blit carries, and marks a ratio present only
 * when one is given. The local Named sets only the operation name, and the caller fills the few
 * fields it needs. InterfaceRule goes the other way: from a recorded call back to CPlaneBase's own
 * version, chosen by the operation's name.
 */
#include "fakes/RecordingPlane.h"

namespace fakes {

std::string RectString(const RECT* rc)
{
    if (!rc) return "-";
    // For example, left 1, top 2, right 30, bottom 40 gives "1,2,30,40". Negative coordinates keep
    // their minus sign, so -5 prints as "-5".
    return std::to_string(rc->left) + "," + std::to_string(rc->top) + "," + std::to_string(rc->right) + "," +
           std::to_string(rc->bottom);
}

namespace {
// The record stores the caller's pointers, not copies of the rectangles and sizes. An OnCall that
// keeps a call must read them before the call returns. ratio comes as a pointer so that a blit
// without one leaves hasRatio false, which tells "no ratio" apart from a ratio of 0.
PlaneCall Blit(const char* op, CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size,
               const RECT* clip, const int* ratio = nullptr)
{
    PlaneCall c;
    c.op = op;
    c.src = src;
    c.x = x;
    c.y = y;
    c.rect = rc;
    c.size = size;
    c.clip = clip;
    // Only the blend blits and RatioBlt pass a ratio, and only then is hasRatio set.
    if (ratio) {
        c.ratio = *ratio;
        c.hasRatio = true;
    }
    return c;
}
// Used for calls that are not blits. Every field except op keeps its default until the caller sets
// it.
PlaneCall Named(const char* op)
{
    PlaneCall c;
    c.op = op;
    return c;
}
} // namespace

int RecordingPlane::ColorKeyBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size,
                                const RECT* clip)
{
    return OnCall(Blit("ColorKeyBlt", src, x, y, rc, size, clip));
}
int RecordingPlane::CopyBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size, const RECT* clip)
{
    return OnCall(Blit("CopyBlt", src, x, y, rc, size, clip));
}
int RecordingPlane::ColorKeyBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc,
                                     const SIZE* size, const RECT* clip)
{
    return OnCall(Blit("ColorKeyBlendBlt", src, x, y, rc, size, clip, &ratio));
}
int RecordingPlane::ColorKeyBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                                        const RECT* rc, const SIZE* size, const RECT* clip)
{
    // The RGB blends carry two colours instead of a ratio, so hasRatio stays false and the colours
    // go in dstRGB and srcRGB.
    PlaneCall c = Blit("ColorKeyBlendBltRGB", src, x, y, rc, size, clip);
    c.dstRGB = dstRGB;
    c.srcRGB = srcRGB;
    return OnCall(c);
}
int RecordingPlane::BlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc, const SIZE* size,
                             const RECT* clip)
{
    return OnCall(Blit("BlendBlt", src, x, y, rc, size, clip, &ratio));
}
int RecordingPlane::BlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* rc,
                                const SIZE* size, const RECT* clip)
{
    PlaneCall c = Blit("BlendBltRGB", src, x, y, rc, size, clip);
    c.dstRGB = dstRGB;
    c.srcRGB = srcRGB;
    return OnCall(c);
}
int RecordingPlane::AlphaBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc, const SIZE* size,
                                  const RECT* clip)
{
    return OnCall(Blit("AlphaBlendBlt", src, x, y, rc, size, clip, &ratio));
}
int RecordingPlane::AlphaBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size,
                             const RECT* clip)
{
    return OnCall(Blit("AlphaBlt", src, x, y, rc, size, clip));
}
int RecordingPlane::RatioBlt(CPlaneBase* src, int x, int y, int ratio)
{
    // RatioBlt has no rectangle, size or clip, so those fields stay null and only the source, the
    // point and the ratio are recorded.
    return OnCall(Blit("RatioBlt", src, x, y, nullptr, nullptr, nullptr, &ratio));
}
int RecordingPlane::TransparentBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size,
                                   const RECT* clip)
{
    return OnCall(Blit("TransparentBlt", src, x, y, rc, size, clip));
}
int RecordingPlane::TransparentBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc,
                                        const SIZE* size, const RECT* clip)
{
    return OnCall(Blit("TransparentBlendBlt", src, x, y, rc, size, clip, &ratio));
}
int RecordingPlane::MosaicBlt(int step, const RECT* rc)
{
    PlaneCall c = Named("MosaicBlt");
    c.rect = rc;
    // The mosaic step reuses the ratio field with hasRatio set, so a step of 0 is still recorded
    // as a step.
    c.ratio = step;
    c.hasRatio = true;
    return OnCall(c);
}
int RecordingPlane::FlushBlt(const RECT* rc)
{
    PlaneCall c = Named("FlushBlt");
    c.rect = rc;
    return OnCall(c);
}
int RecordingPlane::Clear(const RECT* rc)
{
    PlaneCall c = Named("Clear");
    c.rect = rc;
    return OnCall(c);
}
// Only the file name is kept. The flag is dropped, so a test cannot tell two calls apart by it.
int RecordingPlane::Load(std::string fileName, bool)
{
    PlaneCall c = Named("Load");
    c.file = std::move(fileName);
    return OnCall(c);
}
int RecordingPlane::LoadByDepth(std::string fileFor8Bit, std::string fileForOthers, bool)
{
    PlaneCall c = Named("LoadByDepth");
    c.file = std::move(fileFor8Bit);
    c.otherFile = std::move(fileForOthers);
    return OnCall(c);
}
int RecordingPlane::Release()
{
    return OnCall(Named("Release"));
}
int RecordingPlane::SetColorKeyRGB(int r, int g, int b)
{
    PlaneCall c = Named("SetColorKeyRGB");
    // The three components are spread over x, y and ratio. For example, SetColorKeyRGB(255, 0,
    // 128) records x 255, y 0 and ratio 128, with hasRatio set.
    c.x = r;
    c.y = g;
    c.ratio = b;
    c.hasRatio = true;
    return OnCall(c);
}
int RecordingPlane::SetColorKeyPos(int x, int y)
{
    PlaneCall c = Named("SetColorKeyPos");
    c.x = x;
    c.y = y;
    return OnCall(c);
}

// Dispatches on op, so the strings here must match the names the overrides above record. The
// CPlaneBase versions are called on this plane. Any operation they reach through a virtual call
// therefore lands in this class's overrides and goes through OnCall again.
int RecordingPlane::InterfaceRule(const PlaneCall& c)
{
    // The name is copied into a std::string so that == compares text rather than the addresses of
    // string literals.
    const std::string op = c.op;
    if (op == "ColorKeyBlendBlt")
        return CPlaneBase::ColorKeyBlendBlt(c.src, c.x, c.y, c.ratio, c.rect, c.size, c.clip);
    if (op == "BlendBlt") return CPlaneBase::BlendBlt(c.src, c.x, c.y, c.ratio, c.rect, c.size, c.clip);
    if (op == "AlphaBlendBlt")
        return CPlaneBase::AlphaBlendBlt(c.src, c.x, c.y, c.ratio, c.rect, c.size, c.clip);
    if (op == "TransparentBlt") return CPlaneBase::TransparentBlt(c.src, c.x, c.y, c.rect, c.size, c.clip);
    if (op == "TransparentBlendBlt")
        return CPlaneBase::TransparentBlendBlt(c.src, c.x, c.y, c.ratio, c.rect, c.size, c.clip);
    // Any other operation, including AlphaBlt and the RGB blends, answers 0 here without calling
    // CPlaneBase.
    return 0;
}

} // namespace fakes
