// The name plate in the real game on the demo trial: on every frame in which
// a message window shows, the plate names the speaker whose face the frame
// shows, from the first frame of a page on: in the window layout after a
// shout, on the page of speech bubbles, and while pages are skipped one a
// frame.
//
// What the plate shows is read from the picture. The harness's font draws
// every character as a box of its advance (24 pixels at the plate's size 24,
// shrunk by one pixel on each side), light on the plate's dark body, so the
// boxes in the row through the middle of the plate's text tell the number of
// characters of the name drawn; the demo's name list tells how many the
// speaker's name has.
#include "DemoSceneRun.h"

#include "draw/CFastPlane.h"
#include "game/object/CGameObject.h"
#include "game/object/GameObjects.h"
#include "game/scene/CSceneAdventure.h"
#include "game/trial/CObjectMessageWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using scenerun::DemoSceneRun;

constexpr int kAdventure = 5;
// The name's text on the plate starts at (x + 24, y + 10); its glyph boxes
// are 24 pixels high, the middle row 12 below their top; 8 boxes at most.
constexpr int kTextX = 24, kTextMiddleY = 10 + 12, kTextWidth = 8 * 24;

// The characters of each name of the demo's name list (Shift-JIS: a lead
// byte and its trail byte are one character).
std::vector<int> NameLengths()
{
    std::ifstream in(BuildPath("demo-out") + "/data/interface/name_list.txt", std::ios::binary);
    std::vector<int> lengths;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int n = 0;
        for (std::size_t i = 0; i < line.size(); ++i, ++n) {
            const auto c = static_cast<unsigned char>(line[i]);
            if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ++i;
        }
        lengths.push_back(n);
    }
    return lengths;
}

// The light boxes in the row through the middle of a plate's text at (x, y).
int NameBoxes(CFastPlane& screen, int x, int y)
{
    int boxes = 0, run = 0;
    for (int px = x + kTextX; px <= x + kTextX + kTextWidth && px < 640; ++px) {
        const COLORREF c = screen.GetPixelColor(px, y + kTextMiddleY);
        const bool light = GetRValue(c) >= 200 && GetGValue(c) >= 200 && GetBValue(c) >= 200;
        run = light ? run + 1 : 0;
        // A box is 22 pixels wide: counted once, when its run gets long.
        if (run == 16) ++boxes;
    }
    return boxes;
}

bool AnyMessageWindowShown()
{
    for (int id = 1; id <= CGameObject::GetIDCount(); ++id)
        if (auto* window = dynamic_cast<CObjectMessageWindow*>(GameObjectFindLive(id));
            window && window->IsVisible())
            return true;
    return false;
}

// What the next frame draws, as the page stands after a frame: the speaker,
// the plate's place, and whether a message window shows.
struct SPage
{
    int speaker = -1;
    int x = 0, y = 0;
    bool window = false;
};

struct SCase
{
    const char* name;
    // What the test does after a frame (jumps, skip mode) and the clicks of
    // the player.
    std::function<void(CMyScenarioDraw&, int)> act;
    std::string clicks;
    int frames;
};

// Clicks on the page every 4 frames, from frame `from` to `to`.
std::string PageClicks(int from, int to)
{
    std::string script = std::to_string(from) + " mouse 300 200\n";
    for (int f = from; f < to; f += 4)
        script += std::to_string(f) + " left down\n" + std::to_string(f + 1) + " left up\n";
    return script;
}

TEST(NamePlateRun, ThePlateNamesThePagesSpeakerFromThePagesFirstFrame)
{
    const std::vector<int> lengths = NameLengths();
    ASSERT_GE(lengths.size(), 4u) << "the demo's name list";
    const SCase cases[] = {
        // The court's first pages: the judge, the prosecutor, the lawyer's
        // "待った！" with the window closed, the lawyer's page.
        {"window after a shout",
         [](CMyScenarioDraw& draw, int f) {
             if (f == 2) draw.JumpLabel("court");
         },
         PageClicks(10, 100), 100},
        // From the judge's page to the witness's page of speech bubbles.
        {"speech bubbles",
         [](CMyScenarioDraw& draw, int f) {
             if (f == 2) draw.JumpLabel("court");
             if (f == 12) draw.JumpLabel("SPEAKING_ロビー_止まった時計");
         },
         "", 30},
        // Skipping from the judge's page: a page a frame up to the shout.
        {"skipping",
         [](CMyScenarioDraw& draw, int f) {
             if (f == 2) draw.JumpLabel("court");
             if (f == 8) draw.SetSkipMode(true);
         },
         "", 30},
    };
    for (const SCase& c : cases) {
        DemoSceneRun demo("name-plate", kAdventure, false);
        demo.harness.makeApp = [] { return std::make_unique<CAppMain>(); };
        SPage page;
        int checked = 0;
        // Frames that show a speaker, or a window, that the frame before
        // did not.
        int firstFrames = 0;
        demo.harness.afterFrame = [&](CAppMain& app, int frame) {
            auto* scene = DemoSceneRun::SceneOf<CSceneAdventure>(app);
            ASSERT_NE(scene, nullptr) << c.name << " frame " << frame;
            CMyScenarioDraw& draw = scene->GetDraw();
            if (page.window) {
                const int expected = page.speaker >= 0 && page.speaker < static_cast<int>(lengths.size())
                                         ? lengths[static_cast<std::size_t>(page.speaker)]
                                         : 0;
                EXPECT_EQ(NameBoxes(*app.GetScreen()->GetSecondary(), page.x, page.y), expected)
                    << c.name << ": frame " << frame << " shows speaker " << page.speaker;
                ++checked;
            }
            c.act(draw, frame);
            SPage next;
            next.speaker = draw.GetNamePlate();
            draw.GetNamePlatePos(&next.x, &next.y);
            next.window = AnyMessageWindowShown();
            if (next.window && (!page.window || next.speaker != page.speaker)) ++firstFrames;
            page = next;
        };
        demo.Run(c.clicks, c.frames);
        EXPECT_GE(firstFrames, 2) << c.name;
        EXPECT_GE(checked, 5) << c.name;
    }
}

} // namespace
