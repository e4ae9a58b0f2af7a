// A colour added to or subtracted from a rectangle of a plane: worked
// examples, and random planes and rectangles against a naive model (the
// colour converted by the rules' table, every channel clamped on its own).
#include "draw/DrawTestSupport.h"
#include "fakes/PlatformFakes.h"

#include <random>
#include <sstream>

using namespace drawtest;

namespace {

// Both operations return an int that the tests expect to be 0 on success and 1 when the lock
// fails. A null rect stands for the whole plane.
int Call(CFastPlane& p, bool sub, COLORREF colour, const RECT* rect)
{
    return sub ? p.SubColorFromRect(colour, rect) : p.AddColorToRect(colour, rect);
}

// One worked case. type is the layout number handed to MakePlane. pixel and expected are raw bytes
// in memory order, so the 16-bit words are little-endian: {0x10, 0x84} is 0x8410.
struct Example
{
    const char* what;
    int type;
    bool sub;
    COLORREF colour;
    std::vector<BYTE> pixel, expected;
};

// Example trace for "0x070707 is green 1 in 565": Convert gives r 7>>3 = 0, g 7>>2 = 1, b 0, so
// only the green field at bit 5 gains 1, giving word 0x0020. In 555 all three fields are 7>>3 = 0,
// so nothing changes.
const Example kExamples[] = {
    {"grey 0x808080 saturates 565 0x8410", 3, false, 0x808080, {0x10, 0x84}, {0xFF, 0xFF}},
    {"grey 0x808080 taken from 565 0x7BEF", 3, true, 0x808080, {0xEF, 0x7B}, {0x00, 0x00}},
    {"0x070707 is 0 in 555", 4, false, 0x070707, {0x34, 0x12}, {0x34, 0x12}},
    {"0x070707 is green 1 in 565", 3, false, 0x070707, {0x00, 0x00}, {0x20, 0x00}},
    {"555 white keeps bit 15", 4, false, 0xFFFFFF, {0x00, 0x80}, {0xFF, 0xFF}},
    {"555 black from white keeps bit 15", 4, true, 0xFFFFFF, {0xFF, 0xFF}, {0x00, 0x80}},
    {"565 white", 3, false, 0xFFFFFF, {0x12, 0x34}, {0xFF, 0xFF}},
    {"565 black", 3, true, 0xFFFFFF, {0x12, 0x34}, {0x00, 0x00}},
    {"565 nothing", 3, false, 0, {0x12, 0x34}, {0x12, 0x34}},
    {"layout 5 takes blue, green, red", 5, false, RGB(1, 2, 3), {10, 20, 30}, {13, 22, 31}},
    {"layout 6 takes red, green, blue", 6, false, RGB(1, 2, 3), {10, 20, 30}, {11, 22, 33}},
    {"layout 5 subtracting", 5, true, RGB(100, 2, 3), {10, 20, 30}, {7, 18, 0}},
    {"layout 7 keeps byte 3", 7, false, RGB(1, 2, 3), {10, 20, 30, 40}, {13, 22, 31, 40}},
    {"layout 8 keeps byte 3", 8, true, RGB(1, 2, 3), {10, 20, 30, 40}, {9, 18, 27, 40}},
    {"layout 7 white", 7, false, 0xFFFFFF, {10, 20, 30, 40}, {255, 255, 255, 40}},
    {"layout 8 black", 8, true, 0xFFFFFF, {10, 20, 30, 40}, {0, 0, 0, 40}},
    {"layout 6 white", 6, false, 0xFFFFFF, {10, 20, 30}, {255, 255, 255}},
    {"layout 5 black", 5, true, 0xFFFFFF, {10, 20, 30}, {0, 0, 0}},
    // a colour with bits 24-31 reaches byte 3 of the 32-bit layouts only
    {"layout 7 byte 3 wraps by the colour's top byte",
     7,
     false,
     0x02000000 | RGB(1, 2, 3),
     {10, 20, 30, 255},
     {13, 22, 31, 1}},
    {"layout 8 byte 3 wraps when subtracting",
     8,
     true,
     0x02000000 | RGB(1, 2, 3),
     {10, 20, 30, 1},
     {9, 18, 27, 255}},
    {"layout 6 ignores the top byte", 6, false, 0x02000000 | RGB(1, 2, 3), {10, 20, 30}, {11, 22, 33}},
};

// Each example on the middle pixel of a 3 x 1 plane whose other pixels must
// not change.
TEST_F(ScreenTest, ColourRectExamples)
{
    // The neighbours are filled with 0x5A, so a write past the rectangle shows up. RECT{1,0,2,1}
    // has exclusive right and bottom edges and covers only x = 1.
    for (const Example& e : kExamples) {
        auto plane = MakePlane(e.type, 3, 1);
        const std::vector<BYTE> other(e.pixel.size(), 0x5A);
        PutPixel(*plane, 0, 0, other);
        PutPixel(*plane, 1, 0, e.pixel);
        PutPixel(*plane, 2, 0, other);
        const RECT rc{1, 0, 2, 1};
        EXPECT_EQ(Call(*plane, e.sub, e.colour, &rc), 0) << e.what;
        EXPECT_EQ(GetPixel(*plane, 1, 0), e.expected) << e.what;
        EXPECT_EQ(GetPixel(*plane, 0, 0), other) << e.what;
        EXPECT_EQ(GetPixel(*plane, 2, 0), other) << e.what;
    }
}

// Layouts 10-13 must come back byte for byte unchanged, even for a whole-plane call, and still
// return 0.
TEST_F(ScreenTest, ColourRectLeavesAlphaLayoutsAlone)
{
    for (const int type : {10, 11, 12, 13})
        for (const bool sub : {false, true}) {
            auto plane = MakePlane(type, 4, 3);
            std::vector<BYTE> bytes = PlaneBytes(*plane);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<BYTE>(i * 37 + 11);
            SetPlaneBytes(*plane, bytes);
            EXPECT_EQ(Call(*plane, sub, 0x808080, nullptr), 0) << type;
            EXPECT_EQ(PlaneBytes(*plane), bytes) << type;
        }
}

// Both calls must give 1 while locking this plane's surface fails. Neither may leave the surface
// locked afterwards.
TEST_F(ScreenTest, ColourRectLockFailureGivesOne)
{
    SetDisplay(3);
    CFastPlane p;
    p.SetSystemMemory(false);
    ASSERT_EQ(p.Create(4, 4), 0);
    FakeDisplay().SetLockFails(p.GetSurface(), true);
    EXPECT_EQ(p.AddColorToRect(0x808080), 1);
    EXPECT_EQ(p.SubColorFromRect(0x808080), 1);
    // Failure is switched off before the check, so IsLocked reports the surface's own state.
    FakeDisplay().SetLockFails(p.GetSurface(), false);
    EXPECT_FALSE(p.GetSurface()->IsLocked());
}

// ---------------------------------------------------------------- model

// The colour's three channels in the plane's field order (16-bit: red,
// green, blue at their widths; bytes: byte 0, 1, 2) and the fourth byte.
struct Operand
{
    // c holds the fields in the order the layout stores them. fourth is used only by layouts 7 and
    // 8.
    int c[3];
    int fourth;
};

// For 565, red and blue keep their top 5 bits and green its top 6. Example: 0x808080 gives {16,
// 32, 16}; added to 0x8410 = {16, 32, 16}, that yields {32, 64, 32}, which clamps to 0xFFFF. top
// is bits 24-31 of the unsigned COLORREF, 0-255.
Operand Convert(int type, COLORREF colour)
{
    const int r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255, top = colour >> 24;
    switch (type) {
    case 3:
        return {{r >> 3, g >> 2, b >> 3}, 0};
    case 4:
        return {{r >> 3, g >> 3, b >> 3}, 0};
    case 5:
    case 7:
        return {{b, g, r}, top};
    default:
        return {{r, g, b}, top};
    }
}

// Applies the operand to one pixel at p in place. Colour fields clamp to their own maximum, so no
// carry or borrow crosses fields.
void ModelPixel(int type, bool sub, const Operand& o, BYTE* p)
{
    auto clamp = [&](int d, int s, int max) {
        const int v = sub ? d - s : d + s;
        return v < 0 ? 0 : v > max ? max : v;
    };
    // The 555 branch copies bit 15 from the destination unchanged.
    if (type == 3 || type == 4) {
        const int w = p[0] | p[1] << 8;
        int out;
        if (type == 3)
            out = clamp(w >> 11, o.c[0], 31) << 11 | clamp((w >> 5) & 63, o.c[1], 63) << 5 |
                  clamp(w & 31, o.c[2], 31);
        else
            out = (w & 0x8000) | clamp((w >> 10) & 31, o.c[0], 31) << 10 |
                  clamp((w >> 5) & 31, o.c[1], 31) << 5 | clamp(w & 31, o.c[2], 31);
        p[0] = static_cast<BYTE>(out);
        p[1] = static_cast<BYTE>(out >> 8);
        return;
    }
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<BYTE>(clamp(p[i], o.c[i], 255));
    // Byte 3 wraps instead of clamping: 255 + 2 stores 1, and 1 - 2 stores 255, as in the two wrap
    // examples.
    if (type == 7 || type == 8) p[3] = static_cast<BYTE>(sub ? p[3] - o.fourth : p[3] + o.fourth);
}

TEST_F(ScreenTest, ColourRectMatchesTheModel)
{
    // A fixed seed makes every failing trial repeat exactly.
    std::mt19937 rng(9);
    for (const int type : {3, 4, 5, 6, 7, 8}) {
        for (int trial = 0; trial < 60; ++trial) {
            const bool sub = trial % 2 == 1;
            const int w = 1 + static_cast<int>(rng() % 21), h = 1 + static_cast<int>(rng() % 4);
            auto plane = MakePlane(type, w, h, static_cast<int>(rng() % 4) * 3);
            // Rows are addressed by the surface's pitch, which the model must use too.
            const int pitch = plane->GetSurfaceInfo()->lPitch, bpp = BytesOfType(type);
            std::vector<BYTE> bytes = PlaneBytes(*plane);
            for (auto& b : bytes)
                b = static_cast<BYTE>(rng());
            // Random bytes already vary bit 15. This clears it in about half the pixels, so both
            // 555 cases occur often.
            if (type == 4)
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (rng() % 2) bytes[y * pitch + x * 2 + 1] &= 0x7F;
            SetPlaneBytes(*plane, bytes);
            COLORREF colour;
            // Four kinds of colour: a grey, any 24-bit colour, a full 32-bit value with a top
            // byte, or pure white or black.
            switch (rng() % 4) {
            case 0: {
                const DWORD grey = rng() % 256;
                colour = grey * 0x010101;
                break;
            }
            case 1:
                colour = rng() & 0xFFFFFF;
                break;
            case 2:
                colour = rng();
                break;
            default:
                colour = rng() % 2 ? 0xFFFFFF : 0;
                break;
            }
            // One trial in five passes a null rect.
            const bool whole = rng() % 5 == 0;
            // left runs from -2 to w+1 and top from -1 to h. right = left - 1 .. left + w + 2, so
            // rectangles can be empty, inverted or overhanging. The model below touches no pixel
            // for those parts.
            RECT rc{static_cast<LONG>(rng() % (w + 4)) - 2, static_cast<LONG>(rng() % (h + 2)) - 1, 0, 0};
            rc.right = rc.left + static_cast<LONG>(rng() % (w + 4)) - 1;
            rc.bottom = rc.top + static_cast<LONG>(rng() % (h + 2));
            std::ostringstream what;
            what << "type " << type << (sub ? " sub " : " add ") << std::hex << colour << std::dec
                 << " plane " << w << "x" << h;
            if (!whole) what << " rect " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
            ASSERT_EQ(Call(*plane, sub, colour, whole ? nullptr : &rc), 0) << what.str();

            std::vector<BYTE> expected = bytes;
            const Operand o = Convert(type, colour);
            // A null rect is modelled as the whole plane.
            const RECT R = whole ? RECT{0, 0, w, h} : rc;
            // Only in-bounds pixels inside R are changed, which clips R to the plane.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (x >= R.left && x < R.right && y >= R.top && y < R.bottom)
                        ModelPixel(type, sub, o, expected.data() + y * pitch + x * bpp);
            // Every byte is compared, including any pitch padding, which the model leaves as
            // written.
            const std::vector<BYTE> actual = PlaneBytes(*plane);
            for (std::size_t i = 0; i < actual.size(); ++i)
                ASSERT_EQ(actual[i], expected[i]) << what.str() << " byte " << i;
        }
    }
}

} // namespace
