// Reading sprite definition files: every keyword, the order keywords are
// tried in, the messages, and lines whose numbers are missing or out of range.
#include "SpriteTestSupport.h"

#include "sprite/CSpriteChara.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace spritetest;

namespace {

// The set as text: the motion count, each plane's size, then per motion its
// frames as plane number (or - for none), rectangle, offset and K (keyed) or
// C (copy).
std::string Describe(CSpriteChara& set)
{
    std::ostringstream s;
    s << "max=" << set.m_nSpriteMax << " planes:";
    for (int i = 0; i < set.GetPlaneCount(); ++i) {
        int w = -1, h = -1;
        // A null plane would print -1x-1, so each 0x0 in the expectations is a plane object whose
        // GetSize reported zero, such as the slots below a higher #Plane number.
        if (CPlaneBase* p = set.GetPlane(i)) p->GetSize(&w, &h);
        s << " " << w << "x" << h;
    }
    CSpriteBase* motions = set.GetSpriteBase();
    // The null check matters after Clear: in LoadDoesNotClearAndClearKeepsTheMotionCount the count
    // stays 2 while the motion array is gone, and this prints no motion lines instead of indexing
    // a null array.
    for (int m = 0; motions != nullptr && m < set.m_nSpriteMax; ++m) {
        s << "\nm" << m << ":";
        for (int i = 0; i < motions[m].GetFrameCount(); ++i) {
            const SSpriteFrame* f = motions[m].GetFrame(i);
            s << " ";
            if (f->lpPlane == nullptr) {
                s << "-";
            } else {
                int n = 0;
                // The plane number is found by comparing pointers, so a frame pointing at a plane
                // outside the set would print p followed by the plane count.
                while (n < set.GetPlaneCount() && set.GetPlane(n) != f->lpPlane)
                    ++n;
                s << "p" << n;
            }
            // Rectangles print as left, top, right, bottom, and the trailing K or C comes from
            // bCopyBlt.
            s << "(" << f->rcRect.left << "," << f->rcRect.top << "," << f->rcRect.right << ","
              << f->rcRect.bottom << ")(" << f->nOx << "," << f->nOy << ")" << (f->bCopyBlt ? "C" : "K");
        }
    }
    return s.str();
}

// Every test here starts with p.bmp at 64 by 48 and q.bmp at 32 by 16, which is where the 64x48
// and 32x16 in the expected strings come from.
class SpriteDefinition : public SpriteTest
{
  protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        WriteSolidBmp("p.bmp", 64, 48, RGB(10, 20, 30));
        WriteSolidBmp("q.bmp", 32, 16, RGB(40, 50, 60));
    }

    // Loads the lines as "s.txt"; the result, the set, the log.
    struct Outcome
    {
        // What Load returned, the set as Describe writes it, and only the messages this load
        // added.
        int result;
        std::string set;
        std::vector<std::string> log;
    };
    // The default name s.txt is the file name the expected messages quote.
    Outcome LoadLines(const std::vector<std::string>& lines, const std::string& name = "s.txt")
    {
        WriteLines(name, lines);
        // The count taken here marks where this load's messages start, so messages from earlier
        // loads in the same test are left out of the outcome.
        const std::size_t before = LogMessages().size();
        // A fresh set per call, so one case's motions and planes never carry into the next.
        CSpriteChara set;
        Outcome o;
        o.result = set.Load(name.c_str());
        o.set = Describe(set);
        const std::vector<std::string> all = LogMessages();
        o.log.assign(all.begin() + static_cast<long>(before), all.end());
        return o;
    }
};

// One table row: a label for the trace, the file's lines, and the expected result, description and
// messages.
struct Case
{
    const char* what;
    std::vector<std::string> lines;
    int result;
    std::string set;
    std::vector<std::string> log;
};

// Plane 0 from p.bmp and plane 1 from q.bmp, with quoted names.
const std::string kPlanes = "#Plane 0 \"p.bmp\"";
const std::string kPlaneQ = "#Plane 1 \"q.bmp\"";

} // namespace

