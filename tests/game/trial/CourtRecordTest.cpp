// The court record driven frame by frame with a scripted mouse: the button's
// slide, the window sliding in from (640, 86) with its tab from above, kinds
// and paging, the detail picture, presenting in modes 1 to 3 with the bubble
// that follows, the item picture's fade, the cursors, every row of the
// operation table, and an empty table.
#include "TrialTestSupport.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CObjectCourtRecordType.h"
#include "game/trial/CObjectCourtRecordWindow.h"
#include "game/trial/CObjectMessageWindow.h"
#include "game/trial/CObjectNamePlate.h"
#include "game/trial/CObjectProsecutorItem.h"

#include <algorithm>
#include <functional>

using namespace trialtest;

namespace {

// List picture i in this colour; the two detail pictures in their own.
COLORREF ListColour(int i)
{
    return RGB(10 + 40 * i, 200, 0);
}
constexpr COLORREF kKnifeDetail = RGB(0, 0, 250);

constexpr int kTypeBubble = 11;

class CourtRecord : public TrialTest
{
  protected:
    void SetUp() override
    {
        TrialTest::SetUp();
        using objecttest::Frame;
        objecttest::FakeSpriteLoader::Set fixed(28, {Frame(32, 32)});
        fixed[4] = {Frame(120, 40)}; // record body, detail button
        fixed[5] = {Frame(120, 40)};
        fixed[6] = {Frame(48, 40)}; // arrows
        fixed[7] = {Frame(48, 40)};
        fixed[8] = {Frame(640, 220)}; // the window's picture area, above the buttons
        fixed[9] = {Frame(300, 100)}; // tab
        fixed[11] = {Frame(96, 40)};  // present button
        fixed[12] = {Frame(96, 40)};
        fixed[25] = {Frame(40, 60)}; // cursors
        fixed[26] = {Frame(40, 60)};
        objecttest::FakeSpriteLoader::Set text(9, {Frame(20, 20)});
        m_owner.loader.SetSets({{{Frame(1, 1)}}, fixed, text});
    }

    // The demo-like data: list pictures 0 to 4 (5 fails to load), the
    // knife's and Bob's detail pictures, six records.
    void WriteData(bool withDetails = true)
    {
        std::filesystem::create_directories(m_root / "data/interface");
        std::filesystem::create_directories(m_root / "data/images");
        std::vector<std::string> defines;
        for (int i = 0; i < 5; ++i) {
            const std::string name = "data/images/l" + std::to_string(i) + ".bmp";
            WritePicture(name, ListColour(i));
            defines.push_back(name + " 0");
        }
        defines.push_back("data/images/missing.bmp 0");
        WritePicture("data/images/knife_d.bmp", kKnifeDetail);
        WritePicture("data/images/bob_d.bmp", RGB(250, 0, 0));
        defines.push_back("data/images/knife_d.bmp");
        defines.push_back("data/images/bob_d.bmp 0");
        WriteLines("data/interface/data_define.txt", defines);
        if (withDetails)
            WriteLines("data/interface/data_detail.txt", {"knife item knife_d", "photo item", "Bob man bob_d",
                                                          "Ann man", "map item", "ghost item"});
        ASSERT_EQ(m_data.LoadListFile("data/interface/data_define.txt"), 0);
        m_owner.dataLoader = &m_data;
    }
    // 64 x 48 of one colour, keyed on magenta at (0, 0) as the game's
    // pictures are.
    void WritePicture(const std::string& name, COLORREF colour)
    {
        WriteBmp(name, 64, 48,
                 [colour](int px, int py) { return px == 0 && py == 0 ? RGB(255, 0, 255) : colour; });
    }
    SCourtRecordData& Entry(int i) { return *m_host.GetCourtRecordTable().Get(i); }

