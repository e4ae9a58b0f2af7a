// The trial objects on the demo data (build/<preset>/demo-out): every sprite
// set, name, record and picture they ask for exists, and pictures of the
// three bubble styles, the plain window with its name plate and the open
// court record are left in the build folder (trial_*.png) for people to
// look at.
#include "TrialDemoSupport.h"
#include "file/CFile.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace trialtest;

namespace {

// What a message-window layout gives the engine's text context: its keys
// applied in file order, as the engine reads them (the font size sets the
// line height from the line spacing in force), and the message origin.
struct SLayoutText
{
    CTextDrawContext context;
    int x = 0, y = 0;
};
SLayoutText ReadLayoutText(const std::string& name)
{
    SLayoutText out;
    CFile file;
    EXPECT_EQ(file.Read(name), 0) << name;
    char buffer[256];
    for (int r = file.ReadLine(buffer, sizeof buffer); r == 0; r = file.ReadLine(buffer, sizeof buffer)) {
        int a = 0, b = 0;
        if (std::sscanf(buffer, "#mes_width %d", &a) == 1) out.context.m_nWidth = a;
        if (std::sscanf(buffer, "#mes_xy %d %d", &a, &b) == 2) out.x = a, out.y = b;
        if (std::sscanf(buffer, "#mes_fontsize %d", &a) == 1) out.context.SetFontSize(a);
        if (std::sscanf(buffer, "#mes_space %d", &a) == 1) out.context.m_nCharSpacing = a;
        if (std::sscanf(buffer, "#mes_Height %d", &a) == 1) out.context.m_nLineSpacing = a;
    }
    return out;
}

// Where a layout puts the page's parts: the speaker's face (face mark 1),
// the name plate, the message origin, the page-end mark and the window's
// buttons (with the entry of the button list each shows: X 0, Back 4, Prev
// 8).
struct SLayoutPlaces
{
    std::optional<POINT> face, plate, origin, next;
    struct Button
    {
        POINT at;
        int image;
    };
    std::vector<Button> buttons;
};
SLayoutPlaces ReadLayoutPlaces(const std::string& name)
{
    SLayoutPlaces out;
    CFile file;
    EXPECT_EQ(file.Read(name), 0) << name;
    char line[256];
    for (int r = file.ReadLine(line, sizeof line); r == 0; r = file.ReadLine(line, sizeof line)) {
        int k = 0, x = 0, y = 0;
        char which = 0;
        if (std::sscanf(line, "#FaceMark %d %d %d", &k, &x, &y) == 3 && k == 1) out.face = POINT{x, y};
        if (std::sscanf(line, "#NamePlate %d %d", &x, &y) == 2) out.plate = POINT{x, y};
        if (std::sscanf(line, "#mes_xy %d %d", &x, &y) == 2) out.origin = POINT{x, y};
        if (std::sscanf(line, "#mes_next %d %d", &x, &y) == 2) out.next = POINT{x, y};
        if (std::sscanf(line, "#mes_button%c %d %d", &which, &x, &y) == 3) {
            const std::string kinds = "XBP";
            const std::size_t i = kinds.find(which);
            if (i != std::string::npos) out.buttons.push_back({POINT{x, y}, 4 * static_cast<int>(i)});
        }
    }
    return out;
}

// The tags of the demo trial's scenario, each from its '<' to its '>'.
std::vector<std::string> TrialTags()
{
    CFile script;
    EXPECT_EQ(script.Read("data/scenario/dorvenka_trial.html"), 0);
    const std::string text(static_cast<const char*>(script.GetMemory()), script.GetSize());
    std::vector<std::string> tags;
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
        tags.push_back(text.substr(at, text.find('>', at) - at + 1));
    return tags;
}

} // namespace