// One group of cases per keyword, in the order the keywords are tried.
TEST_F(SpriteDefinition, EveryKeyword)
{
    // The message an unquoted name gives: kPlaneMissing with the 11 characters of missing.bmp
    // removed. kPlaneMissing must contain that name, or find gives npos and replace throws.
    const std::string planeUnquoted = [] {
        std::string m = kPlaneMissing;
        m.replace(m.find("missing.bmp"), 11, "");
        return m;
    }();
    // Traced for #RectA: "#RectA 10 0 0 0 32 48 4 2" fills entries 10 to 17 row by row, four cells
    // across, so 13 is column 3 of row 0, (96,0,128,48), and 14 starts row 1, (0,48,32,96). Entry
    // 13 keeps the offset (1,2) set before it, and the opaque copy #SpriteF took earlier stays
    // planeless. The counts 0 and -1 leave entries 20 and 21 empty.
    const Case cases[] = {
        // #SpriteMax
        {"count", {"#SpriteMax 4"}, 0, "max=4 planes:\nm0:\nm1:\nm2:\nm3:", {}},
        {"lower case", {"#spritemax 2"}, 0, "max=2 planes:\nm0:\nm1:", {}},
        {"after blanks, tabs and commas", {" \t,,#SPRITEMAX\t2"}, 0, "max=2 planes:\nm0:\nm1:", {}},
        {"zero motions", {"#SpriteMax 0"}, 0, "max=0 planes:", {}},
        // Not a sprite file: the file is named, and nothing is made.
        {"text without a command",
         {"free text", "// comment"},
         0,
         "max=0 planes:",
         {"CSpriteChara::Loadでs.txtに命令が無い"}},
        {"a line of 255 characters ends the reading",
         {"#SpriteMax 1", std::string(255, 'x'), "#SpriteMax 3"},
         0,
         "max=1 planes:\nm0:",
         {"CSpriteChara::Loadでs.txtの2行が長すぎる(255文字以上)"}},
        {"replaces the motions",
         {"#SpriteMax 2", "#Sprite 0 0", "#SpriteMax 3"},
         0,
         "max=3 planes:\nm0:\nm1:\nm2:",
         {}},
        {"a longer word", {"#SpriteMaxX 4", "#SpriteMax 1"}, 2, "max=0 planes:", {kSpriteMaxFailed}},
        {"no number",
         {"#SpriteMax 2", "#SpriteMax", "#SpriteMax 3"},
         2,
         "max=2 planes:\nm0:\nm1:",
         {kSpriteMaxFailed}},
        // #SpriteF
        {"opaque copies",
         {"#SpriteMax 3", kPlanes, "#Rect 5 0 1 2 3 4", "#SpriteF 2 5 5 5", "#Sprite 1 5"},
         0,
         "max=3 planes: 64x48\nm0:\nm1: p0(1,2,4,6)(0,0)K\n"
         "m2: p0(1,2,4,6)(0,0)C p0(1,2,4,6)(0,0)C p0(1,2,4,6)(0,0)C",
         {}},
        // #SpritePlaneF
        {"whole planes, opaque",
         {"#SpriteMax 3", kPlanes, kPlaneQ, "#SpritePlaneF 0 0 2"},
         0,
         "max=3 planes: 64x48 32x16\nm0: p0(0,0,64,48)(0,0)C\nm1: p1(0,0,32,16)(0,0)C\nm2:",
         {}},
        {"plane i+p for motion i",
         {"#SpriteMax 3", kPlanes, kPlaneQ, "#SpritePlaneF 1 -1 2"},
         0,
         "max=3 planes: 64x48 32x16\nm0:\nm1: p0(0,0,64,48)(0,0)C\nm2: p1(0,0,32,16)(0,0)C",
         {}},
        {"without its count the reading ends",
         {"#SpriteMax 3", kPlanes, "#SpritePlaneF 0 0", "#SpritePlaneF 0 0 1", "#SpriteMax 5"},
         0,
         "max=3 planes: 64x48\nm0:\nm1:\nm2:",
         {}},
        {"without its numbers the reading ends",
         {"#SpriteMax 1", "#SpritePlaneF", "#SpriteMax 2"},
         0,
         "max=1 planes:\nm0:",
         {}},
        // #SpritePlane
        {"whole planes, keyed",
         {"#SpriteMax 3", kPlanes, kPlaneQ, "#SpritePlane 0 0 2", "#SpritePlane 2 -2 1"},
         0,
         "max=3 planes: 64x48 32x16\nm0: p0(0,0,64,48)(0,0)K\nm1: p1(0,0,32,16)(0,0)K\nm2: "
         "p0(0,0,64,48)(0,0)K",
         {}},
        {"a count of 0 adds nothing",
         {"#SpriteMax 1", kPlanes, "#SpritePlane 0 0 0"},
         0,
         "max=1 planes: 64x48\nm0:",
         {}},
        // #Sprite
        {"only the motion number", {"#SpriteMax 4", "#Sprite 3"}, 0, "max=4 planes:\nm0:\nm1:\nm2:\nm3:", {}},
        {"a frame never given a rectangle",
         {"#SpriteMax 1", "#Sprite 0 7"},
         0,
         "max=1 planes:\nm0: -(0,0,0,0)(0,0)K",
         {}},
        {"frames up to the first missing number",
         {"#SpriteMax 1", kPlanes, "#Rect 1 0 0 0 2 2", "#Sprite 0 1 x 1"},
         0,
         "max=1 planes: 64x48\nm0: p0(0,0,2,2)(0,0)K",
         {}},
        {"a later rectangle does not reach appended frames",
         {"#SpriteMax 1", kPlanes, "#Rect 1 0 0 0 2 2", "#Sprite 0 1", "#Rect 1 0 4 4 2 2", "#Sprite 0 1"},
         0,
         "max=1 planes: 64x48\nm0: p0(0,0,2,2)(0,0)K p0(4,4,6,6)(0,0)K",
         {}},
        // #Plane
        {"grows the list", {"#Plane 2 \"q.bmp\""}, 0, "max=0 planes: 0x0 0x0 32x16", {}},
        {"the same plane loads again", {kPlanes, "#Plane 0 \"q.bmp\""}, 0, "max=0 planes: 32x16", {}},
        {"an image that cannot be read",
         {"#Plane 0 \"missing.bmp\"", kPlaneQ},
         0,
         "max=0 planes: 0x0 32x16",
         {kPlaneMissing}},
        {"a name without quotes", {"#Plane 0 p.bmp"}, 0, "max=0 planes: 0x0", {planeUnquoted}},
        // #ColorKeyA, #ColorKeyB, #ColorKey (the keys: ColourKeys below)
        {"key lines grow the list",
         {kPlanes, "#ColorKeyA 0 2 0 0", "#ColorKeyB 3 3 1 2 3", "#ColorKey 4 0 0"},
         0,
         "max=0 planes: 64x48 0x0 0x0 0x0 0x0",
         {}},
        // #RectOffset
        {"offsets",
         {"#SpriteMax 1", "#RectOffset 3 4 -2 5", "#RectOffset 6 5 9 9", "#Sprite 0 2 3 4 5 6"},
         0,
         "max=1 planes:\nm0: -(0,0,0,0)(0,0)K -(0,0,0,0)(-2,5)K -(0,0,0,0)(-2,5)K -(0,0,0,0)(0,0)K "
         "-(0,0,0,0)(0,0)K",
         {}},
        // #RectA
        {"grid cells",
         {"#SpriteMax 2", kPlanes, "#RectOffset 13 13 1 2", "#SpriteF 1 13", "#RectA 10 0 0 0 32 48 4 2",
          "#Sprite 0 10 13 14 17", "#RectA 20 0 0 0 8 8 0 3", "#RectA 21 0 0 0 8 8 3 -1",
          "#Sprite 1 13 20 21"},
         0,
         "max=2 planes: 64x48\n"
         "m0: p0(0,0,32,48)(0,0)K p0(96,0,128,48)(1,2)K p0(0,48,32,96)(0,0)K p0(96,48,128,96)(0,0)K\n"
         "m1: -(0,0,0,0)(1,2)C p0(96,0,128,48)(1,2)K -(0,0,0,0)(0,0)K -(0,0,0,0)(0,0)K",
         {}},
        // #Rect
        {"a rectangle",
         {"#SpriteMax 1", kPlanes, kPlaneQ, "#Rect 0 1 2 3 30 13", "#RectOffset 0 0 4 5", "#Sprite 0 0"},
         0,
         "max=1 planes: 64x48 32x16\nm0: p1(2,3,32,16)(4,5)K",
         {}},
    };
    // EXPECT rather than ASSERT, so all three checks run for every row, and the trace names the
    // failing row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = LoadLines(c.lines);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.set, c.set);
        EXPECT_EQ(o.log, c.log);
    }
}