    // The record placed as the adventure scene places it, started (its
    // window and tab made).
    CObjectCourtRecord* Record()
    {
        auto* record = Make<CObjectCourtRecord>(14);
        EXPECT_NE(record, nullptr);
        record->SetScenarioDraw(&m_host);
        record->SetPos(655, 316);
        record->SetState(eState_Start);
        Frames(2);
        m_record = record;
        return record;
    }
    CObjectCourtRecordWindow* Window() { return m_record->GetWindow(); }
    static POINT Pos(CGameObject* o)
    {
        POINT p{0, 0};
        o->GetScreenPos(p.x, p.y);
        return p;
    }
    // Shows the record button and lets it slide in.
    void ShowButton()
    {
        m_record->Show();
        Frames(20);
    }
    // Clicks the record button (at its slid-in place, x 495).
    void ClickButton() { Click(495 + 60, 316 + 20); }
    // Frames until the window's and the tab's slides have run out.
    void Settle() { Frames(21); }
    int Count(const std::string& text)
    {
        const auto lines = LogMessages();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    // How many objects of the type, made after the object with id since,
    // have not yet been deleted.
    static int Made(int type, int since = 0)
    {
        int n = 0;
        for (int id = since + 1; id <= CGameObject::GetIDCount(); ++id)
            if (CGameObject* object = CGameObject::FindByID(id)) n += object->GetType() == type ? 1 : 0;
        return n;
    }
    std::vector<std::string> Events()
    {
        std::vector<std::string> events;
        for (const std::string& c : m_host.Take())
            if (c.rfind("OnTrialEvent", 0) == 0) events.push_back(c);
        return events;
    }
    std::vector<int> Sounds()
    {
        std::vector<int> out;
        out.swap(m_owner.sounds);
        return out;
    }

    CPlaneLoaderBase<CFastPlane> m_data;
    CObjectCourtRecord* m_record = nullptr;
};

} // namespace

TEST_F(CourtRecord, TheButtonSlidesInBy16AFrameTo495AndOutAgain)
{
    WriteData();
    CObjectCourtRecord* record = Record();
    EXPECT_FALSE(record->IsVisible());
    record->Show();
    EXPECT_TRUE(record->IsShown());
    for (int k = 1; k <= 12; ++k) {
        Frame();
        EXPECT_EQ(Pos(record).x, std::max(655 - 16 * k, 495)) << k;
    }
    Frames(8);
    record->Hide();
    for (int k = 1; k <= 20; ++k) {
        Frame();
        EXPECT_EQ(Pos(record).x, std::min(495 + 16 * k, 655)) << k;
        EXPECT_EQ(record->IsVisible(), k < 20) << k;
    }
}

TEST_F(CourtRecord, ClickingTheButtonSlidesTheWindowInFromTheRightAndTheTabFromAbove)
{
    WriteData();
    Record();
    ShowButton();
    CObjectCourtRecordWindow* window = Window();
    ASSERT_NE(window, nullptr);
    CObjectCourtRecordType* tab = window->GetTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(Pos(window).x, 640);
    EXPECT_EQ(Pos(window).y, 86);
    EXPECT_EQ(Pos(tab).y, -92);
    m_host.Take();

    std::vector<int> xs;
    std::vector<int> ys;
    m_mouse.Set(555, 336, 2);
    for (int f = 0; f < 24; ++f) {
        Frame();
        m_mouse.SetButtons(0);
        xs.push_back(Pos(window).x);
        ys.push_back(Pos(tab).y);
    }
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(m_record->GetRecordState(), 1);
    EXPECT_EQ(Events(), std::vector<std::string>{"OnTrialEvent(1,0)"});
    EXPECT_EQ(Sounds(), std::vector<int>{3});
    // 64 a frame from 640 to 0 (10 frames), 8 a frame from -92 to 4 (12).
    const auto first = [](const std::vector<int>& v, int value) {
        return std::find(v.begin(), v.end(), value) - v.begin();
    };
    EXPECT_EQ(first(xs, 0) - first(xs, 576), 9);
    EXPECT_EQ(first(ys, 4) - first(ys, -84), 11);
    for (std::size_t i = 1; i < xs.size(); ++i) {
        EXPECT_TRUE(xs[i] == xs[i - 1] || xs[i] == xs[i - 1] - 64) << i;
        EXPECT_TRUE(ys[i] == ys[i - 1] || ys[i] == ys[i - 1] + 8) << i;
    }
    EXPECT_EQ(xs.back(), 0);
    EXPECT_EQ(ys.back(), 4);
}

TEST_F(CourtRecord, KindsAndPagingGoThroughTheHeldEntriesWithASlide)
{
    WriteData();
    for (int i : {0, 1, 2})
        Entry(i).held = true;
    Record();
    ShowButton();
    ClickButton();
    Settle();
    CObjectCourtRecordWindow* window = Window();
    EXPECT_EQ(window->GetKind(), 0);
    EXPECT_EQ(window->GetIndex(), 0);
    EXPECT_EQ(m_record->GetLabelMotion(), 2);
    DrawLayers();
    EXPECT_EQ(Pixel(1, 87), ListColour(0));
    Sounds();

    // The arrows at (x - 112, y) and (x - 56, y), 48 x 40.
    const int next = 495 - 56 + 24;
    const int back = 495 - 112 + 24;
    Click(next, 336);
    EXPECT_EQ(window->GetIndex(), 1);
    EXPECT_EQ(Sounds(), std::vector<int>{3});
    EXPECT_EQ(window->GetSlideDir(), 1);
    EXPECT_EQ(window->GetPrevIndex(), 0);
    // Mid-slide the old picture leaves to the right.
    ClearBack();
    DrawLayers();
    const int offset = window->GetSlideOffset();
    EXPECT_EQ(Pixel(640 - offset + 1, 87), ListColour(0));
    Settle();
    EXPECT_EQ(window->GetSlideDir(), 0);
    Click(next, 336); // wraps past the man and the unheld map to entry 0
    EXPECT_EQ(window->GetIndex(), 0);
    Click(back, 336);
    EXPECT_EQ(window->GetIndex(), 1);
    Settle();
    Sounds();

    ClickButton(); // to the people
    EXPECT_EQ(window->GetKind(), 1);
    EXPECT_EQ(window->GetIndex(), 2);
    EXPECT_EQ(m_record->GetRecordState(), 2);
    EXPECT_EQ(m_record->GetLabelMotion(), 1);
    EXPECT_EQ(Sounds(), std::vector<int>{1});
    Click(next, 336); // a single person: nothing
    EXPECT_EQ(window->GetIndex(), 2);
    EXPECT_EQ(window->GetSlideDir(), 0);
    EXPECT_TRUE(Sounds().empty());
    ClickButton(); // back to the items
    EXPECT_EQ(window->GetKind(), 0);
    EXPECT_EQ(m_record->GetRecordState(), 1);
}

// The window keeps the kind it showed last. Opened again on the people,
// by the player's push on the button or by the scenario's present and
// selection modes, the record is open on the people: the first push on the
// button turns the window, its tab and the button's label to the items.
TEST_F(CourtRecord, OpenedAgainOnThePeopleTheFirstPushOnTheButtonTurnsToTheItems)
{
    WriteData();
    for (int i : {0, 2}) // the knife, Bob
        Entry(i).held = true;
    Record();
    ShowButton();
    struct Case
    {
        const char* how;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"the button", [this] { ClickButton(); }},
        {"op 0", [this] { m_record->Command(0, 0); }},
        {"op 8 (present)", [this] { m_record->Command(8, 0); }},
        {"selection", [this] { m_record->OnSelect(0, 3); }},
    };
    for (const Case& c : cases) {
        // Open on the items, turn to the people, close.
        ClickButton();
        Settle();
        ASSERT_EQ(m_record->GetRecordState(), 1) << c.how;
        ClickButton();
        ASSERT_EQ(Window()->GetKind(), 1) << c.how;
        Window()->Hide();
        Settle();
        ASSERT_EQ(m_record->GetRecordState(), 0) << c.how;

        c.open();
        Settle();
        CObjectCourtRecordWindow* window = Window();
        EXPECT_EQ(window->GetKind(), 1) << c.how;
        EXPECT_EQ(m_record->GetRecordState(), 2) << c.how;
        EXPECT_EQ(m_record->GetLabelMotion(), 1) << c.how; // 人物
        Sounds();
        ClickButton();
        EXPECT_EQ(window->GetKind(), 0) << c.how;
        EXPECT_EQ(window->GetIndex(), 0) << c.how;
        EXPECT_EQ(m_record->GetRecordState(), 1) << c.how;
        EXPECT_EQ(m_record->GetLabelMotion(), 2) << c.how; // 証拠品
        EXPECT_EQ(window->GetTab()->GetKind(), 0) << c.how;
        EXPECT_EQ(Sounds(), std::vector<int>{1}) << c.how;
        Window()->Hide();
        Settle();
    }
}

