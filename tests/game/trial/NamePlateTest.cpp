// The name plate: its shadow, plate and name where they belong, the name
// laid out at font size 24 with "<hr>" after it, numbers that name nothing,
// and names of the longest length.
#include "TrialTestSupport.h"
#include "game/trial/CObjectNamePlate.h"
#include "text/CTextDrawContext.h"
#include "text/CTextDrawFastPlaneA.h"

using namespace trialtest;

namespace {

constexpr COLORREF kPlate = RGB(40, 80, 160);
constexpr COLORREF kShadow = RGB(200, 100, 50);

class NamePlate : public TrialTest
{
  protected:
    void SetUp() override
    {
        TrialTest::SetUp();
        // Set 1: motion 2 the plate, motion 3 its shadow, 64 x 32 each.
        m_lpPlate = Solid(64, 32, kPlate);
        m_lpShadow = Solid(64, 32, kShadow);
        objecttest::FakeSpriteLoader::Set fixed(28, {objecttest::Frame(32, 32)});
        fixed[2] = {objecttest::Frame(64, 32, m_lpPlate.get())};
        fixed[3] = {objecttest::Frame(64, 32, m_lpShadow.get())};
        m_owner.loader.SetSets({{{objecttest::Frame(1, 1)}}, fixed});
        std::filesystem::create_directories(m_root / "data/interface");
    }

    // A started plate with its text drawer and context, at (x, y), visible.
    CObjectNamePlate* Plate(int px, int py)
    {
        auto* plate = Make<CObjectNamePlate>(5);
        EXPECT_NE(plate, nullptr);
        plate->SetTextDraw(m_lpText);
        plate->SetTextDrawContext(m_lpContext);
        plate->SetPos(px, py);
        plate->SetVisible(true);
        plate->SetState(eState_Start);
        return plate;
    }

    std::unique_ptr<CFastPlane> m_lpPlate;
    std::unique_ptr<CFastPlane> m_lpShadow;
    smart_ptr<CTextDrawBase> m_lpText{new CTextDrawFastPlaneA};
    smart_ptr<CTextDrawContext> m_lpContext{new CTextDrawContext};
};

} // namespace

TEST_F(NamePlate, ShadowPlateAndNameAreDrawnAtTheirOffsets)
{
    WriteLines("data/interface/name_list.txt", {"裁判長", "", "Ann"});
    CObjectNamePlate* plate = Plate(100, 200);
    ASSERT_EQ(plate->GetNames().size(), 3u);
    plate->SetNameNo(2);
    Frame();
    EXPECT_EQ(plate->GetBuffer(), "Ann<hr>");
    EXPECT_EQ(m_lpContext->m_nFontSize, 24);
    EXPECT_EQ(m_lpText->GetPageContext().m_nFontSize, 24);
    int tw = 0, th = 0;
    m_lpText->GetPlane()->GetSize(&tw, &th);
    EXPECT_GT(tw, 0);

    DrawLayers();
    // The shadow, blended at 128 over black, shows right of and below the
    // plate: at (x + 8, y + 10) it reaches to (172, 242).
    const COLORREF halfShadow = RGB(200 * 128 / 255, 100 * 128 / 255, 50 * 128 / 255);
    EXPECT_EQ(Pixel(170, 240), halfShadow);
    EXPECT_EQ(Pixel(107, 240), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(100, 200), kPlate);
    EXPECT_EQ(Pixel(163, 231), kPlate);
    // The name from (x + 24, y + 10): ink on the plate there, none left of it.
    int ink = 0;
    for (int py = 210; py < 210 + th; ++py)
        for (int px = 124; px < 124 + tw; ++px)
            if (Pixel(px, py) != kPlate && Pixel(px, py) != halfShadow) ++ink;
    EXPECT_GT(ink, 0);
    for (int py = 200; py < 232; ++py)
        EXPECT_EQ(Pixel(110, py), kPlate);
}

TEST_F(NamePlate, NumbersThatNameNoLineDrawNothing)
{
    WriteLines("data/interface/name_list.txt", {"Ann", "Bob"});
    CObjectNamePlate* plate = Plate(100, 200);
    for (int no : {-1, 2, -2, 1000}) {
        ClearBack();
        plate->SetNameNo(no);
        Frame();
        DrawLayers();
        EXPECT_EQ(Pixel(100, 200), RGB(0, 0, 0)) << no;
        EXPECT_TRUE(plate->IsVisible());
    }
    plate->SetNameNo(1);
    Frame();
    DrawLayers();
    EXPECT_EQ(Pixel(100, 200), kPlate);
}

TEST_F(NamePlate, AMissingNameListGivesNoNames)
{
    CObjectNamePlate* plate = Plate(0, 0);
    EXPECT_TRUE(plate->GetNames().empty());
    plate->SetNameNo(0);
    Frame();
    DrawLayers();
    EXPECT_EQ(Pixel(0, 0), RGB(0, 0, 0));
}

TEST_F(NamePlate, NamesOfTheLongestLengthAreLaidOutWhole)
{
    // 255 bytes is the longest name; longer lines are cut to it, never
    // inside a double-byte character.
    const std::string longest(255, 'W');
    const std::string wide = std::string(253, 'A') + "名前";
    WriteLines("data/interface/name_list.txt", {longest, longest + "XYZ", wide});
    CObjectNamePlate* plate = Plate(0, 0);
    ASSERT_EQ(plate->GetNames().size(), 3u);
    EXPECT_EQ(plate->GetNames()[1], longest);
    EXPECT_EQ(plate->GetNames()[2], std::string(253, 'A') + "\x96\xbc");
    for (int no : {0, 1, 2}) {
        plate->SetNameNo(no);
        Frame();
        EXPECT_EQ(plate->GetBuffer(), plate->GetNames()[static_cast<std::size_t>(no)] + "<hr>");
        DrawLayers();
    }
}