TEST_F(TrialDemo, EveryNumberTheTrialObjectsAskForExists)
{
    // The fixed-window set (motions up to 26) and the fixed-text set
    // (labels up to motion 8, and 21 in all for the other trial screens).
    ASSERT_NE(m_demo.sprites.GetSprite(1), nullptr);
    EXPECT_GE(m_demo.sprites.GetChara(1)->GetSpriteMax(), 28);
    ASSERT_NE(m_demo.sprites.GetSprite(2), nullptr);
    CSpriteChara* text = m_demo.sprites.GetChara(2);
    EXPECT_GE(text->GetSpriteMax(), 21);
    EXPECT_TRUE(text->m_aSpriteBase[0].GetFrame(0)->lpPlane->IsAlpha());

    CObjectNamePlate plate;
    plate.ReadNames(CObjectNamePlate::kNameList);
    EXPECT_GE(plate.GetNames().size(), 4u);

    const CCourtRecordTable& table = m_host.GetCourtRecordTable();
    ASSERT_GE(table.GetCount(), 5);
    int people = 0;
    int withoutPicture = 0;
    for (int i = 0; i < table.GetCount(); ++i) {
        const smart_ptr<SCourtRecordData> r = table.Get(i);
        SCOPED_TRACE(r->name);
        EXPECT_TRUE(r->kind == 0 || r->kind == 1);
        people += r->kind == 1;
        // The list picture: 640 wide, with transparent parts.
        CPlaneBase* list = m_data.GetPlane(i);
        ASSERT_TRUE(list != nullptr && list->IsLoaded());
        int w = 0, h = 0;
        list->GetSize(&w, &h);
        EXPECT_EQ(w, 640);
        EXPECT_TRUE(list->IsAlpha());
        EXPECT_EQ(list->GetAlphaAt(0, 0), 0);
        if (r->defineIndex == -1) {
            ++withoutPicture;
            continue;
        }
        CPlaneBase* detail = m_data.GetPlane(r->defineIndex);
        ASSERT_TRUE(detail != nullptr && detail->IsLoaded());
        detail->GetSize(&w, &h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
    }
    EXPECT_GE(people, 2);
    EXPECT_GE(withoutPicture, 1);
    EXPECT_TRUE(LogMessages().empty()) << LogMessages().front();
}

// Each part of the fixed-window set has the size the object that binds it
// draws it at: where the object puts the part's label, shadow and
// neighbours, and what must fit inside it.
TEST_F(TrialDemo, EachFixedWindowPartFitsWhereItsObjectDrawsIt)
{
    ASSERT_NE(m_demo.sprites.GetSprite(1), nullptr); // loads the set
    CSpriteChara* set = m_demo.sprites.GetChara(1);
    ASSERT_NE(set, nullptr);
    const auto size = [&](int m) {
        const RECT& r = set->m_aSpriteBase[m].GetFrame(0)->rcRect;
        return std::make_pair(static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
    };
    // A label of the fixed-text set is 18-pixel text of up to five
    // characters, drawn at the label's offset.
    constexpr int kLabelText = 5 * 18, kLabelH = 24;
    struct Part
    {
        int motion;
        int minW, minH, maxW, maxH;
        const char* why;
    };
    const Part parts[] = {
        // The record's button slides in to x 495 and its shadow lies 2
        // further; the detail button (the same motion) at x - 228 ends
        // before the first arrow at x - 112; the label at + 4, + 4.
        {4, 4 + 4 * 18, 4 + kLabelH, 116 - 2, 64, "record and detail button"},
        // Arrows at x - 112 and x - 56, shadow + 2, label at + 12, + 4.
        {6, 12 + 18, 4 + kLabelH, 56 - 2, 64, "arrow button"},
        // The tab's present button at + 184; the kind label at + 20, + 12.
        {9, 20 + 3 * 18, 12 + kLabelH, 184, 96, "tab"},
        // The present button's label at + 8, + 16 and its glow at + 8, + 8.
        {11, 8 + kLabelText, 16 + kLabelH, 640, 96, "tab's present button"},
        // The present button at x 466 with its shadow 8 further; labels at
        // + 20, + 12.
        {13, 20 + 4 * 18, 12 + kLabelH, 640 - 466 - 8, 64, "press and present buttons"},
        // Four quest buttons 158 apart with their shadows 4 further; the
        // label at + 20, + 12; a push counts 8 inside the body.
        {15, 20 + 4 * 18, 12 + kLabelH, 158 - 4, 64, "quest button"},
        // The gauge's marks stand 48 apart.
        {18, 8, 8, 48, 64, "gauge mark"},
        // A choice's text is centred in 400 x 45; choices stand 64 apart.
        {23, 400, 45, 400, 45, "choice back"},
        // The chosen mark is drawn on a choice's back at its corner.
        {27, 8, 8, 400, 45, "chosen mark"},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.why);
        const auto [w, h] = size(p.motion);
        EXPECT_GE(w, p.minW);
        EXPECT_GE(h, p.minH);
        EXPECT_LE(w, p.maxW);
        EXPECT_LE(h, p.maxH);
    }
    // The present button's glow lies inside the button, at + 8, + 8.
    EXPECT_LE(size(12).first + 8, size(11).first);
    EXPECT_LE(size(12).second + 8, size(11).second);
    // The court-record window's part is its picture's place: a push inside
    // the list picture closes the window.
    int w = 0, h = 0;
    ASSERT_NE(m_data.GetPlane(0), nullptr);
    m_data.GetPlane(0)->GetSize(&w, &h);
    EXPECT_EQ(size(8), std::make_pair(w, h));
    // The name plate holds the longest name in font 24 at + 24, + 10.
    CObjectNamePlate plate;
    plate.ReadNames(CObjectNamePlate::kNameList);
    std::size_t longest = 0;
    for (const std::string& name : plate.GetNames())
        longest = std::max(longest, name.size() / 2); // full-width characters
    EXPECT_GE(size(2).first, 24 + 24 * static_cast<int>(longest));
    EXPECT_GE(size(2).second, 10 + 24);
    EXPECT_EQ(size(3), size(2));
}

// The window layout's text, four lines long, lies on the plain window's back
// (drawn at the message origin - 16) inside its frame (at - 24, - 26), and
// the frame stands on the screen. The engine takes the text settings of the
// layout read when a part opens (the full-screen one) for the whole part, so
// the full-screen and the window layouts give the text the same settings.
TEST_F(TrialDemo, TheWindowHoldsFourLinesOfItsText)
{
    const SLayoutText full = ReadLayoutText("data/interface/layout/layout_define_full.txt");
    const SLayoutText window = ReadLayoutText("data/interface/layout/layout_define_window.txt");
    EXPECT_EQ(full.context.m_nWidth, window.context.m_nWidth);
    EXPECT_EQ(full.context.m_nFontSize, window.context.m_nFontSize);
    EXPECT_EQ(full.context.m_nLineHeight, window.context.m_nLineHeight);
    EXPECT_EQ(full.context.m_nCharSpacing, window.context.m_nCharSpacing);
    EXPECT_EQ(full.context.m_nLineSpacing, window.context.m_nLineSpacing);

    // The size of a page laid out with the window's text settings.
    const auto laidOut = [&](const std::string& page) {
        CTextDrawFastPlaneA text;
        text.GetPageContext() = window.context;
        text.GetPageContext().SetText(page.c_str());
        EXPECT_EQ(text.LayoutPage(true), 0);
        int pw = 0, ph = 0;
        text.GetPlane()->GetSize(&pw, &ph);
        return std::make_pair(pw, ph);
    };
    // Four lines, and a paragraph wrapped at the wrap width.
    const int h = laidOut("漢字<BR>漢字<BR>漢字<BR>漢字<HR>").second;
    std::string paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += "漢字";
    const int w = laidOut(paragraph + "<HR>").first;
    ASSERT_GT(h, 0);
    EXPECT_LE(w, window.context.m_nWidth);

    ASSERT_NE(m_demo.sprites.GetSprite(1), nullptr); // loads the set
    CSpriteChara* set = m_demo.sprites.GetChara(1);
    ASSERT_NE(set, nullptr);
    const auto rect = [&](int m, int dx, int dy) {
        const RECT& r = set->m_aSpriteBase[m].GetFrame(0)->rcRect;
        return RECT{window.x + dx, window.y + dy, window.x + dx + (r.right - r.left),
                    window.y + dy + (r.bottom - r.top)};
    };
    const RECT back = rect(1, -16, -16), frame = rect(0, -24, -26);
    EXPECT_GE(window.x, back.left);
    EXPECT_LE(window.x + w, back.right);
    EXPECT_LE(window.y + h, back.bottom);
    EXPECT_LE(frame.left, back.left);
    EXPECT_GE(frame.right, back.right);
    EXPECT_GE(frame.bottom, back.bottom);
    EXPECT_GE(frame.left, 0);
    EXPECT_LE(frame.right, 640);
    EXPECT_LE(frame.bottom, 480);
    // The court record's button stands at (495, 316) over the window's right
    // end while the trial runs; the text starts below it.
    const RECT button = set->m_aSpriteBase[4].GetFrame(0)->rcRect;
    EXPECT_GE(window.y, 316 + (button.bottom - button.top));
    EXPECT_LT(495, window.x + w);
}

// The speaker's face (face mark 1, the one the trial's pages set) covers
// nothing the player reads, in the window layout and in the bubble layout:
// not the court record's panel (the opaque part of each list picture in the
// record's window, which stands at y 86), not the evidence the trial shows as
// a picture layer or holds up beside the speaker, not the name plate, the
// message window, the record's buttons, the list of answers or the row of
// panels at the top.
TEST_F(TrialDemo, TheSpeakersFaceCoversNothingThePlayerReads)
{
    const auto sprite = [&](int m, int x, int y) { return PartAt(1, m, x, y); };
    const auto picture = [](CPlaneBase* plane, int x, int y) {
        int w = 0, h = 0;
        if (plane) plane->GetSize(&w, &h);
        EXPECT_GT(w, 0);
        return RECT{x, y, x + w, y + h};
    };

    // What is read wherever the face stands.
    std::vector<std::pair<std::string, RECT>> read;
    for (int i = 0; i < m_host.GetCourtRecordTable().GetCount(); ++i) {
        CPlaneBase* list = m_data.GetPlane(i);
        ASSERT_NE(list, nullptr);
        int w = 0, h = 0;
        list->GetSize(&w, &h);
        RECT opaque{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (list->GetAlphaAt(x, y) > 0) {
                    opaque.left = std::min<LONG>(opaque.left, x);
                    opaque.right = std::max<LONG>(opaque.right, x + 1);
                    opaque.top = std::min<LONG>(opaque.top, y);
                    opaque.bottom = std::max<LONG>(opaque.bottom, y + 1);
                }
        ASSERT_LT(opaque.left, opaque.right) << "list picture " << i;
        read.emplace_back("the court record's panel " + std::to_string(i),
                          RECT{opaque.left, kRecordPictures.y + opaque.top, opaque.right,
                               kRecordPictures.y + opaque.bottom});
    }
    int shown = 0;
    for (const std::string& tag : TrialTags()) {
        int i = 0, n = 0, t = 0, x = 0, y = 0;
        if (std::sscanf(tag.c_str(), "<LayerCG %d %d %d %d %d", &i, &n, &t, &x, &y) == 5) {
            read.emplace_back("picture layer " + std::to_string(n), picture(m_bg.GetPlane(n), x, y));
            ++shown;
        } else if (std::sscanf(tag.c_str(), "<ProsecutorItemShow %d", &n) == 1) {
            read.emplace_back("the prosecutor's evidence",
                              picture(m_data.GetPlane(n), kProsecutorItem.x, kProsecutorItem.y));
            ++shown;
        } else if (std::sscanf(tag.c_str(), "<LawyerItemShow %d", &n) == 1) {
            read.emplace_back("the lawyer's evidence",
                              picture(m_data.GetPlane(n), kLawyerItem.x, kLawyerItem.y));
            ++shown;
        }
    }
    EXPECT_GE(shown, 3) << "a picture layer and the evidence held up on both sides";
    read.emplace_back("the court record's button", sprite(4, kRecordButton.x, kRecordButton.y));
    read.emplace_back("the record's detail button", sprite(4, kRecordButton.x - 228, kRecordButton.y));
    read.emplace_back("the record's arrows", Union(sprite(6, kRecordButton.x - 112, kRecordButton.y),
                                                   sprite(6, kRecordButton.x - 56, kRecordButton.y)));
    for (int i = 0; i < 5; ++i)
        read.emplace_back("answer " + std::to_string(i + 1), sprite(23, 120, 100 + 64 * i));
    read.emplace_back("the top row's panels",
                      RECT{0, kPress.y, 640, sprite(13, kPress.x, kPress.y).bottom + 8});

    CPlaneLoaderBase<CFastPlane> faces;
    ASSERT_EQ(faces.LoadListFile("data/interface/face_define.txt"), 0);
    ASSERT_GT(faces.GetSize(), 0);
    for (const char* layout : {"data/interface/layout/layout_define_window.txt",
                               "data/interface/layout/layout_define_hukidasi.txt"}) {
        SCOPED_TRACE(layout);
        const SLayoutPlaces places = ReadLayoutPlaces(layout);
        ASSERT_TRUE(places.face && places.plate) << "the layout places the speaker's face and the name plate";
        std::vector<std::pair<std::string, RECT>> here = read;
        here.emplace_back("the name plate", sprite(2, places.plate->x, places.plate->y));
        // The plain window (the window layout's) is drawn round the origin.
        if (std::string(layout).find("window") != std::string::npos && places.origin)
            here.emplace_back("the message window", sprite(0, places.origin->x - 24, places.origin->y - 26));
        for (int f = 0; f < faces.GetSize(); ++f) {
            const RECT box = picture(faces.GetPlane(f), places.face->x, places.face->y);
            EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= 640 && box.bottom <= 480);
            for (const auto& [what, rect] : here)
                EXPECT_FALSE(Overlap(box, rect)) << "face " << f << " covers " << what;
        }
    }
}

// The under-testimony caption blinks while a testimony runs, and the player
// may open the court record then: the caption covers no part of the record's
// tab (its kind label, 証拠品 or 人物, above all) and none of the record's
// panels, so the label does not vanish every other blink.
TEST_F(TrialDemo, TheUnderTestimonyCaptionLeavesTheOpenRecordReadable)
{
    const RECT caption = PartAt(1, 17, kCaption.x, kCaption.y);
    const std::vector<std::pair<std::string, RECT>> record = {
        {"the tab", PartAt(1, 9, kTab.x, kTab.y)},
        {"the tab's shadow", PartAt(1, 10, kTab.x + 8, kTab.y + 8)},
        {"the tab's label 人物", PartAt(2, 7, kTab.x + 20, kTab.y + 12)},
        {"the tab's label 証拠品", PartAt(2, 8, kTab.x + 20, kTab.y + 12)},
        {"the tab's present button", PartAt(1, 11, kTab.x + 184, kTab.y + 16)},
        {"the present button's glow", PartAt(1, 12, kTab.x + 192, kTab.y + 24)},
        {"the present button's label", PartAt(2, 6, kTab.x + 192, kTab.y + 32)},
    };
    for (const auto& [what, rect] : record)
        EXPECT_FALSE(Overlap(caption, rect))
            << "the caption " << Describe(caption) << " covers " << what << " " << Describe(rect);
    for (int i = 0; i < m_host.GetCourtRecordTable().GetCount(); ++i) {
        const RECT panel = DrawnAt(m_data.GetPlane(i), kRecordPictures.x, kRecordPictures.y);
        EXPECT_FALSE(Overlap(caption, panel)) << "the caption " << Describe(caption)
                                              << " covers the record's panel " << i << " " << Describe(panel);
    }
}

// The evidence held up beside the speaker (each picture the trial holds up,
// on its side) hangs below the row of the gauge's marks and the press and
// present buttons: it hides none of the five marks, where the gauge stands
// and where it moves aside for the present button, nor the buttons.
TEST_F(TrialDemo, TheEvidenceHeldUpHidesNoMarkOfTheGaugeNorAPanel)
{
    std::vector<std::pair<std::string, RECT>> top;
    for (int i = 0; i < 5; ++i) {
        const int x = kGauge.x + kGaugeStep * i;
        top.emplace_back("gauge mark " + std::to_string(i + 1), PartAt(1, 18, x, kGauge.y));
        top.emplace_back("gauge mark " + std::to_string(i + 1) + " moved aside",
                         PartAt(1, 18, x + kGaugeAside, kGauge.y));
    }
    for (const POINT at : {kPress, kPresent})
        top.emplace_back("the panel at x " + std::to_string(at.x),
                         Union(PartAt(1, 13, at.x, at.y), PartAt(1, 14, at.x + 8, at.y + 8)));
    int held = 0;
    for (const std::string& tag : TrialTags()) {
        int n = 0;
        std::optional<POINT> at;
        if (std::sscanf(tag.c_str(), "<ProsecutorItemShow %d", &n) == 1) at = kProsecutorItem;
        if (std::sscanf(tag.c_str(), "<LawyerItemShow %d", &n) == 1) at = kLawyerItem;
        if (!at) continue;
        ++held;
        const RECT card = DrawnAt(m_data.GetPlane(n), at->x, at->y);
        for (const auto& [what, rect] : top)
            EXPECT_FALSE(Overlap(card, rect))
                << tag << ": the card " << Describe(card) << " hides " << what << " " << Describe(rect);
    }
    EXPECT_GE(held, 2) << "evidence held up on both sides";
}

// On the lobby's pages, in the window layout and in the bubble layout of its
// talk, the names of its twelve things (in the lobby picture's ink, each
// found in its cell of the inspection mask) are not hidden by what the page
// draws over the picture: the row of quest buttons, the speaker's face, the
// name plate, the window's buttons, the page-end mark, the court record's
// button and, while the player looks for the witness's spot, the prompt; the
// message window leaves a name wholly clear or hides it whole with its row
// (the inspection shows the whole lobby).
TEST_F(TrialDemo, TheLobbysNamesStandClearOfWhatItsPagesDrawOverThem)
{
    int lobby = -1, mask = -1, prompt = -1, lastBg = -1, lastFg = -1;
    for (const std::string& tag : TrialTags()) {
        int n = 0;
        if (std::sscanf(tag.c_str(), "<BGCG %d", &n) == 1) lastBg = n;
        if (std::sscanf(tag.c_str(), "<FGCG %d", &n) == 1) lastFg = n;
        if (tag == "<StartQuest>" && lobby < 0) lobby = lastBg;
        if (std::sscanf(tag.c_str(), "<AddMask %d", &n) == 1) mask = n;
        if (tag == "<ClickImage>" && prompt < 0) prompt = lastFg;
    }
    ASSERT_GE(lobby, 0) << "the lobby's picture";
    ASSERT_GE(mask, 0) << "the lobby's mask";
    ASSERT_GE(prompt, 0) << "the prompt shown while the witness's spot is looked for";
    auto* picture = dynamic_cast<CFastPlane*>(m_bg.GetPlane(lobby));
    auto* cells = dynamic_cast<CFastPlane*>(m_bg.GetPlane(mask));
    ASSERT_TRUE(picture && cells);

    // Each name: the ink's pixels of one cell of the mask, and one pixel
    // round them for the glyphs' soft edges.
    constexpr COLORREF kInk = RGB(0x20, 0x18, 0x10);
    std::vector<std::pair<COLORREF, RECT>> names;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (picture->GetPixelColor(x, y) != kInk) continue;
            const COLORREF cell = cells->GetPixelColor(x, y);
            const RECT pixel{x - 1, y - 1, x + 2, y + 2};
            auto it =
                std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == cell; });
            if (it == names.end())
                names.emplace_back(cell, pixel);
            else
                it->second = Union(it->second, pixel);
        }
    ASSERT_EQ(names.size(), 12u) << "a name in each cell of the lobby";

    CPlaneLoaderBase<CFastPlane> faces, buttons;
    ASSERT_EQ(faces.LoadListFile("data/interface/face_define.txt"), 0);
    ASSERT_EQ(buttons.LoadListFile("data/interface/button_define.txt"), 0);

    // What every page of the lobby may draw over it.
    std::vector<std::pair<std::string, RECT>> always;
    for (int i = 0; i < 4; ++i) {
        const int x = kQuest.x + kQuestStep * i;
        always.emplace_back("quest button " + std::to_string(i + 1),
                            Union(PartAt(1, 15, x, kQuest.y), PartAt(1, 16, x + 8, kQuest.y + 12)));
    }
    always.emplace_back("the court record's button",
                        Union(PartAt(1, 4, kRecordButton.x, kRecordButton.y),
                              PartAt(1, 5, kRecordButton.x + 2, kRecordButton.y + 2)));
    int promptH = 0, promptW = 0;
    ASSERT_NE(m_bg.GetPlane(prompt), nullptr);
    m_bg.GetPlane(prompt)->GetSize(&promptW, &promptH);
    always.emplace_back("the prompt", DrawnAt(m_bg.GetPlane(prompt), 0, 480 - promptH));

    // The lobby's pages are in the window layout, and its talk in the bubble
    // layout, whose bubble stands above the speaker (what the speaker says
    // covers the lobby as the message window does, and is not checked here).
    for (const char* layout : {"data/interface/layout/layout_define_window.txt",
                               "data/interface/layout/layout_define_hukidasi.txt"}) {
        SCOPED_TRACE(layout);
        const bool plainWindow = std::string(layout).find("window") != std::string::npos;
        const SLayoutPlaces places = ReadLayoutPlaces(layout);
        ASSERT_TRUE(places.face && places.plate && places.next && places.origin) << "the layout's places";
        ASSERT_GE(places.buttons.size(), 2u) << "the window's buttons";
        std::vector<std::pair<std::string, RECT>> over = always;
        for (int f = 0; f < faces.GetSize(); ++f)
            over.emplace_back("face " + std::to_string(f),
                              DrawnAt(faces.GetPlane(f), places.face->x, places.face->y));
        over.emplace_back("the name plate", Union(PartAt(1, 2, places.plate->x, places.plate->y),
                                                  PartAt(1, 3, places.plate->x + 8, places.plate->y + 10)));
        for (const auto& b : places.buttons)
            over.emplace_back("the window's button " + std::to_string(b.image),
                              DrawnAt(buttons.GetPlane(b.image), b.at.x, b.at.y));
        over.emplace_back("the page-end mark", PartAt(1, 24, places.next->x, places.next->y));
        const RECT window = PartAt(1, 0, places.origin->x - 24, places.origin->y - 26);

        for (const auto& [cell, name] : names) {
            SCOPED_TRACE("the name " + Describe(name));
            // The plain message window hides the bottom row whole, and what
            // is drawn on it with it.
            if (plainWindow && Inside(name, window)) continue;
            for (const auto& [what, rect] : over)
                EXPECT_FALSE(Overlap(name, rect)) << what << " " << Describe(rect) << " hides it";
            if (plainWindow) {
                EXPECT_FALSE(Overlap(name, window))
                    << "the message window " << Describe(window) << " hides a part of it";
            }
        }
    }
}