// A game saved with the record open on the people is loaded into a new
// scene, whose window shows the items: the record is restored open on what
// its window shows, so the first push on the button turns to the people.
TEST_F(CourtRecord, ALoadedRecordOpensOnTheKindItsWindowShows)
{
    WriteData();
    for (int i : {0, 2}) // the knife, Bob
        Entry(i).held = true;
    Record();
    ShowButton();
    // What the adventure scene restores.
    m_record->SetRecordState(2);
    m_record->RequestWindowShow(true);
    Settle();
    CObjectCourtRecordWindow* window = Window();
    ASSERT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetKind(), 0);
    EXPECT_EQ(m_record->GetRecordState(), 1);
    EXPECT_EQ(m_record->GetLabelMotion(), 2); // 証拠品
    ClickButton();
    EXPECT_EQ(window->GetKind(), 1);
    EXPECT_EQ(m_record->GetRecordState(), 2);
    EXPECT_EQ(m_record->GetLabelMotion(), 1); // 人物
    EXPECT_EQ(window->GetTab()->GetKind(), 1);
}

// The detail picture covers the screen until the next click, wherever it
// comes; that click closes the detail picture only.
TEST_F(CourtRecord, TheDetailPictureCoversTheScreenUntilTheNextClick)
{
    WriteData();
    for (int i : {0, 1})
        Entry(i).held = true;
    Record();
    ShowButton();
    ClickButton();
    Settle();
    Sounds();
    // The detail button at (x - 228, y), for the knife (define 6).
    Click(495 - 228 + 10, 326);
    ASSERT_NE(m_record->GetOverlay(), nullptr);
    EXPECT_EQ(m_record->GetLayerKey(), 4);
    EXPECT_EQ(Sounds(), std::vector<int>{1});
    DrawLayers();
    EXPECT_EQ(Pixel(1, 1), kKnifeDetail);
    // A click on the button only closes the picture.
    ClickButton();
    EXPECT_EQ(m_record->GetOverlay(), nullptr);
    EXPECT_EQ(m_record->GetLayerKey(), 2);
    EXPECT_EQ(m_record->GetRecordState(), 1);
    EXPECT_EQ(Sounds(), std::vector<int>{1});
    // So does a click where the window's picture lies under it: the window
    // stays open on the same entry.
    Click(495 - 228 + 10, 326);
    ASSERT_NE(m_record->GetOverlay(), nullptr);
    Sounds();
    Events();
    Click(32, 110);
    EXPECT_EQ(m_record->GetOverlay(), nullptr);
    EXPECT_EQ(m_record->GetRecordState(), 1);
    EXPECT_TRUE(Events().empty()) << "the window closed";
    EXPECT_EQ(Sounds(), std::vector<int>{1});
    Settle();
    EXPECT_TRUE(Window()->IsVisible());
    EXPECT_EQ(Window()->GetIndex(), 0);
    // The photo has no detail picture: no button.
    Click(495 - 56 + 24, 336);
    Settle();
    Sounds();
    Click(495 - 228 + 10, 326);
    EXPECT_EQ(m_record->GetOverlay(), nullptr);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(CourtRecord, PresentingSendsTheEventOfTheModeAndTheBubbleFollows)
{
    WriteData();
    for (int i : {0, 1, 2})
        Entry(i).held = true;
    Record();
    ShowButton();
    struct Case
    {
        int op;    // Command op opening the window (-1: OnSelect (0, 3))
        int mode;  // the window's cursor mode
        int event; // the present event
        bool bubble;
    };
    const Case cases[] = {{0, 1, 2, true}, {8, 2, 3, true}, {-1, 3, 6, false}};
    for (const Case& c : cases) {
        if (c.op >= 0)
            m_record->Command(c.op, 0);
        else
            m_record->OnSelect(0, 3);
        Settle();
        CObjectCourtRecordWindow* window = Window();
        EXPECT_EQ(window->GetCursorMode(), c.mode);
        EXPECT_EQ(window->GetTab()->GetCursorMode(), c.mode);
        Events();
        Sounds();
        // The present button: the tab at (0, 4), the button at (184, 20).
        m_mouse.Set(200, 30, 2);
        Frame();
        m_mouse.SetButtons(0);
        EXPECT_EQ(Events(), (std::vector<std::string>{"OnTrialEvent(0,0)",
                                                      "OnTrialEvent(" + std::to_string(c.event) + ",0)"}))
            << c.mode;
        EXPECT_EQ(Sounds(), std::vector<int>{1});
        // The bubble is asked for when ten of the window's steps have
        // counted its countdown from 60 to 50: the window steps after the
        // tab in the frame of the push when it comes later in the registry.
        const int bubbleFrame = window->GetSerial() < window->GetTab()->GetSerial() ? 10 : 9;
        const int since = CGameObject::GetIDCount();
        for (int f = 1; f <= 15; ++f) {
            Frame();
            const int expected = c.bubble && f >= bubbleFrame ? 1 : 0;
            EXPECT_EQ(Made(kTypeBubble, since), expected) << "mode " << c.mode << " frame " << f;
        }
        Settle();
    }
    // An index beyond the table presents -1.
    m_record->Command(0, 0);
    Settle();
    Window()->SetIndex(99);
    Events();
    Window()->Present();
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnTrialEvent(0,0)", "OnTrialEvent(2,-1)"}));
}

TEST_F(CourtRecord, ThePictureClosesTheWindowExceptInPresentMode2)
{
    WriteData();
    Entry(0).held = true;
    Record();
    ShowButton();
    m_record->Command(8, 0);
    Settle();
    Events();
    // The middle of the 64 x 48 picture shown at (0, 86).
    Click(32, 110);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(m_record->GetRecordState(), 1);

    Window()->SetCursorMode(3);
    Sounds();
    Click(32, 110);
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnTrialEvent(0,0)", "OnTrialEvent(7,0)"}));
    EXPECT_EQ(Sounds(), std::vector<int>{3});
    EXPECT_EQ(m_record->GetRecordState(), 0);
    EXPECT_EQ(m_record->GetLabelMotion(), 3);
    Frames(20);
    EXPECT_FALSE(Window()->IsVisible());
}

// A push on the picture the window shows closes it, wherever on the picture
// (strictly inside its rectangle at the window's place); a push beside the
// picture does not, even where the window's frame sprite (640 x 220 here)
// lies. A kind with no entry held shows no picture: the frame sprite's
// rectangle closes the window then.
TEST_F(CourtRecord, APushOnThePictureShownClosesTheWindow)
{
    WriteData();
    Entry(0).held = true;
    Record();
    ShowButton();
    struct Case
    {
        POINT at;
        bool closes;
        const char* where;
    };
    // The list picture is 64 x 48 at (0, 86).
    const Case cases[] = {
        {{32, 110}, true, "the middle"},
        {{1, 87}, true, "just inside the top left"},
        {{63, 133}, true, "just inside the bottom right"},
        {{64, 110}, false, "its right edge"},
        {{32, 134}, false, "its bottom edge"},
        {{320, 200}, false, "beside it, on the frame sprite"},
        {{600, 300}, false, "far beside it, on the frame sprite"},
    };
    for (const Case& c : cases) {
        ClickButton();
        Settle();
        ASSERT_EQ(m_record->GetRecordState(), 1) << c.where;
        const RECT r = Window()->GetPictureRect();
        EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 86, 64, 134}));
        Events();
        Click(c.at.x, c.at.y);
        EXPECT_EQ(m_record->GetRecordState(), c.closes ? 0 : 1) << c.where;
        EXPECT_EQ(Events(),
                  c.closes ? std::vector<std::string>{"OnTrialEvent(0,0)"} : std::vector<std::string>{})
            << c.where;
        // Closed by hand when the push left it open.
        if (!c.closes) Window()->Hide();
        Settle();
    }
    // The people: none held, no picture; the frame sprite's rectangle.
    ClickButton();
    Settle();
    ClickButton();
    Settle();
    ASSERT_EQ(m_record->GetRecordState(), 2);
    EXPECT_EQ(Window()->ShownPicture(), nullptr);
    Click(320, 200);
    EXPECT_EQ(m_record->GetRecordState(), 0);
}