TEST_F(SpriteDefinition, RectangleLargerThanItsPlaneIsLoggedAndKept)
{
    WriteSolidBmp("big.bmp", 640, 480, RGB(1, 2, 3));
    // The #Rect numbers read as entry, plane, left, top, width, height. 600+64=664 passes the
    // 640-wide plane, so it is logged, yet the frame keeps (600,0,664,64). 576+64=640 and
    // 416+64=480 end exactly on the plane's edges and give no message.
    const Outcome o = LoadLines({"#SpriteMax 1", "#Plane 0 \"big.bmp\"", "#Rect 0 0 600 0 64 64",
                                 "#Sprite 0 0", "#Rect 1 0 576 416 64 64", "#Sprite 0 1"});
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.set, "max=1 planes: 640x480\nm0: p0(600,0,664,64)(0,0)K p0(576,416,640,480)(0,0)K");
    EXPECT_EQ(o.log, std::vector<std::string>{kRectOver664});
}

TEST_F(SpriteDefinition, UnknownKeywordNamesFileAndLineAndKeepsWhatWasRead)
{
    // Blank, comment and free-text lines still count, so #Bogus is the seventh line. The reading
    // stops there with result 1: #SpriteMax 5 never applies, and the set keeps max=2 with q.bmp as
    // plane 0.
    const Outcome o = LoadLines({"#SpriteMax 2", "// comment", "", "free text", "#Plane 0 \"q.bmp\"",
                                 "#Sprite 0 1", "#Bogus 1", "#SpriteMax 5"},
                                "a.txt");
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.set, "max=2 planes: 32x16\nm0: -(0,0,0,0)(0,0)K\nm1:");
    EXPECT_EQ(o.log, std::vector<std::string>{kUnknownA7});
}

