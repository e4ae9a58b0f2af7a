// Worked examples of the additive and subtractive blits, one pixel at a time;
// the source columns and rows that stretched blits read; the 565 pixels that
// a row handles alone; ratio 255 handed to the unscaled operation; lock
// failures.
#include "draw/DrawTestSupport.h"
#include "fakes/PlatformFakes.h"

#include <sstream>

using namespace drawtest;

namespace {

// The values index kOpNames and select the call in CallOp, and several loops run op from Add to
// SubKeyRatio. Reordering or inserting entries therefore changes which operations those loops
// cover and which names the messages print.
enum OpId { Add, Sub, AddKey, SubKey, AddRatio, SubRatio, AddKeyRatio, SubKeyRatio };

// Must stay in OpId order, because a failure message prints kOpNames[op] for the operation that
// ran.
const char* const kOpNames[] = {"AddBlt",      "SubBlt",      "AddKeyBlt",      "SubKeyBlt",
                                "AddRatioBlt", "SubRatioBlt", "AddKeyRatioBlt", "SubKeyRatioBlt"};

// Calls one of the eight blits on dst. The four unscaled operations ignore ratio. Any op value
// past AddKeyRatio falls to the default and runs SubKeyRatioBlt. The defaults (ratio 255, and no
// rectangle, size or clip) give a one-to-one blit of the whole source at x, y.
int CallOp(CFastPlane& dst, int op, CFastPlane* src, int x, int y, int ratio = 255,
           const RECT* srcRect = nullptr, const SIZE* size = nullptr, const RECT* clip = nullptr)
{
    switch (op) {
    case Add:
        return dst.AddBlt(src, x, y, srcRect, size, clip);
    case Sub:
        return dst.SubBlt(src, x, y, srcRect, size, clip);
    case AddKey:
        return dst.AddKeyBlt(src, x, y, srcRect, size, clip);
    case SubKey:
        return dst.SubKeyBlt(src, x, y, srcRect, size, clip);
    case AddRatio:
        return dst.AddRatioBlt(src, x, y, ratio, srcRect, size, clip);
    case SubRatio:
        return dst.SubRatioBlt(src, x, y, ratio, srcRect, size, clip);
    case AddKeyRatio:
        return dst.AddKeyRatioBlt(src, x, y, ratio, srcRect, size, clip);
    default:
        return dst.SubKeyRatioBlt(src, x, y, ratio, srcRect, size, clip);
    }
}

// Key: a colour absent from the examples' sources, unless the source pixel
// itself is to be the key.
enum KeyChoice {
    // The test sets the key to RGB 0x88, 0x44, 0x22, which no example's source pixel is meant to
    // equal.
    OtherKey,
    // The key is taken from the source pixel itself with SetColorKeyPos(0, 0), so a keyed
    // operation must skip it.
    PixelIsKey,
};

// One example on 1x1 planes. dst, src and expected hold the pixel's bytes in memory order. Their
// lengths must match the pixel size of the type, because GetPixel's result is compared as a whole
// vector.
struct PixelExample
{
    const char* what;
    int op;
    int ratio;
    int dstType;
    std::vector<BYTE> dst;
    int srcType;
    std::vector<BYTE> src;
    std::vector<BYTE> expected;
    KeyChoice key = OtherKey;
};

// Pixels are given as their bytes in memory (16-bit words low byte first).
// clang-format off
const PixelExample kPixelExamples[] = {
    {"565 add: red and blue stay at 31, green becomes 1",
     Add, 255, 3, {0x1F, 0xF8}, 3, {0x21, 0x08}, {0x3F, 0xF8}},
    {"565 subtract", Sub, 255, 3, {0x21, 0x08}, 3, {0x1F, 0xF8}, {0x20, 0x00}},
    {"565 keyed: 1, 1, 1 added to pure red", AddKey, 255, 3, {0x00, 0xF8}, 3, {0x21, 0x08}, {0x21, 0xF8}},
    {"565 keyed: white taken from anything", SubKey, 255, 3, {0x5A, 0xA5}, 3, {0xFF, 0xFF}, {0x00, 0x00}},
    {"555 white added keeps the destination's bit 15",
     Add, 255, 4, {0x23, 0x81}, 4, {0xFF, 0x7F}, {0xFF, 0xFF}},
    {"white alpha 15 onto black 565 adds level 14",
     Add, 255, 3, {0, 0}, 10, {0xFF, 0xFF, 15, 0}, {0x5C, 0xE7}},
    {"white alpha 15 onto black 555 adds level 15",
     Add, 255, 4, {0, 0}, 11, {0xFF, 0x7F, 15, 0}, {0xFF, 0x7F}},
    {"alpha 1 onto 565 adds nothing", Add, 255, 3, {0x34, 0x12}, 10, {0xFF, 0xFF, 1, 0}, {0x34, 0x12}},
    {"alpha 1 onto 555 adds level 1", Add, 255, 4, {0, 0}, 11, {0xFF, 0x7F, 1, 0}, {0x42, 0x08}},
    {"32-bit byte 3 wraps: 0x90 + 0x80",
     Add, 255, 7, {0xFF, 1, 2, 0x90}, 7, {1, 2, 3, 0x80}, {0xFF, 3, 5, 0x10}},
    {"32-bit byte 3 wraps when subtracting",
     Sub, 255, 8, {9, 9, 9, 0x10}, 8, {1, 2, 3, 0x20}, {8, 7, 6, 0xF0}},
    {"32-bit ratio keeps byte 3",
     AddRatio, 128, 7, {0, 0, 0, 0x90}, 7, {255, 255, 255, 0x80}, {128, 128, 128, 0x90}},
    {"ratio 200 then alpha 200: a byte of 200 adds 122", AddRatio, 200, 7, {0, 0, 0, 0x55}, 12,
     {200, 200, 200, 200}, {122, 122, 122, 0x55}},
    {"ratio 0 adds nothing", AddRatio, 0, 7, {1, 2, 3, 4}, 12, {200, 200, 200, 200}, {1, 2, 3, 4}},
    {"alpha 0 onto layout 7 changes nothing",
     Add, 255, 7, {1, 2, 3, 4}, 12, {200, 200, 200, 0}, {1, 2, 3, 4}},
    {"alpha 0 onto layout 12 adds the full colour, alpha 255",
     Add, 255, 12, {1, 2, 3, 4}, 12, {200, 200, 200, 0},
     {201, 202, 203, 255}},
    {"black alpha 0 onto layout 13 sets alpha 255", Add, 255, 13, {10, 20, 30, 40}, 13, {0, 0, 0, 0},
     {10, 20, 30, 255}},
    {"ratio 0 onto layout 12 still sets alpha 255", AddKeyRatio, 0, 12, {10, 20, 30, 40}, 12, {9, 9, 9, 9},
     {10, 20, 30, 255}},
    {"ratio 128 and alpha 128 onto layout 6: 255 adds 64",
     AddRatio, 128, 6, {0, 0, 0}, 13, {255, 255, 255, 128},
     {64, 64, 64}},
    {"pure red subtracted from layout 8 lowers only byte 0", Sub, 255, 8, {200, 200, 200, 7}, 13,
     {255, 0, 0, 255}, {0, 200, 200, 0}},
    {"8 <- 13 subtracting writes 0 into byte 3", Sub, 255, 8, {255, 255, 255, 255}, 13, {255, 0, 0, 255},
     {0, 255, 255, 0}},
    {"7 <- 12 subtracting keeps byte 3", Sub, 255, 7, {255, 255, 255, 255}, 12, {255, 0, 0, 255},
     {0, 255, 255, 255}},
    {"8 <- 13 adding keeps byte 3", Add, 255, 8, {1, 1, 1, 9}, 13, {255, 0, 0, 255}, {255, 1, 1, 9}},
    {"alpha 255, ratio 128 onto 6: BlendMulTable[128][c]",
     AddKeyRatio, 128, 6, {0, 0, 0}, 13, {255, 100, 2, 255},
     {128, 50, 1}},
    {"alpha 0 with a ratio onto 8 changes nothing", SubKeyRatio, 200, 8, {9, 9, 9, 9}, 13, {255, 255, 255, 0},
     {9, 9, 9, 0}},
    {"565 keyed ratio 31 adds nothing", AddKeyRatio, 31, 3, {0, 0}, 3, {0xFF, 0xFF}, {0, 0}},
    {"565 keyed ratio 32 adds level 2", AddKeyRatio, 32, 3, {0, 0}, 3, {0xFF, 0xFF}, {0x04, 0x21}},
    {"565 keyed ratio 254 adds level 14", AddKeyRatio, 254, 3, {0, 0}, 3, {0xFF, 0xFF}, {0x5C, 0xE7}},
    {"555 keyed ratio 240 adds the full source",
     AddKeyRatio, 240, 4, {0, 0x80}, 4, {0xFF, 0x7F}, {0xFF, 0xFF}},
    {"565 ratio 128 adds level 8 to a pixel alone", AddRatio, 128, 3, {0, 0}, 3, {0xFF, 0xFF}, {0x30, 0x84}},
    {"alpha-16 same layout: the alpha byte stays",
     Add, 255, 10, {0x00, 0xF8, 3, 0x77}, 10, {0x21, 0x08, 9, 0x55},
     {0x21, 0xF8, 3, 0x77}},
    {"alpha-16 same layout: the source alpha does not count",
     Add, 255, 11, {0, 0, 3, 0}, 11, {0x1F, 0x00, 0, 0},
     {0x1F, 0x00, 3, 0}},
    {"555 alpha-16 bit 15 becomes 0", Sub, 255, 11, {0x1F, 0x80, 3, 0}, 11, {0x01, 0x00, 15, 0},
     {0x1E, 0x00, 3, 0}},
    {"alpha-16 ratio: widened, scaled, narrowed", AddRatio, 128, 10, {0, 0, 0, 0}, 10, {0xFF, 0xFF, 15, 0},
     {0xEF, 0x7B, 0, 0}},
    {"keyed: a key pixel leaves the destination",
     AddKey, 255, 5, {1, 2, 3}, 5, {50, 60, 70}, {1, 2, 3}, PixelIsKey},
    {"keyed alpha-16: the colour word decides, not the alpha", SubKey, 255, 10, {0xFF, 0xFF, 5, 5}, 10,
     {0x21, 0x08, 3, 0}, {0xFF, 0xFF, 5, 5}, PixelIsKey},
    {"keyed alpha-32: the alpha is not compared", AddKeyRatio, 100, 7, {1, 2, 3, 4}, 12, {50, 60, 70, 255},
     {1, 2, 3, 4}, PixelIsKey},
    {"ratio 255 is the plain add", AddRatio, 255, 7, {0, 0, 0, 1}, 7, {255, 128, 7, 2}, {255, 128, 7, 3}},
    {"ratio 511 is the plain subtract", SubKeyRatio, 511, 7, {255, 255, 255, 1}, 7, {255, 128, 7, 2},
     {0, 127, 248, 255}},
    {"ratio 256 is ratio 0", AddRatio, 256, 7, {1, 2, 3, 4}, 7, {255, 128, 7, 2}, {1, 2, 3, 4}},
};
// clang-format on

TEST_F(ScreenTest, PixelExamples)
{
    // Each example gets fresh planes, so nothing carries over from an earlier example.
    for (const PixelExample& e : kPixelExamples) {
        auto src = MakePlane(e.srcType, 1, 1);
        auto dst = MakePlane(e.dstType, 1, 1);
        PutPixel(*src, 0, 0, e.src);
        PutPixel(*dst, 0, 0, e.dst);
        if (e.key == PixelIsKey)
            src->SetColorKeyPos(0, 0);
        else
            src->SetColorKeyRGB(0x88, 0x44, 0x22);
        // Every example expects result 0. A served pair and a blit at 0,0 with no rectangle, size
        // or clip draws exactly the one pixel.
        EXPECT_EQ(CallOp(*dst, e.op, src.get(), 0, 0, e.ratio), 0) << e.what;
        EXPECT_EQ(GetPixel(*dst, 0, 0), e.expected) << kOpNames[e.op] << ": " << e.what;
        // Sources are read-only for every operation, including the keyed and ratio ones.
        EXPECT_EQ(GetPixel(*src, 0, 0), e.src) << e.what << ": the source changed";
    }
}

// A 32-bit plain source pixel of the key's colour is left out only when its
// fourth byte matches the key's (0); with fourth byte 1 it is drawn.
TEST_F(ScreenTest, KeyOfAPlain32BitSourceComparesAllFourBytes)
{
    struct Case
    {
        int op;
        BYTE fourth;
        std::vector<BYTE> expected;
    };
    // The pixel's bytes 0x22, 0x44, 0x88 equal the key's colour. With fourth byte 0 the pixel is
    // the key, and the destination keeps 10, 20, 30, 40. With fourth byte 1 it is drawn. For the
    // add, byte 3 becomes 40 + 1 = 41 and the channels become 44, 88, 166. For the subtract, 10 -
    // 0x22 clamps to 0 and byte 3 becomes 40 - 1 = 39.
    const Case cases[] = {
        {AddKey, 0, {10, 20, 30, 40}},
        {AddKey, 1, {10 + 0x22, 20 + 0x44, 30 + 0x88, 41}},
        {SubKey, 1, {0, 0, 0, 39}},
        {SubKey, 0, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        auto src = MakePlane(7, 1, 1);
        auto dst = MakePlane(7, 1, 1);
        src->SetColorKeyRGB(0x88, 0x44, 0x22);
        PutPixel(*src, 0, 0, {0x22, 0x44, 0x88, c.fourth});
        PutPixel(*dst, 0, 0, {10, 20, 30, 40});
        EXPECT_EQ(CallOp(*dst, c.op, src.get(), 0, 0), 0);
        EXPECT_EQ(GetPixel(*dst, 0, 0), c.expected) << kOpNames[c.op] << " fourth byte " << int(c.fourth);
    }
}

// ---------------------------------------------------------------- the walk

// Which source column (or row) each destination column (row) reads: an 8 <- 8
// add onto black of a source whose byte 0 is 10 x (column + 1) and byte 1
// 10 x (row + 1). -1 = not drawn.
struct StretchCase
{
    int srcW, srcH, dstW, dstH;
    // The test checks only right != 0, so a clip with right 0 counts as no clip.
    RECT clip; // all zero = no clip
    // Indexed by destination column, each entry names the source column read there, or -1. For
    // example, 3 columns over 5 give step 0 and remainder 3. Column i reads ((i + 1) * 3 - 1) / 5,
    // which gives 0, 1, 1, 2, 2.
    std::vector<int> columns;
    std::vector<int> rows;
};

// The clipped cases list the same source columns and rows as their unclipped forms, with -1 only
// where the clip cuts. So a clip removes pixels without shifting which source pixel the others
// read. For example, 3 over 5 clipped from column 2 gives -1, -1, 1, 2, 2.
const StretchCase kStretchCases[] = {
    {3, 1, 5, 1, {}, {0, 1, 1, 2, 2}, {0}},
    {5, 1, 3, 1, {}, {0, 2, 3}, {0}},
    {4, 1, 8, 1, {}, {0, 0, 1, 1, 2, 2, 3, 3}, {0}},
    {10, 1, 4, 1, {}, {0, 2, 5, 7}, {0}},
    {1, 1, 4, 1, {}, {0, 0, 0, 0}, {0}},
    {1, 2, 1, 3, {}, {0}, {0, 1, 1}},
    {3, 1, 5, 1, {2, 0, 100, 100}, {-1, -1, 1, 2, 2}, {0}},
    // 1:1 across, stretched down; the clip cuts one column and one row
    {4, 2, 4, 3, {1, 0, 100, 100}, {-1, 1, 2, 3}, {0, 1, 1}},
    {4, 2, 4, 3, {0, 1, 100, 100}, {0, 1, 2, 3}, {-1, 1, 1}},
    {3, 3, 3, 2, {}, {0, 1, 2}, {0, 1}},
};

TEST_F(ScreenTest, StretchedBlitsReadTheseColumnsAndRows)
{
    // Byte 2 of every source pixel is 1, never the key's 0x88, so AddKey draws every pixel just as
    // Add does.
    for (const int op : {Add, AddKey, Sub}) {
        for (const StretchCase& c : kStretchCases) {
            auto src = MakePlane(8, c.srcW, c.srcH);
            auto dst = MakePlane(8, c.dstW, c.dstH);
            for (int y = 0; y < c.srcH; ++y)
                for (int x = 0; x < c.srcW; ++x)
                    PutPixel(*src, x, y, {BYTE(10 * (x + 1)), BYTE(10 * (y + 1)), 1, 0});
            // Subtracting starts from white and adding from black. A drawn pixel then shows 255
            // minus the source or the source itself, and an undrawn pixel keeps start.
            const BYTE start = op == Sub ? 255 : 0;
            for (int y = 0; y < c.dstH; ++y)
                for (int x = 0; x < c.dstW; ++x)
                    PutPixel(*dst, x, y, {start, start, start, 0});
            src->SetColorKeyRGB(0x88, 0x44, 0x22);
            const SIZE size{c.dstW, c.dstH};
            const bool clipped = c.clip.right != 0;
            ASSERT_EQ(CallOp(*dst, op, src.get(), 0, 0, 255, nullptr, &size, clipped ? &c.clip : nullptr), 0);
            for (int y = 0; y < c.dstH; ++y)
                for (int x = 0; x < c.dstW; ++x) {
                    const int drawnCol = c.columns[x], drawnRow = c.rows[y];
                    std::vector<BYTE> want{start, start, start, 0};
                    if (drawnCol >= 0 && drawnRow >= 0) {
                        const int b0 = 10 * (drawnCol + 1), b1 = 10 * (drawnRow + 1);
                        // Byte 2 becomes 1 or 255 - 1 = 254, and byte 3 stays 0, because the
                        // source's byte 3 is 0 for both the add and the subtract.
                        want = op == Sub ? std::vector<BYTE>{BYTE(255 - b0), BYTE(255 - b1), 254, 0}
                                         : std::vector<BYTE>{BYTE(b0), BYTE(b1), 1, 0};
                    }
                    EXPECT_EQ(GetPixel(*dst, x, y), want)
                        << kOpNames[op] << " " << c.srcW << "x" << c.srcH << " onto " << c.dstW << "x"
                        << c.dstH << " at " << x << "," << y;
                }
        }
    }
}

// In a plain 565 blit of the unkeyed families, a row starting at an odd column
// begins with one pixel alone, then goes in pairs, and ends with one pixel
// alone when the rest is odd; a 565 ratio blit scales a pixel alone at the
// even level (ratio / 32) x 2 and a pair at ratio / 16. White at ratio 31 onto
// black: a pair gets level 1 (0x1082), a pixel alone level 0 (black). 'S' =
// alone, 'P' = in a pair. Stretched and keyed blits handle every pixel alone.
struct RowCase
{
    int x, width;
    const char* pattern;
};

// Pattern letter i is for row pixel i. An odd start column makes the first pixel alone. The last
// pixel is alone when width minus the lone first pixel is odd. For example, x 1 and width 8 give 8
// - 1 = 7 left over, which is odd, so the pattern is SPPPPPPS.
const RowCase kRowCases[] = {
    {0, 1, "S"},
    {1, 1, "S"},
    {0, 2, "PP"},
    {1, 2, "SS"},
    {0, 7, "PPPPPPS"},
    {1, 7, "SPPPPPP"},
    {0, 8, "PPPPPPPP"},
    {1, 8, "SPPPPPPS"},
    {0, 9, "PPPPPPPPS"},
    {1, 9, "SPPPPPPPP"},
    {2, 17, "PPPPPPPPPPPPPPPPS"},
    {3, 17, "SPPPPPPPPPPPPPPPP"},
};

TEST_F(ScreenTest, SixteenBitRowsGoInPairsFromEvenColumns)
{
    for (const RowCase& c : kRowCases) {
        // AddKeyRatio is keyed, so each of its pixels goes alone, and only AddRatio can show
        // pairs.
        for (const int op : {AddRatio, AddKeyRatio}) {
            for (const bool stretched : {false, true}) {
                auto src = MakePlane(3, c.width, 1);
                auto dst = MakePlane(3, 20, 1);
                for (int x = 0; x < c.width; ++x)
                    PutPixel(*src, x, 0, {0xFF, 0xFF});
                // The height of 2 stretches the blit down only, so the walk is a stretched one
                // while each column still reads its own source column. The second drawn row falls
                // outside the one-row destination.
                const SIZE size{c.width, 2}; // stretched down only
                // Ratio 31 tells the two cases apart. A pair uses level 31 >> 4 = 1, so white's
                // 31, 63, 31 become 2, 4, 2, which is 0x1082. A pixel alone uses level (31 >> 5) *
                // 2 = 0, which leaves black.
                ASSERT_EQ(CallOp(*dst, op, src.get(), c.x, 0, 31, nullptr, stretched ? &size : nullptr), 0);
                for (int x = 0; x < 20; ++x) {
                    const int i = x - c.x;
                    const bool inRow = i >= 0 && i < c.width;
                    const bool pair = inRow && op == AddRatio && !stretched && c.pattern[i] == 'P';
                    const std::vector<BYTE> want =
                        pair ? std::vector<BYTE>{0x82, 0x10} : std::vector<BYTE>{0, 0};
                    EXPECT_EQ(GetPixel(*dst, x, 0), want)
                        << kOpNames[op] << " row at " << c.x << " width " << c.width << " column " << x
                        << (stretched ? " stretched" : "");
                }
            }
        }
    }
}

// The byte after a 24-bit pixel belongs to the next pixel (or the row's
// padding) and is never written.
TEST_F(ScreenTest, TwentyFourBitBlitsLeaveTheNextByteAlone)
{
    for (int op = Add; op <= SubKeyRatio; ++op) {
        for (const int type : {5, 6}) {
            auto src = MakePlane(type, 1, 1);
            // The second pixel and any bytes after it are filled with 0x77 together with the
            // first, so a write past the first pixel's 3 bytes shows up.
            auto dst = MakePlane(type, 2, 1, 5);
            PutPixel(*src, 0, 0, {200, 200, 200});
            src->SetColorKeyRGB(0x88, 0x44, 0x22);
            std::vector<BYTE> bytes = PlaneBytes(*dst);
            for (auto& b : bytes)
                b = 0x77;
            SetPlaneBytes(*dst, bytes);
            // Ratio 128 scales 200 to 100. Onto 0x77 this gives 219 or 19, and the unscaled
            // operations give 255 or 0, so every operation changes the first pixel. The key never
            // matches 200, 200, 200.
            ASSERT_EQ(CallOp(*dst, op, src.get(), 0, 0, 128), 0);
            const std::vector<BYTE> after = PlaneBytes(*dst);
            EXPECT_NE(std::vector<BYTE>(after.begin(), after.begin() + 3), std::vector<BYTE>(3, 0x77));
            EXPECT_EQ(std::vector<BYTE>(after.begin() + 3, after.end()),
                      std::vector<BYTE>(bytes.size() - 3, 0x77))
                << kOpNames[op] << " type " << type;
        }
    }
}

// ---------------------------------------------------------------- dispatch

// A ratio whose low byte is 255 runs the unscaled operation through the
// virtual table, so that a derived plane's version runs.
class RecordingPlane : public CFastPlane
{
  public:
    // Each override only records its name and returns 7, a code the real blits in these tests do
    // not give. A result of 7 thus proves the override was reached through the virtual call.
    int AddBlt(CFastPlane*, int, int, const RECT*, const SIZE*, const RECT*) override
    {
        return Record("AddBlt");
    }
    int SubBlt(CFastPlane*, int, int, const RECT*, const SIZE*, const RECT*) override
    {
        return Record("SubBlt");
    }
    int AddKeyBlt(CFastPlane*, int, int, const RECT*, const SIZE*, const RECT*) override
    {
        return Record("AddKeyBlt");
    }
    int SubKeyBlt(CFastPlane*, int, int, const RECT*, const SIZE*, const RECT*) override
    {
        return Record("SubKeyBlt");
    }
    // Stays empty while no override has run. An empty name together with result 0 means the ratio
    // path drew by itself.
    std::string m_strCalled;

  private:
    int Record(const char* name)
    {
        m_strCalled = name;
        return 7;
    }
};

TEST_F(ScreenTest, FullRatioRunsTheUnscaledOperationOfTheDerivedPlane)
{
    struct Case
    {
        int op;
        int ratio;
        const char* called;
    };
    // 511 is 0x1FF, 767 is 0x2FF, and -1 has low byte 0xFF, so all three count as full ratio. 254
    // and 256 have other low bytes and must not reach the overrides.
    const Case cases[] = {
        {AddRatio, 255, "AddBlt"}, {AddRatio, 511, "AddBlt"},       {AddRatio, -1, "AddBlt"},
        {SubRatio, 255, "SubBlt"}, {AddKeyRatio, 255, "AddKeyBlt"}, {SubKeyRatio, 767, "SubKeyBlt"},
        {AddRatio, 254, ""},       {AddKeyRatio, 256, ""},
    };
    for (const Case& c : cases) {
        RecordingPlane dst;
        ASSERT_EQ(dst.CreateMemoryPlane(2, 2, 12), 0);
        auto src = MakePlane(12, 2, 2);
        const int r = CallOp(dst, c.op, src.get(), 0, 0, c.ratio);
        EXPECT_EQ(dst.m_strCalled, c.called) << kOpNames[c.op] << " " << c.ratio;
        // A non-empty expected name means an override ran and returned 7. An empty one means the
        // ordinary blit returned 0.
        EXPECT_EQ(r, *c.called ? 7 : 0) << kOpNames[c.op] << " " << c.ratio;
    }
}

TEST_F(ScreenTest, LockFailuresAndAMissingSourceGiveOne)
{
    SetDisplay(3);
    auto make = [&] {
        auto p = std::make_unique<CFastPlane>();
        // These planes are not in system memory, so their surfaces come from the fake display.
        // That lets the test make a lock fail and check afterwards whether a surface is still
        // locked.
        p->SetSystemMemory(false);
        EXPECT_EQ(p->Create(4, 4), 0);
        return p;
    };
    for (int op = Add; op <= SubKeyRatio; ++op) {
        auto a = make();
        auto b = make();
        // Only a's surface refuses to lock. b, used next as the other plane, must be unlocked
        // again after each failed call.
        FakeDisplay().SetLockFails(a->GetSurface(), true);
        EXPECT_EQ(CallOp(*a, op, b.get(), 0, 0, 100), 1) << kOpNames[op];
        EXPECT_FALSE(b->GetSurface()->IsLocked());
        // With b as destination and a's lock failing, the call still returns 1, and b must not
        // stay locked.
        EXPECT_EQ(CallOp(*b, op, a.get(), 0, 0, 100), 1) << kOpNames[op];
        EXPECT_FALSE(b->GetSurface()->IsLocked()) << kOpNames[op] << ": the destination stayed locked";
        // A null source gives 1, and the destination is left unlocked.
        EXPECT_EQ(CallOp(*b, op, nullptr, 0, 0, 100), 1) << kOpNames[op];
        EXPECT_FALSE(b->GetSurface()->IsLocked());
    }
}

// A plane added onto itself is locked once and left unlocked.
TEST_F(ScreenTest, OperationsOntoItselfLeaveThePlaneUnlocked)
{
    SetDisplay(3);
    auto p = std::make_unique<CFastPlane>();
    p->SetSystemMemory(false);
    ASSERT_EQ(p->Create(4, 4), 0);
    for (int op = Add; op <= SubKeyRatio; ++op) {
        // With source and destination the same plane and offset by 1, 1, the areas overlap. The
        // call returns 0, and the plane's single surface must end unlocked.
        EXPECT_EQ(CallOp(*p, op, p.get(), 1, 1, 100), 0) << kOpNames[op];
        EXPECT_FALSE(p->GetSurface()->IsLocked()) << kOpNames[op];
    }
}

} // namespace