// A push the record, its window or its tab acts on is taken from the rest of
// the frame (the page under them does not see it); a push on nothing of
// theirs stays. The steps run in order on one record.
TEST_F(CourtRecord, APushTheRecordActsOnGoesNoFurther)
{
    WriteData();
    for (int i : {0, 1})
        Entry(i).held = true;
    Record();
    ShowButton();
    m_record->SetCursorMode(1);
    struct Step
    {
        POINT at;
        bool taken;
        const char* what;
    };
    const Step steps[] = {
        {{600, 20}, false, "nothing there"},
        {{555, 336}, true, "the record button opens the window"},
        {{495 - 56 + 24, 336}, true, "the next arrow"},
        {{495 - 112 + 24, 336}, true, "the back arrow"},
        {{495 - 228 + 10, 326}, true, "the detail button"},
        {{600, 20}, true, "anywhere, closing the detail picture"},
        {{604 + 20, 388 + 30}, true, "the next cursor"},
        {{32, 110}, true, "the window's picture closes it"},
        {{600, 20}, false, "nothing there again"},
    };
    for (const Step& s : steps) {
        m_host.Take();
        m_mouse.Set(s.at.x, s.at.y, 2);
        Frame();
        EXPECT_EQ(m_mouse.IsLPush(), !s.taken) << s.what;
        EXPECT_EQ(m_host.Take().empty() && m_owner.sounds.empty(), !s.taken) << s.what;
        Sounds();
        m_mouse.SetButtons(0);
        Frame();
        Settle();
    }
    // The tab's present button in present mode 1.
    m_record->Command(0, 0);
    Settle();
    m_mouse.Set(200, 30, 2);
    Frame();
    EXPECT_FALSE(m_mouse.IsLPush()) << "the present button";
    m_mouse.SetButtons(0);
    Frame();
}