TEST_F(SpriteDefinition, UnreadableFileGivesOneWithoutMessage)
{
    CSpriteChara set;
    // A missing file and a null name both give 1, log nothing and leave the set empty.
    EXPECT_EQ(set.Load("nothing-here.txt"), 1);
    EXPECT_EQ(set.Load(nullptr), 1);
    EXPECT_EQ(Describe(set), "max=0 planes:");
    EXPECT_TRUE(LogMessages().empty());
}

// A line of 255 characters or more does not fit the reader's buffer: the
// reading ends there with result 0.
TEST_F(SpriteDefinition, LongLineEndsTheReading)
{
    // At 254 the line fits and, starting with //, is skipped, so the later #SpriteMax 2 applies.
    // At 255 and 300 the reading ends after the first line and the count stays 1.
    const struct
    {
        std::size_t length;
        int motions;
    } cases[] = {{254, 2}, {255, 1}, {300, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // The length is exact: two slashes plus c.length-2 x's.
        const std::string line = "//" + std::string(c.length - 2, 'x');
        const Outcome o = LoadLines({"#SpriteMax 1", line, "#SpriteMax 2"});
        EXPECT_EQ(o.result, 0);
        // Six characters are enough because the counts are single digits, and the trailing space
        // keeps "max=1" from matching "max=12".
        EXPECT_EQ(o.set.substr(0, 6), "max=" + std::to_string(c.motions) + " ");
    }
}

// The planes' keys, seen through GetAlphaAt: pixel (0,0) red, (1,0) green,
// the rest blue. A fast plane's default key is the colour of pixel (0,0).
TEST_F(SpriteDefinition, ColourKeys)
{
    WriteBmp("k.bmp", 4, 2, [](int x, int y) {
        if (y == 0 && x == 0) return RGB(255, 0, 0);
        if (y == 0 && x == 1) return RGB(0, 255, 0);
        return RGB(0, 0, 255);
    });
    // One element holding a CR LF, so the file carries both plane lines ahead of the key line.
    const std::string both = "#Plane 0 \"k.bmp\"\r\n#Plane 1 \"k.bmp\"";
    // Alpha 0 marks the keyed pixel. Per the rows, #ColorKeyA takes a first and last plane, then
    // the pixel whose colour becomes the key: "1 1 2 1" keys plane 1 on the blue of pixel (2,1).
    // #ColorKeyB takes the range, then red, green, blue. #ColorKey takes one plane and a pixel.
    // The reversed range "1 0" changes neither plane.
    const struct
    {
        const char* line;
        const char* alpha0; // alpha of pixels 0 to 2 of row 0, plane 0
        const char* alpha1;
    } cases[] = {
        {"// default", "0 255 255", "0 255 255"},
        {"#ColorKeyA 0 1 1 0", "255 0 255", "255 0 255"},
        {"#ColorKeyA 1 1 2 1", "0 255 255", "255 255 0"},
        {"#ColorKeyA 1 0 1 0", "0 255 255", "0 255 255"},
        {"#ColorKeyB 0 1 0 0 255", "255 255 0", "255 255 0"},
        {"#ColorKeyB 0 0 0 255 0", "255 0 255", "0 255 255"},
        {"#ColorKey 1 1 0", "0 255 255", "255 0 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WriteLines("s.txt", {both, c.line});
        CSpriteChara set;
        // ASSERT ends the case before GetPlane(p) is dereferenced when the load or the plane count
        // is wrong.
        ASSERT_EQ(set.Load("s.txt"), 0);
        ASSERT_EQ(set.GetPlaneCount(), 2);
        std::string a[2];
        // Joins the three alphas with single spaces, with none before the first.
        for (int p = 0; p < 2; ++p)
            for (int x = 0; x < 3; ++x)
                a[p] += (x ? " " : "") + std::to_string(set.GetPlane(p)->GetAlphaAt(x, 0));
        EXPECT_EQ(a[0], c.alpha0);
        EXPECT_EQ(a[1], c.alpha1);
    }
}

TEST_F(SpriteDefinition, LoadDoesNotClearAndClearKeepsTheMotionCount)
{
    WriteLines("s.txt", {"#SpriteMax 2", kPlanes});
    WriteLines("t.txt", {"#Plane 0 \"q.bmp\"", "#Sprite 1 0"});
    CSpriteChara set;
    ASSERT_EQ(set.Load("s.txt"), 0);
    CPlaneBase* plane = set.GetPlane(0);
    // t.txt reloads slot 0 with q.bmp into the same plane object. Having no #SpriteMax of its own,
    // it appends to motion 1 of the two motions s.txt made, and entry 0 has no rectangle, so that
    // frame is planeless.
    ASSERT_EQ(set.Load("t.txt"), 0);
    EXPECT_EQ(set.GetPlane(0), plane);
    EXPECT_EQ(Describe(set), "max=2 planes: 32x16\nm0:\nm1: -(0,0,0,0)(0,0)K");
    // Clear drops motions and planes but not m_nSpriteMax.
    set.Clear();
    EXPECT_EQ(set.GetSpriteBase(), nullptr);
    EXPECT_EQ(set.GetPlaneCount(), 0);
    EXPECT_EQ(set.m_nSpriteMax, 2);
}

// A line whose numbers are out of range or missing is logged with the file
// name and line number and has no effect; the lines after it are read.
TEST_F(SpriteDefinition, BadNumbersSkipTheLine)
{
    const std::vector<std::string> before = {"#SpriteMax 3", kPlanes, kPlaneQ, "#Rect 1 1 0 0 4 4"};
    const std::vector<std::string> after = {"#Sprite 0 0 1 2", "#SpritePlane 1 -1 2"};
    // Traced: "#Sprite 0 0 1 2" gives entries 0 and 2 with no rectangle, shown as -, and entry 1
    // from "#Rect 1 1 0 0 4 4" on plane 1. "#SpritePlane 1 -1 2" gives motion 1 plane 0 and motion
    // 2 plane 1.
    const std::string expected = "max=3 planes: 64x48 32x16\n"
                                 "m0: -(0,0,0,0)(0,0)K p1(0,0,4,4)(0,0)K -(0,0,0,0)(0,0)K\n"
                                 "m1: p0(0,0,64,48)(0,0)K\n"
                                 "m2: p1(0,0,32,16)(0,0)K";
    // Each line is rejected whole: "#Sprite 0 1 2 300" appends neither 1 nor 2. Frame entries of
    // -1 or 256, motion 3 against a count of 3, #Plane numbers of -1 or 4096, and sums leaving
    // int, such as 2147483600 plus 100, all count as out of range.
    const char* outOfRange[] = {
        "#Sprite 0 256",
        "#Sprite 0 -1",
        "#Sprite 3 0",
        "#Sprite -1 0",
        "#Sprite 0 1 2 300",
        "#SpriteF 0 1 -5",
        "#SpriteF 7 1",
        "#SpritePlane 2 0 2",
        "#SpritePlane 0 1 2",
        "#SpritePlaneF -1 1 1",
        "#SpritePlane 0 -1 1",
        "#SpritePlane 2147483647 0 2",
        "#Plane -1 \"p.bmp\"",
        "#Plane 4096 \"p.bmp\"",
        "#ColorKey -1 0 0",
        "#ColorKey 4096 0 0",
        "#ColorKeyA -1 0 0 0",
        "#ColorKeyB 0 4096 1 2 3",
        "#RectOffset 0 256 1 1",
        "#RectOffset -1 3 1 1",
        "#RectA 250 0 0 0 8 8 4 2",
        "#RectA -1 0 0 0 8 8 1 1",
        "#RectA 0 2 0 0 8 8 1 1",
        "#RectA 0 0 2147483600 0 100 1 1 1",
        "#RectA 0 0 0 0 8 8 65536 65536",
        "#Rect 256 0 0 0 1 1",
        "#Rect -1 0 0 0 1 1",
        "#Rect 1 2 0 0 1 1",
        "#Rect 1 -1 0 0 1 1",
        "#Rect 1 0 2147483647 0 1 1",
        "#Rect 1 0 0 -2147483648 0 -1",
        "#SpriteMax -1",
        "#SpriteMax 65537",
        "#SpriteMax -2147483648",
    };
    // A bare #Sprite is logged as missing and skipped, whereas a bare #SpritePlaneF in
    // EveryKeyword ends the reading without a message.
    const char* missing[] = {
        "#Sprite",
        "#SpriteF",
        "#Plane",
        "#Plane \"p.bmp\"",
        "#ColorKey 0 1",
        "#ColorKeyA 0 1 2",
        "#ColorKeyB 0 1 2 3",
        "#RectOffset 1 2 3",
        "#RectA 0 0 0 0 1 1 1",
        "#Rect 1 0 0 0 1",
    };
    {
        // The baseline comes first so that, once the expected text is proven with no bad line, any
        // difference in check comes from the inserted line alone.
        std::vector<std::string> lines = before;
        lines.insert(lines.end(), after.begin(), after.end());
        const Outcome o = LoadLines(lines);
        ASSERT_EQ(o.set, expected);
        ASSERT_TRUE(o.log.empty());
    }
    auto check = [&](const char* line, const std::string& message) {
        SCOPED_TRACE(line);
        std::vector<std::string> lines = before;
        lines.push_back(line);
        lines.insert(lines.end(), after.begin(), after.end());
        const Outcome o = LoadLines(lines);
        // A skipped line leaves the result at 0.
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(o.set, expected);
        EXPECT_EQ(o.log, std::vector<std::string>{message});
    };
    for (const char* line : outOfRange)
        check(line, OutOfRange("s.txt", 5));
    for (const char* line : missing)
        check(line, Missing("s.txt", 5));
}

TEST_F(SpriteDefinition, MotionLinesBeforeTheMotionCountAreSkipped)
{
    const Outcome o =
        LoadLines({kPlanes, "#Sprite 0 0", "#SpritePlaneF 0 0 1", "#SpriteMax 1", "#Sprite 0 0"});
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.set, "max=1 planes: 64x48\nm0: -(0,0,0,0)(0,0)K");
    EXPECT_EQ(o.log, (std::vector<std::string>{OutOfRange("s.txt", 2), OutOfRange("s.txt", 3)}));
}

// Frames of a motion line are copies of the table entry as it stands: the
// same frame number keyed in one motion and opaque in another.
TEST_F(SpriteDefinition, CopyFlagBelongsToTheAppendedCopy)
{
    // #SpriteF marks only the copies it appends: entry 4 is keyed in motion 0, opaque in motion 1,
    // and keyed again when motion 0 appends it once more.
    const Outcome o = LoadLines(
        {"#SpriteMax 2", kPlanes, "#Rect 4 0 8 8 4 4", "#Sprite 0 4", "#SpriteF 1 4", "#Sprite 0 4"});
    EXPECT_EQ(o.set,
              "max=2 planes: 64x48\nm0: p0(8,8,12,12)(0,0)K p0(8,8,12,12)(0,0)K\nm1: p0(8,8,12,12)(0,0)C");
}