TEST_F(TrialDemo, SnapshotsOfTheBubblesThePlainWindowAndTheCourtRecord)
{
    // The three bubble styles, one per speaker window, locked so that all
    // three stay up.
    Background();
    const char* pages[3] = {"異議あり！<HR>", "待った！その証言、<BR>おかしくないか？<HR>", "……ふむ。<HR>"};
    std::vector<smart_ptr<CTextDrawBase>> texts;
    for (int n = 0; n < 3; ++n) {
        auto* window = MakeDemo<CObjectMessageWindow>(4);
        ASSERT_NE(window, nullptr);
        texts.push_back(Text(pages[n]));
        window->SetTextDraw(texts.back());
        window->SetScenarioDraw(&m_host);
        window->SetStyle(n);
        window->SetWindowNo(n);
        window->SetLock(true);
        window->SetState(eState_Start);
    }
    m_host.currentWindow = 1;
    m_host.messageCount = 1000;
    Frames(3);
    DrawLayers();
    Snapshot("trial_bubbles.png");
    GameObjectsReset();

    // The plain window with the name plate.
    Background();
    auto* plain = MakeDemo<CObjectMessageWindow>(4);
    ASSERT_NE(plain, nullptr);
    plain->SetScenarioDraw(&m_host);
    plain->SetStyle(3);
    plain->SetPos(40, 340);
    plain->SetVisible(true);
    plain->SetState(eState_Start);
    auto* plate = MakeDemo<CObjectNamePlate>(5);
    ASSERT_NE(plate, nullptr);
    plate->SetTextDraw(smart_ptr<CTextDrawBase>(new CTextDrawFastPlaneA));
    plate->SetTextDrawContext(smart_ptr<CTextDrawContext>(new CTextDrawContext));
    plate->SetPos(40, 300);
    plate->SetNameNo(1);
    plate->SetVisible(true);
    plate->SetState(eState_Start);
    Frames(2);
    DrawLayers();
    Snapshot("trial_plain_window.png");
    GameObjectsReset();

    // The court record opened on its items by a click on its button.
    for (int i = 0; i < m_host.GetCourtRecordTable().GetCount(); ++i)
        m_host.GetCourtRecordTable().Get(i)->held = true;
    auto* record = MakeDemo<CObjectCourtRecord>(14);
    ASSERT_NE(record, nullptr);
    record->SetScenarioDraw(&m_host);
    record->SetPos(655, 316);
    record->SetState(eState_Start);
    Frames(2);
    record->Show();
    Frames(20);
    Click(495 + 8, 316 + 8);
    Frames(25);
    ASSERT_EQ(record->GetRecordState(), 1);
    Background();
    DrawLayers();
    Snapshot("trial_court_record.png");
}
