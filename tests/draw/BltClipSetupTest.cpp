// The blit frame: which source pixels a stretched or clipped blit reads, the
// nothing-visible cases, the clip of source rectangles to their plane, and the
// rectangle clip.
#include "dib/CDIB32Base.h"
#include "draw/blit/BltClipSetup.h"
#include "draw/pixel/BasicSteps.h"
#include "draw/pixel/BltWalk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A one-byte-per-pixel layout whose pixels are numbers, to see which source
// pixel lands where.
struct LayoutIndex
{
    static constexpr int kType = 0;
    static constexpr int kBytes = 1;
};
struct RecordStep
{
    void operator()(BYTE* d, const BYTE* s) const { *d = *s; }
};

SSurfaceInfo Info(std::vector<BYTE>& bytes, int width, int height)
{
    SSurfaceInfo info;
    info.bValid = true;
    info.lpBits = bytes.data();
    info.lPitch = width;
    info.rcRect = RECT{0, 0, width, height};
    return info;
}

// Runs a one-row blit of a source row 0, 1, 2, ... and gives the destination
// row (-1 where nothing was written); the setup's result in *result.
std::vector<int> RowBlit(int srcWidth, int destWidth, int x, const SIZE* size, const RECT* clip, int* result,
                         const RECT* srcRect = nullptr)
{
    std::vector<BYTE> src(static_cast<std::size_t>(srcWidth));
    for (int i = 0; i < srcWidth; ++i)
        src[i] = static_cast<BYTE>(i);
    std::vector<BYTE> dst(static_cast<std::size_t>(destWidth), 0xFF);
    const SSurfaceInfo s = Info(src, srcWidth, 1);
    const SSurfaceInfo d = Info(dst, destWidth, 1);
    SBltClipInfo info;
    *result = BltClipSetup({.dst = &d, .src = &s, .at = {x, 0, srcRect, size, clip}}, &info);
    if (*result == 0) pixel::WalkBlt<LayoutIndex, LayoutIndex>(info, d, s, RecordStep{});
    std::vector<int> out;
    for (BYTE b : dst)
        out.push_back(b == 0xFF ? -1 : b);
    return out;
}

struct StretchCase
{
    int srcWidth;
    int destWidth;
    int clipLeft; // clip's left edge relative to x (0 = no clip)
    std::vector<int> expected;
};

class StretchSamples : public ::testing::TestWithParam<StretchCase>
{
};

