// The worked examples of the DIB blits: which source columns a stretch
// samples, the clip at x = -3, the transparent forms, the caller's clip, the
// source that is missing or reaches outside its plane.
#include "DibModel.h"
#include "dib/CDIB32.h"
#include "dib/CpuClass.h"

#include <gtest/gtest.h>

namespace {

using namespace dibmodel;

// A row whose pixel i is i + 1 (alpha 0), so a destination pixel names the
// source column it came from (0 = untouched).
std::vector<DWORD> Numbered(int n)
{
    std::vector<DWORD> px(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        px[i] = static_cast<DWORD>(i + 1);
    return px;
}

std::vector<int> Columns(const CDIB32Base& dst)
{
    std::vector<int> cols;
    for (DWORD p : PixelsOf(dst))
        cols.push_back(static_cast<int>(p) - 1);
    return cols;
}

class DibBltExamples : public ::testing::TestWithParam<Variant>
{
};

TEST_P(DibBltExamples, StretchedRowsSampleTheseColumns)
{
    struct Case
    {
        int from, to;
        bool mirror;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {2, 4, false, {0, 0, 0, 1}},
        {2, 3, false, {0, 0, 1}},
        {10, 4, false, {0, 2, 4, 7}},
        {2, 4, true, {1, 1, 0, 0}},
        {10, 4, true, {9, 7, 4, 2}},
        // As written the mirrored walk would read 3, 3, 2, 2, 1, 1, 1, 0, 0,
        // -1: the last read is held at the source's left edge.
        {4, 10, true, {3, 3, 2, 2, 1, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto src = Plane(GetParam(), c.from, 1, Numbered(c.from));
        auto dst = Plane(GetParam(), c.to, 1, std::vector<DWORD>(c.to, 0));
        const SIZE size{c.to, 1};
        const int r = c.mirror ? dst->CopyBltMirror(src.get(), 0, 0, nullptr, &size, nullptr)
                               : dst->CopyBlt(src.get(), 0, 0, nullptr, &size, nullptr);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(Columns(*dst), c.columns) << c.from << " to " << c.to << (c.mirror ? " mirrored" : "");
    }
}

// The mirrored stretch also holds its rows inside the source rectangle: 4
// rows widened to 10 end on the bottom row, never below it.
TEST_P(DibBltExamples, MirroredStretchKeepsItsRowsInsideTheSourceRectangle)
{
    // A 1 x 5 source whose rectangle is its top 4 rows; row 4 is a marker
    // that must never be read.
    auto src = Plane(GetParam(), 1, 5, {1, 2, 3, 4, 0xBAD});
    auto dst = Plane(GetParam(), 1, 10, std::vector<DWORD>(10, 0));
    const RECT top4{0, 0, 1, 4};
    const SIZE size{1, 10};
    EXPECT_EQ(dst->CopyBltMirror(src.get(), 0, 0, &top4, &size, nullptr), 0);
    // Rows of the doubled walk: 0, 0, 1, 1, 2, 2, 2, 3, 3, and 4 held at 3.
    EXPECT_EQ(PixelsOf(*dst), (std::vector<DWORD>{1, 1, 2, 2, 3, 3, 3, 4, 4, 4}));
}

TEST_P(DibBltExamples, ClipAtMinusThree)
{
    for (bool mirror : {false, true}) {
        auto src = Plane(GetParam(), 10, 1, Numbered(10));
        auto dst = Plane(GetParam(), 12, 1, std::vector<DWORD>(12, 0));
        const int r = mirror ? dst->CopyBltMirror(src.get(), -3, 0, nullptr, nullptr, nullptr)
                             : dst->CopyBlt(src.get(), -3, 0, nullptr, nullptr, nullptr);
        EXPECT_EQ(r, 0);
        // Source columns 3..9 at 0..6; mirrored 6 down to 0.
        const std::vector<int> expected = mirror ? std::vector<int>{6, 5, 4, 3, 2, 1, 0, -1, -1, -1, -1, -1}
                                                 : std::vector<int>{3, 4, 5, 6, 7, 8, 9, -1, -1, -1, -1, -1};
        EXPECT_EQ(Columns(*dst), expected) << (mirror ? "mirrored" : "left to right");
    }
}

TEST_P(DibBltExamples, ACallersClipIsNotWritten)
{
    auto src = Plane(GetParam(), 4, 4, std::vector<DWORD>(16, 7));
    auto dst = Plane(GetParam(), 4, 4, std::vector<DWORD>(16, 0));
    RECT clip{-10, -10, 100, 100}; // larger than the destination
    EXPECT_EQ(dst->CopyBlt(src.get(), 1, 1, nullptr, nullptr, &clip), 0);
    EXPECT_EQ(clip.left, -10);
    EXPECT_EQ(clip.top, -10);
    EXPECT_EQ(clip.right, 100);
    EXPECT_EQ(clip.bottom, 100);
    EXPECT_EQ(dst->GetPixel(3, 3), 7u);
    EXPECT_EQ(dst->GetPixel(0, 0), 0u);
}

TEST_P(DibBltExamples, SourceRectanglesReachingOutsideTheSourceReadOnlyItsPixels)
{
    // Source 3 x 1 (1, 2, 3). A rectangle from column -2 to 5 placed at x = 0:
    // columns -2, -1, 3, 4 do not exist, so destination pixels 0, 1, 5, 6 stay.
    for (bool mirror : {false, true}) {
        auto src = Plane(GetParam(), 3, 1, Numbered(3));
        auto dst = Plane(GetParam(), 8, 1, std::vector<DWORD>(8, 0));
        const RECT wide{-2, 0, 5, 1};
        const int r = mirror ? dst->CopyBltMirror(src.get(), 0, 0, &wide, nullptr, nullptr)
                             : dst->CopyBlt(src.get(), 0, 0, &wide, nullptr, nullptr);
        EXPECT_EQ(r, 0);
        // Mirrored, destination i reads column 4 - i.
        const std::vector<int> expected = mirror ? std::vector<int>{-1, -1, 2, 1, 0, -1, -1, -1}
                                                 : std::vector<int>{-1, -1, 0, 1, 2, -1, -1, -1};
        EXPECT_EQ(Columns(*dst), expected);
    }
    // Stretched, rows far outside: nothing is read, nothing is drawn.
    auto src = Plane(GetParam(), 3, 1, Numbered(3));
    auto dst = Plane(GetParam(), 4, 4, std::vector<DWORD>(16, 0));
    const RECT below{0, 1000000, 3, 1000002};
    const SIZE size{4, 4};
    EXPECT_EQ(dst->CopyBlt(src.get(), 0, 0, &below, &size, nullptr), 0);
    EXPECT_EQ(PixelsOf(*dst), std::vector<DWORD>(16, 0));
}

TEST_P(DibBltExamples, HugeNumbersDrawNothingOrStayInside)
{
    auto src = Plane(GetParam(), 3, 3, std::vector<DWORD>(9, 5));
    auto dst = Plane(GetParam(), 4, 4, std::vector<DWORD>(16, 0));
    const RECT huge{-2147483647, -2147483647, 2147483647, 2147483647};
    const SIZE big{2147483647, 2147483647};
    const SIZE small{2, 2};
    EXPECT_EQ(dst->CopyBlt(src.get(), -2147483647, -2147483647, &huge, &big, nullptr), 0);
    EXPECT_EQ(dst->CopyBltMirror(src.get(), 2147483647, 0, &huge, &small, nullptr), 0);
    EXPECT_EQ(dst->AlphaBltMirror(src.get(), -5, -5, &huge, &big, &huge), 0);
    EXPECT_EQ(dst->CopyBlt(src.get(), 2147483647, 2147483647, nullptr, nullptr, nullptr), 0);
}

TEST_P(DibBltExamples, MissingSourcesAndEmptyPlanes)
{
    auto dst = Plane(GetParam(), 2, 2, std::vector<DWORD>(4, 9));
    EXPECT_EQ(dst->CopyBlt(nullptr, 0, 0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(dst->TransparentBlt(nullptr, 0, 0, nullptr, nullptr, nullptr), 1);
    auto empty = Make(GetParam());
    EXPECT_EQ(dst->CopyBlt(empty.get(), 0, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(empty->CopyBlt(dst.get(), 0, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(PixelsOf(*dst), std::vector<DWORD>(4, 9));
}

// Ratio 0 draws nothing; 256 is TransparentBlt; between, the alpha flag of
// the source chooses the alpha-ratio or the keyed ratio rule.
TEST_P(DibBltExamples, TransparentForms)
{
    const Variant v = GetParam();
    const std::vector<DWORD> spx = {0x80C86432, 0x00000000, 0xFF102030};
    const std::vector<DWORD> dpx = {0x00FFFFFF, 0x00FFFFFF, 0x00404040};
    for (bool alpha : {false, true}) {
        for (int ratio : {0, 100, 256}) {
            auto src = Plane(v, 3, 1, spx);
            auto dst = Plane(v, 3, 1, dpx);
            src->GetAlphaFlagRef() = alpha;
            src->SetColorKeyRGB(0, 0, 0);
            EXPECT_EQ(dst->TransparentBlendBlt(src.get(), 0, 0, ratio, nullptr, nullptr, nullptr), 0);
            std::vector<DWORD> expected = dpx;
            if (ratio != 0) {
                const DWORD p = static_cast<DWORD>(ratio) * 0x010101u;
                for (int i = 0; i < 3; ++i) {
                    if (alpha)
                        expected[i] = ratio == 256
                                          ? Apply(Rule::Alpha, v, dpx[i], spx[i], 0, 0)
                                          : Apply(Rule::AlphaRatio, v, dpx[i], spx[i], 0xFFFFFF - p, p);
                    else if (spx[i] != 0)
                        expected[i] =
                            ratio == 256 ? spx[i] : Apply(Rule::Ratio, v, dpx[i], spx[i], 0xFFFFFF - p, p);
                }
            }
            EXPECT_EQ(PixelsOf(*dst), expected) << "alpha " << alpha << " ratio " << ratio;
            auto dst2 = Plane(v, 3, 1, dpx);
            EXPECT_EQ(dst2->TransparentBlt(src.get(), 0, 0, nullptr, nullptr, nullptr), 0);
            if (ratio == 256) {
                EXPECT_EQ(PixelsOf(*dst2), expected);
            }
        }
    }
}

TEST_P(DibBltExamples, KeepAlphaKeepsTheDestinationsAlphaAlongAWholeRow)
{
    // A row long enough for the four-pixel steps and their rest.
    const int n = 11;
    std::vector<DWORD> spx(n), dpx(n);
    for (int i = 0; i < n; ++i) {
        spx[i] = (i % 3 == 1) ? 0x00ABCDEFu : 0x7F000000u | static_cast<DWORD>(i * 0x10203);
        dpx[i] = static_cast<DWORD>(i) << 24 | 0x00111111u;
    }
    auto src = Plane(GetParam(), n, 1, spx);
    auto dst = Plane(GetParam(), n, 1, dpx);
    src->SetColorKeyRGB(0xAB, 0xCD, 0xEF);
    EXPECT_EQ(dst->ColorKeyBltKeepAlpha(src.get(), 0, 0, nullptr, nullptr, nullptr), 0);
    for (int i = 0; i < n; ++i) {
        const DWORD expected = i % 3 == 1 ? dpx[i] : (spx[i] & 0xFFFFFF) | (dpx[i] & 0xFF000000);
        EXPECT_EQ(dst->GetPixel(i, 0), expected) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, DibBltExamples, ::testing::Values(Variant::Integer, Variant::Vector),
                         [](const auto& info) {
                             return std::string(info.param == Variant::Integer ? "Integer" : "Vector");
                         });

// Through the plane: the implementation the processor class chose does the
// work, and both classes give their own alpha-128 pixel.
TEST(DibPlaneBlits, TheProcessorClassChoosesTheAlphaWeights)
{
    struct Case
    {
        int cpuClass;
        DWORD expected;
    };
    for (const Case& c : {Case{2, 0x00E2B097u}, Case{4, 0x00E3B198u}}) {
        SetCpuClassForTest(c.cpuClass);
        CDIB32 src, dst;
        ASSERT_EQ(src.Create(1, 1), 0);
        ASSERT_EQ(dst.Create(1, 1), 0);
        std::memcpy(src.GetDIB32BasePtr()->GetBits(), "\x32\x64\xC8\x80", 4);
        std::memcpy(dst.GetDIB32BasePtr()->GetBits(), "\xFF\xFF\xFF\x00", 4);
        EXPECT_EQ(dst.AlphaBlt(&src, 0, 0), 0);
        EXPECT_EQ(dst.GetDIB32BasePtr()->GetPixel(0, 0), c.expected) << c.cpuClass;
    }
    SetCpuClassForTest(0);
}

} // namespace