TEST_F(CourtRecord, TheItemPictureFadesInBy32AndLeavesUndrawn)
{
    WriteData();
    CObjectCourtRecord* record = Record();
    record->Command(2, 6);
    EXPECT_EQ(Sounds(), std::vector<int>{3});
    auto* picture = dynamic_cast<CObjectProsecutorItem*>(GameObjectFindLive(record->GetPictureId()));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetLayerKey(), 3);
    const int fadeIn[] = {32, 64, 96, 128, 160, 192, 224, 255, 255};
    for (int value : fadeIn) {
        Frame();
        EXPECT_EQ(picture->GetFade(), value);
    }
    EXPECT_EQ(Pos(picture).x, 16);
    DrawLayers();
    EXPECT_EQ(Pixel(16 + 32, 16 + 24), kKnifeDetail);

    // A second picture reuses the object, fully shown at once.
    record->Command(6, 7);
    EXPECT_EQ(record->GetPictureId(), picture->GetID());
    Frame();
    EXPECT_EQ(picture->GetFade(), 255);
    EXPECT_EQ(Pos(picture).x, 448);
    EXPECT_EQ(picture->GetPicture(), 7);

    ClearBack();
    DrawLayers();
    EXPECT_EQ(Pixel(448 + 32, 16 + 24), RGB(250, 0, 0));

    // Its fade runs out as it ran in, but the picture taken away is no
    // longer drawn: no corner of it stays behind its page.
    record->Command(7, 0);
    const int fadeOut[] = {223, 191, 159, 127, 95, 63, 31, 0};
    for (int value : fadeOut) {
        EXPECT_TRUE(picture->IsVisible());
        ClearBack();
        DrawLayers();
        EXPECT_EQ(Pixel(448 + 1, 16 + 1), RGB(0, 0, 0)) << "fading out from " << picture->GetFade();
        Frame();
        EXPECT_EQ(picture->GetFade(), value);
    }
    EXPECT_FALSE(picture->IsVisible());
    record->Command(2, 5); // fades in again; its picture failed to load
    EXPECT_TRUE(picture->IsVisible());
    Frame();
    EXPECT_EQ(picture->GetFade(), 32);
    ClearBack();
    DrawLayers();
    EXPECT_EQ(Pixel(48, 40), RGB(0, 0, 0));
    // A number outside the data list draws nothing and is not asked of the
    // loader (which would log it).
    record->Command(2, 99);
    Frames(8);
    DrawLayers();
    EXPECT_EQ(Pixel(48, 40), RGB(0, 0, 0));
    EXPECT_TRUE(LogMessages().empty()) << LogMessages().front();
}