TEST_P(StretchSamples, ReadTheSourceColumnsOfTheRules)
{
    const StretchCase& c = GetParam();
    const SIZE size{c.destWidth, 1};
    const RECT clip{c.clipLeft, 0, 100, 1};
    int result = -1;
    // Columns in one direction and rows in the other follow the same rule:
    // the row test uses the transposed blit.
    const std::vector<int> row =
        RowBlit(c.srcWidth, c.destWidth, 0, &size, c.clipLeft ? &clip : nullptr, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(row, c.expected);

    std::vector<BYTE> src(static_cast<std::size_t>(c.srcWidth));
    for (int i = 0; i < c.srcWidth; ++i)
        src[i] = static_cast<BYTE>(i);
    std::vector<BYTE> dst(static_cast<std::size_t>(c.destWidth), 0xFF);
    SSurfaceInfo s = Info(src, 1, c.srcWidth);
    s.lPitch = 1;
    SSurfaceInfo d = Info(dst, 1, c.destWidth);
    d.lPitch = 1;
    const SIZE tall{1, c.destWidth};
    const RECT clipRows{0, c.clipLeft, 1, 100};
    SBltClipInfo info;
    ASSERT_EQ(
        BltClipSetup({.dst = &d, .src = &s, .at = {0, 0, nullptr, &tall, c.clipLeft ? &clipRows : nullptr}},
                     &info),
        0);
    pixel::WalkBlt<LayoutIndex, LayoutIndex>(info, d, s, RecordStep{});
    std::vector<int> column;
    for (BYTE b : dst)
        column.push_back(b == 0xFF ? -1 : b);
    EXPECT_EQ(column, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Frame, StretchSamples,
                         ::testing::Values(StretchCase{2, 4, 0, {0, 0, 1, 1}},
                                           StretchCase{3, 4, 0, {0, 1, 2, 2}}, StretchCase{4, 2, 0, {0, 2}},
                                           StretchCase{5, 3, 0, {0, 2, 3}},
                                           StretchCase{5, 13, 0, {0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4}},
                                           StretchCase{17, 7, 0, {0, 2, 5, 7, 10, 12, 14}},
                                           // Clipped: the visible pixels read what they read unclipped.
                                           StretchCase{2, 4, 1, {-1, 0, 1, 1}},
                                           StretchCase{5, 13, 4, {-1, -1, -1, -1, 1, 2, 2, 3, 3, 3, 4, 4, 4}},
                                           StretchCase{17, 7, 3, {-1, -1, -1, 7, 10, 12, 14}},
                                           // A stretch that keeps this axis's size and loses one
                                           // pixel to the clip still starts at source pixel 1.
                                           StretchCase{4, 4, 1, {-1, 1, 2, 3}}));

TEST(BltClipSetup, UnstretchedClipsBothRectanglesInParallel)
{
    int result = -1;
    // x = -5 onto a 640-wide plane skips the first 5 source columns.
    std::vector<int> row = RowBlit(20, 640, -5, nullptr, nullptr, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(row[0], 5);
    EXPECT_EQ(row[14], 19);
    EXPECT_EQ(row[15], -1);
    // x = 630 of a 20-wide source draws 10 columns.
    row = RowBlit(20, 640, 630, nullptr, nullptr, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(row[629], -1);
    EXPECT_EQ(row[630], 0);
    EXPECT_EQ(row[639], 9);
}

TEST(BltClipSetup, EqualSizeIsTheUnstretchedPath)
{
    int r1 = -1, r2 = -1;
    const SIZE same{6, 1};
    const RECT clip{2, 0, 5, 1};
    EXPECT_EQ(RowBlit(6, 8, 1, &same, &clip, &r1), RowBlit(6, 8, 1, nullptr, &clip, &r2));
    std::vector<BYTE> a(6), b(8);
    SSurfaceInfo s = Info(a, 6, 1), d = Info(b, 8, 1);
    SBltClipInfo info;
    ASSERT_EQ(BltClipSetup({.dst = &d, .src = &s, .at = {1, 0, nullptr, &same, nullptr}}, &info), 0);
    EXPECT_TRUE(info.bNoStretch);
}

struct NothingCase
{
    const char* what;
    int x;
    bool hasSize;
    SIZE size;
    bool hasClip;
    RECT clip;
    bool hasSrcRect;
    RECT srcRect;
};

class NothingVisible : public ::testing::TestWithParam<NothingCase>
{
};

TEST_P(NothingVisible, ReturnsOneAndDrawsNothing)
{
    const NothingCase& c = GetParam();
    std::vector<BYTE> src(16, 1), dst(16, 0);
    SSurfaceInfo s = Info(src, 4, 4), d = Info(dst, 4, 4);
    SBltClipInfo info;
    EXPECT_EQ(BltClipSetup({.dst = &d,
                            .src = &s,
                            .at = {c.x, 0, c.hasSrcRect ? &c.srcRect : nullptr, c.hasSize ? &c.size : nullptr,
                                   c.hasClip ? &c.clip : nullptr}},
                           &info),
              1)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Frame, NothingVisible,
    ::testing::Values(
        NothingCase{"zero width", 0, true, {0, 4}, false, {}, false, {}},
        NothingCase{"zero height", 0, true, {4, 0}, false, {}, false, {}},
        NothingCase{"negative width", 0, true, {-3, 4}, false, {}, false, {}},
        NothingCase{"clip outside the plane", 0, false, {}, true, {10, 0, 20, 4}, false, {}},
        NothingCase{"right of the clip", 3, false, {}, true, {0, 0, 2, 4}, false, {}},
        NothingCase{"empty source rectangle", 0, false, {}, false, {}, true, {2, 0, 2, 4}},
        NothingCase{"inverted source rectangle", 0, true, {4, 4}, false, {}, true, {3, 0, 1, 4}},
        NothingCase{"source rectangle outside its plane", 0, false, {}, false, {}, true, {5, 0, 9, 4}},
        NothingCase{"stretched source outside its plane", 0, true, {8, 8}, false, {}, true, {-9, 0, -1, 4}}));

TEST(BltClipSetup, ClipLargerThanThePlaneIsCutToIt)
{
    std::vector<BYTE> src(16), dst(16);
    SSurfaceInfo s = Info(src, 4, 4), d = Info(dst, 4, 4);
    SBltClipInfo info;
    const RECT clip{-10, -10, 50, 50};
    ASSERT_EQ(BltClipSetup({.dst = &d, .src = &s, .at = {0, 0, nullptr, nullptr, &clip}}, &info), 0);
    EXPECT_EQ(info.rcClip, (RECT{0, 0, 4, 4}));
}

TEST(BltClipSetup, SourceRectanglesReachingOutOfTheirPlaneAreCut)
{
    int result = -1;
    // Unstretched: columns -2 and -1 and 4, 5 do not exist; the rest keep
    // their places.
    const RECT wide{-2, 0, 6, 1};
    std::vector<int> row = RowBlit(4, 10, 1, nullptr, nullptr, &result, &wide);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(row, (std::vector<int>{-1, -1, -1, 0, 1, 2, 3, -1, -1, -1}));
    // Stretched twice: the pixels that would read outside are not drawn.
    const SIZE twice{16, 1};
    row = RowBlit(4, 16, 0, &twice, nullptr, &result, &wide);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(row, (std::vector<int>{-1, -1, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3, -1, -1, -1, -1}));
}

TEST(CDIB32BaseClipRect, CutsToThePlaneWithoutNormalising)
{
    SSurfaceInfo info;
    info.rcRect = RECT{0, 0, 10, 8};
    RECT out;
    EXPECT_EQ(*CDIB32Base::ClipRect(info, &out, nullptr), (RECT{0, 0, 10, 8}));
    const RECT inside{-3, 2, 5, 20};
    EXPECT_EQ(*CDIB32Base::ClipRect(info, &out, &inside), (RECT{0, 2, 5, 8}));
    const RECT right{12, 1, 15, 3};
    CDIB32Base::ClipRect(info, &out, &right);
    EXPECT_GE(out.left, out.right);
}

} // namespace
