/*
 * Lets one test drive every blend and alpha method of CFastPlane through one switch: a test picks
 * an Op and fills the Params fields that op reads. Call then forwards those fields, with the
 * position, source rectangle, size and clip of a Geometry, to the matching method and returns its
 * result code as is.
 */
#pragma once

// The blend and alpha operations of the fast plane as one table: a name per
// operation, its parameters and one way to call each of them.
#include "BlendModel.h"

#include <array>

namespace blendops {

using blendmodel::Geometry;

// Call and OpName both switch over these nine values, so a new value needs a case in each.
enum class Op {
    RatioBlend,
    KeyBlend,
    RatioBlend2,
    KeyBlend2,
    Alpha,
    AlphaRatio,
    Pattern,
    Grey,
    CopyColor,
};

// Returns the CFastPlane method's own name, which also makes up test names; "?" comes back only
// for a value outside the enumerators.
inline const char* OpName(Op op)
{
    switch (op) {
    case Op::RatioBlend:
        return "RatioBlendBlt";
    case Op::KeyBlend:
        return "KeyBlendBlt";
    case Op::RatioBlend2:
        return "RatioBlendBlt2";
    case Op::KeyBlend2:
        return "KeyBlendBlt2";
    case Op::Alpha:
        return "InnerAlphaBlt";
    case Op::AlphaRatio:
        return "InnerAlphaBlendBlt";
    case Op::Pattern:
        return "PatternAlphaBlt";
    case Op::Grey:
        return "MakeAlphaFromGrey";
    case Op::CopyColor:
        return "CopyColorKeepAlpha";
    }
    return "?";
}

// Each operation reads only some fields: ratio by the one-ratio, two-ratio and alpha-ratio ops,
// ratio2 only by the two-ratio ones, pattern only by Pattern, and t1, t2, a, b only by Grey.
struct Params
{
    int ratio = 0, ratio2 = 0;
    std::array<BYTE, 256> pattern{};
    int t1 = 0, t2 = 0, a = 0, b = 0;
};

// MakeAlphaFromGrey takes its four values before the position, unlike the rest; -1 comes back only
// for an op outside the enumerators.
inline int Call(Op op, CFastPlane& dst, CFastPlane* src, const Geometry& g, const Params& p)
{
    switch (op) {
    case Op::RatioBlend:
        return dst.RatioBlendBlt(src, g.x, g.y, p.ratio, g.SrcRect(), g.Size(), g.Clip());
    case Op::KeyBlend:
        return dst.KeyBlendBlt(src, g.x, g.y, p.ratio, g.SrcRect(), g.Size(), g.Clip());
    case Op::RatioBlend2:
        return dst.RatioBlendBlt2(src, g.x, g.y, p.ratio, p.ratio2, g.SrcRect(), g.Size(), g.Clip());
    case Op::KeyBlend2:
        return dst.KeyBlendBlt2(src, g.x, g.y, p.ratio, p.ratio2, g.SrcRect(), g.Size(), g.Clip());
    case Op::Alpha:
        return dst.InnerAlphaBlt(src, g.x, g.y, g.SrcRect(), g.Size(), g.Clip());
    case Op::AlphaRatio:
        return dst.InnerAlphaBlendBlt(src, g.x, g.y, p.ratio, g.SrcRect(), g.Size(), g.Clip());
    case Op::Pattern:
        return dst.PatternAlphaBlt(src, g.x, g.y, p.pattern.data(), g.SrcRect(), g.Size(), g.Clip());
    case Op::Grey:
        return dst.MakeAlphaFromGrey(src, p.t1, p.t2, p.a, p.b, g.x, g.y, g.SrcRect(), g.Size(), g.Clip());
    case Op::CopyColor:
        return dst.CopyColorKeepAlpha(src, g.x, g.y, g.SrcRect(), g.Size(), g.Clip());
    }
    return -1;
}

} // namespace blendops