TEST_F(CourtRecord, TheCursorsTurnThePageOrJumpBack)
{
    WriteData();
    CObjectCourtRecord* record = Record();
    // The back cursor at (-4, 388), the next cursor at (604, 388), 40 x 60.
    struct Case
    {
        int mode;
        std::string label;
        bool input;
        int x;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> jump = {"JumpLabel(BACK)", "SetPageInputOn(0)", "SetInputResumeFrames(5)"};
    const Case cases[] = {
        {2, "BACK", true, 10, jump},      {3, "BACK", true, 10, jump},
        {1, "BACK", true, 10, {}},        {2, "", true, 10, {}},
        {2, "BACK", false, 10, {}},       {1, "", true, 620, {"NextPage"}},
        {3, "", true, 620, {"NextPage"}}, {2, "", true, 620, {}},
        {0, "BACK", true, 10, {}},
    };
    for (const Case& c : cases) {
        record->SetCursorMode(c.mode);
        record->SetBackLabel(c.label);
        m_host.pageInputOn = c.input;
        m_host.Take();
        Click(c.x, 400);
        EXPECT_EQ(m_host.Take(), c.calls) << c.mode << " '" << c.label << "' " << c.x;
    }
}

TEST_F(CourtRecord, EveryRowOfTheOperationTable)
{
    WriteData();
    CObjectCourtRecord* record = Record();
    CObjectCourtRecordWindow* window = Window();

    record->Command(0, 0);
    EXPECT_EQ(window->GetCursorMode(), 1);
    EXPECT_EQ(record->GetRecordState(), 1);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(Events(), std::vector<std::string>{"OnTrialEvent(1,0)"});
    record->Command(8, 0);
    EXPECT_EQ(window->GetCursorMode(), 2);

    // 1: held and shown at once, browsing, the label by its kind.
    record->Command(1, 3);
    EXPECT_TRUE(Entry(3).held);
    EXPECT_EQ(record->GetRecordState(), 2);
    EXPECT_EQ(window->GetIndex(), 3);
    EXPECT_EQ(window->GetKind(), 1);
    EXPECT_EQ(window->GetCursorMode(), 0);
    EXPECT_EQ(record->GetLabelMotion(), 1);
    // 4 and 5: held quietly; entries outside the table change nothing.
    record->Command(4, 4);
    EXPECT_TRUE(Entry(4).held);
    record->Command(5, 4);
    EXPECT_FALSE(Entry(4).held);
    for (int op : {1, 4, 5})
        for (int arg : {-1, 6})
            record->Command(op, arg);
    EXPECT_EQ(window->GetIndex(), 3);
    // 2 and 6: the item picture; 3 and 7: its fade-out.
    Sounds();
    record->Command(2, 0);
    EXPECT_NE(record->GetPictureId(), -1);
    EXPECT_EQ(Sounds(), std::vector<int>{3});
    record->Command(3, 0);
    auto* picture = dynamic_cast<CObjectProsecutorItem*>(GameObjectFindLive(record->GetPictureId()));
    Frame();
    EXPECT_EQ(picture->GetFade(), 0);
    // 100, 101 and 200 make the banners and the mark; 101 keeps the mark.
    struct Banner
    {
        int op;
        int type;
    };
    for (const Banner b : {Banner{100, 8}, Banner{101, 9}, Banner{200, 10}}) {
        const int before = Made(b.type);
        record->Command(b.op, 0);
        EXPECT_EQ(Made(b.type), before + 1) << b.op;
    }
    ASSERT_NE(record->GetMarkId(), -1);
    CGameObject* mark = CGameObject::FindByID(record->GetMarkId());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetType(), 9);
    EXPECT_TRUE(mark->IsVisible());
    // 102 hides the mark and keeps it; 101 shows the same mark again.
    record->Command(102, 0);
    EXPECT_FALSE(mark->IsVisible());
    EXPECT_EQ(GameObjectFindLive(record->GetMarkId()), mark);
    const int marks = Made(9);
    record->Command(101, 0);
    EXPECT_TRUE(mark->IsVisible());
    EXPECT_EQ(Made(9), marks);
    record->Command(102, 0);
    // 9 is no operation: nothing is made, shown, played or told.
    m_host.Take();
    Sounds();
    const int state = record->GetRecordState();
    const int index = window->GetIndex();
    std::vector<int> made;
    for (int type = 0; type <= 20; ++type)
        made.push_back(Made(type));
    record->Command(9, 0);
    for (int type = 0; type <= 20; ++type)
        EXPECT_EQ(Made(type), made[static_cast<std::size_t>(type)]) << type;
    EXPECT_TRUE(m_host.Take().empty());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(record->GetRecordState(), state);
    EXPECT_EQ(window->GetIndex(), index);
    EXPECT_FALSE(mark->IsVisible());
    // Wait and Objection: a bubble each, events 4 and 5.
    m_host.Take();
    const int bubbles = Made(kTypeBubble);
    record->Wait(1, 0);
    record->Objection(2, 0);
    EXPECT_EQ(Made(kTypeBubble), bubbles + 2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnTrialEvent(4,0)", "OnTrialEvent(5,0)"}));
    // OnSelect: 100 sets DATA bytes 0 to 255 only; 0 opens in mode 3.
    for (int n : {-1, 0, 255, 256})
        record->OnSelect(100, n);
    EXPECT_EQ(m_owner.dataWrites, (std::vector<std::pair<int, int>>{{0, 1}, {255, 1}}));
    record->OnSelect(0, 3);
    EXPECT_EQ(window->GetCursorMode(), 3);
    EXPECT_EQ(record->GetRecordState(), 2); // open on the person op 1 showed
    // The requests of the scenario draw, taken by the next move step.
    record->RequestWindowCursorMode(2);
    EXPECT_EQ(record->GetWindowCursorMode(), 3);
    Frame();
    EXPECT_EQ(record->GetWindowCursorMode(), 2);
    EXPECT_TRUE(record->IsWindowVisible());
}

TEST_F(CourtRecord, AnEmptyTableOpensAnEmptyRecord)
{
    WriteData(false); // no detail file: no records
    ASSERT_EQ(m_host.GetCourtRecordTable().GetCount(), 0);
    Record();
    ShowButton();
    ClickButton();
    Settle();
    CObjectCourtRecordWindow* window = Window();
    window->ShowNext();
    window->ShowPrev();
    window->SetKind(1);
    ClickButton();
    DrawLayers();
    window->SetCursorMode(1);
    Events();
    window->Present();
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnTrialEvent(0,0)", "OnTrialEvent(2,-1)"}));
}

TEST_F(CourtRecord, TheFactoryMakesTheTrialClassesAtTheirTypes)
{
    struct Case
    {
        int type;
        bool (*isClass)(CGameObject*);
    };
    const Case cases[] = {
        {4, [](CGameObject* o) { return dynamic_cast<IMesWindow*>(o) != nullptr; }},
        {5, [](CGameObject* o) { return dynamic_cast<INamePlate*>(o) != nullptr; }},
        {12, [](CGameObject* o) { return dynamic_cast<CObjectCourtRecordType*>(o) != nullptr; }},
        {13, [](CGameObject* o) { return dynamic_cast<CObjectCourtRecordWindow*>(o) != nullptr; }},
        {14, [](CGameObject* o) { return dynamic_cast<ICourtRecord*>(o) != nullptr; }},
        {18, [](CGameObject* o) { return dynamic_cast<CObjectProsecutorItem*>(o) != nullptr; }},
    };
    for (const Case& c : cases) {
        CGameObject* object = m_owner.CreateObject(c.type);
        ASSERT_NE(object, nullptr) << c.type;
        EXPECT_TRUE(c.isClass(object)) << c.type;
        EXPECT_EQ(object->GetType(), c.type);
        EXPECT_EQ(object->GetState(), eState_Created);
    }
    EXPECT_TRUE(LogMessages().empty());
}

TEST_F(CourtRecord, MissingSpriteSetsAreLoggedAndNothingIsDrawn)
{
    m_owner.loader.SetSets({{{objecttest::Frame(1, 1)}}});
    WriteData();
    Entry(0).held = true;
    CObjectCourtRecord* record = Record();
    record->Show();
    record->Command(0, 0);
    Frames(25);
    DrawLayers();
    const std::vector<std::string> lines = LogMessages();
    for (const char* text : {"CObjectCourtRecord::OnInitでSPRITE_FIXWINDOWのロードに失敗",
                             "CObjectCourtRecord::OnInitでSPRITE_FIXTEXTのロードに失敗",
                             "CObjectCourtRecordWindow::OnInitでSPRITE_FIXWINDOWのロードに失敗",
                             "CObjectCourtRecordType::OnInitでSPRITE_FIXWINDOWのロードに失敗",
                             "CObjectCourtRecordType::OnInitでSPRITE_FIXTEXTのロードに失敗"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << text;
    // The list picture still shows; the buttons are not there to click.
    EXPECT_EQ(Pixel(1, 87), ListColour(0));
}
