// Plays the demo scenario (build/<preset>/demo-out, made by demo/make-demo)
// from Open to its end as the game runs it: the kit's text object, plane
// loaders reading the demo's pictures and archives, the sound loaders in
// manual output mode (rendered every frame), on a 32-bit back plane, with a
// scripted mouse that clicks through the pages, hides and shows the window,
// pages back with the Back button and chooses the first selection.
//
// An engine and a text object that watch (and never change) what happens
// count that every page command word and every tag of the markup ran, and
// key frames are written as PNGs into the test's scratch folder.
#include "../draw/DrawTestSupport.h"
#include "../platform/font/PngWriter.h"
#include "ScenarioTestSupport.h"
#include "support/ScriptedInput.h"

#include "draw/CFastPlane.h"
#include "file/CFile.h"
#include "file/CPlaneLoaderBase.h"
#include "file/FilePath.h"
#include "input/CVirtualKey.h"
#include "platform/files/FileSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/font/FontBackend.h"
#include "platform/audio/SoundDevice.h"
#include "sprite/CSpriteLoader.h"
#include "text/CTextDrawFastPlane.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

constexpr int kRightButton = 1;
constexpr int kLeftButton = 2;

// The style a glyph was drawn with.
struct SGlyph
{
    int nChar = 0;
    bool bBold = false, bItalic = false, bUnderline = false, bStrike = false;
    int nFace = 0, nSize = 0, nColor = 0, nAlign = 0, nVAlign = 0;
    bool bBackLog = false;
};

// The kit's text object, noting each glyph it draws.
class WatchingText : public CTextDrawFastPlane
{
  public:
    void DrawChar(CTextDrawContext& c, int character, RECT& rect) override
    {
        glyphs.push_back({character, c.m_bBold, c.m_bItalic, c.m_bUnderline, c.m_bStrike, c.m_nFace,
                          c.m_nFontSize, c.m_nColor, c.m_nAlign, c.m_nVAlign, IsBackLogMode()});
        CTextDrawFastPlane::DrawChar(c, character, rect);
    }
    int DrawGaiji(SSpriteFrame* frame, int x, int y) override
    {
        ++gaiji;
        return CTextDrawFastPlane::DrawGaiji(frame, x, y);
    }
    std::vector<SGlyph> glyphs;
    int gaiji = 0;
};

// What one processed page read: its markup (from the page start to where
// reading stopped) and its command lines.
struct SPage
{
    std::string strText;
    std::vector<std::string> aCommand;
    std::vector<int> aSelect;
};

// The engine, noting each page it processes (outside the back-log view) and
// each sound it is asked for.
class WatchingEngine : public CScenarioDraw
{
  public:
    using CScenarioDraw::m_bSelect;
    using CScenarioDraw::m_bShow;
    using CScenarioDraw::m_bWaiting;

    int ProcessPage() override
    {
        CTextDrawBase* text = GetTextDraw().get();
        const bool viewing = GetBackLog()->IsViewMode();
        const char* from = text ? text->GetPageContext().m_lpszCurrent : nullptr;
        const int r = CScenarioDraw::ProcessPage();
        if (!viewing && text && from) {
            SPage page;
            const char* to = text->GetContext().m_lpszCurrent;
            if (to && to >= from) page.strText.assign(from, to);
            for (int i = 0; i < static_cast<int>(text->GetCommandList().size()); ++i)
                page.aCommand.push_back(text->GetCommand(i));
            page.aSelect = text->GetSelectTable();
            pages.push_back(page);
        }
        return r;
    }
    void PlayBGM(int n, bool loop) override
    {
        sounds.insert("PlayBGM");
        CScenarioDraw::PlayBGM(n, loop);
    }
    void StopBGM() override
    {
        sounds.insert("StopBGM");
        CScenarioDraw::StopBGM();
    }
    void PlayVoice(int n) override
    {
        sounds.insert("PlayVoice");
        CScenarioDraw::PlayVoice(n);
    }
    void PlaySE(int n, int mode, int interval) override
    {
        sounds.insert("PlaySE");
        CScenarioDraw::PlaySE(n, mode, interval);
    }
    void StopSE(int n) override
    {
        sounds.insert("StopSE");
        CScenarioDraw::StopSE(n);
    }

    std::vector<SPage> pages;
    std::set<std::string> sounds;
};

std::string DemoOut()
{
    return BuildPath("demo-out");
}

// The text's characters as Shift-JIS bytes.
std::string Characters(const std::vector<SGlyph>& glyphs)
{
    std::string out;
    for (const SGlyph& g : glyphs) {
        if (g.nChar < 0) continue;
        out += static_cast<char>(g.nChar & 0xFF);
        if (g.nChar > 0xFF) out += static_cast<char>(g.nChar >> 8);
    }
    return out;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The word a command line begins with (up to a blank).
std::string CommandWord(const std::string& line)
{
    std::size_t b = 0;
    while (b < line.size() && std::isspace(static_cast<unsigned char>(line[b])))
        ++b;
    std::size_t e = b;
    while (e < line.size() && !std::isspace(static_cast<unsigned char>(line[e])))
        ++e;
    return line.substr(b, e - b);
}

// Whether some glyph with the property is followed (later in reading order)
// by one without it: the property was switched on and off again.
template <typename Has> bool OnThenOff(const std::vector<SGlyph>& glyphs, Has has)
{
    bool seen = false;
    for (const SGlyph& g : glyphs) {
        if (has(g))
            seen = true;
        else if (seen)
            return true;
    }
    return false;
}

class DemoPlay : public drawtest::ScreenTest
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::is_directory(DemoOut() + "/data")) << DemoOut() << " was not made";
        ScreenTest::SetUp();
        platform::SetFontBackend(nullptr); // the system's fonts, as the game draws
        SetDisplay(7, 640, 480);
        m_strSavedDir = GetCurrentDir();
        SetCurrentDir(platform::SystemToKitPath(DemoOut()));
        m_savedMode = platform::GetOutputMode();
        platform::SetOutputMode(platform::OutputMode::Manual);
        m_lpLog = std::make_unique<LogCapture>("demo-play");
    }
    void TearDown() override
    {
        m_lpLog.reset();
        platform::SetOutputMode(m_savedMode);
        SetCurrentDir(m_strSavedDir);
        ScreenTest::TearDown();
    }

    // The back plane as a PNG in the scratch folder.
    void Snapshot(CFastPlane& plane, const std::string& name)
    {
        const std::vector<BYTE> bytes = drawtest::PlaneBytes(plane);
        ASSERT_EQ(plane.Lock(), 0);
        const int pitch = plane.GetSurfaceInfo()->lPitch;
        plane.Unlock();
        std::vector<std::uint8_t> rgb(640 * 480 * 3);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(static_cast<std::size_t>(y) * 640 + x) * 3 + c] =
                        bytes[static_cast<std::size_t>(y) * pitch + x * 4 + 2 - c];
        const std::string path = ScratchPath("demo-" + name + ".png");
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(png::Write(path, 640, 480, rgb)) << path;
        written.push_back(path);
    }

    std::vector<std::string> written;
    std::unique_ptr<LogCapture> m_lpLog;

  private:
    std::string m_strSavedDir;
    platform::OutputMode m_savedMode = platform::OutputMode::Device;
};

} // namespace

TEST_F(DemoPlay, PlaysTheDemoScenarioToItsEnd)
{
    std::unique_ptr<CFastPlane> back = MakePlane(7, 640, 480);
    ASSERT_TRUE(back);

    CSpriteLoader sprites;
    ASSERT_EQ(sprites.LoadListFile("data/interface/demo_sprite_define.txt"), 0);
    ASSERT_NE(sprites.GetSprite(0), nullptr) << "the gaiji set reads";

    smart_ptr<std::vector<std::string>> strings;
    strings.Add(new std::vector<std::string>);
    {
        CFile file;
        ASSERT_EQ(file.Read("data/scenario/demo_strings.txt"), 0);
        std::string line;
        while (file.ReadLineString(line) == 0)
            strings->push_back(line);
    }
    ASSERT_FALSE(strings->empty());

    auto* text = new WatchingText;
    text->SetReplaceString(strings);
    text->SetGaiji(smart_ptr<CSpriteChara>(sprites.GetChara(0), false));

    auto* mouse = new ScriptedMouse;
    mouse->SetGuard(0);
    ScriptedKeyboard keyboard;
    auto* keys = new CVirtualKey;
    keys->AddDevice(&keyboard);
    keys->AddKey(5, &keyboard, 28);
    keys->AddKey(6, &keyboard, 14);
    auto* se = new CSELoader;

    {
        WatchingEngine engine;
        engine.SetTextDraw(smart_ptr<CTextDrawBase>(text));
        engine.SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(new CPlaneLoaderBase<CFastPlane>));
        engine.SetSCLoader(smart_ptr<CPlaneLoaderBasePre>(new CPlaneLoaderBase<CFastPlane>));
        engine.SetFaceLoader(smart_ptr<CPlaneLoaderBasePre>(new CPlaneLoaderBase<CFastPlane>));
        engine.SetNameLoader(smart_ptr<CPlaneLoaderBasePre>(new CPlaneLoaderBase<CFastPlane>));
        engine.SetButtonLoader(smart_ptr<CPlaneLoaderBasePre>(new CPlaneLoaderBase<CFastPlane>));
        engine.SetBGMLoader(smart_ptr<CBGMLoader>(new CBGMLoader));
        engine.SetVoiceLoader(smart_ptr<CBGMLoader>(new CBGMLoader));
        engine.SetSELoader(smart_ptr<CSELoader>(se));
        engine.SetMouse(smart_ptr<CMouseEx>(mouse));
        engine.SetKey(smart_ptr<CVirtualKey>(keys));
        engine.SetMessageSpeed(2);

        ASSERT_EQ(engine.SetConfigFile("data/interface/layout/layout_define_demo.txt"), 0);
        EXPECT_EQ(engine.GetButtonLoader()->GetSize(), 16);
        ASSERT_EQ(engine.Open("data/scenario/demo.html"), 0);

        // The script: a click whenever the engine waits (and every ninth
        // frame, which reveals a page at once); on the fourth page with text a
        // right click hides the window and the next click shows it; on the
        // sixth the Back button shows the page before; the selection is
        // chosen at its first region.
        constexpr int kHomeX = 300, kHomeY = 200;
        constexpr int kBackX = 606, kBackY = 392; // inside the Back button
        mouse->MoveTo(kHomeX, kHomeY);
        std::vector<short> sound(735 * 2);
        bool pressed = false;
        int backStep = 0; // the Back button: 1 over it, 2 pushed, 3 released, 4 done
        bool snappedVerdict = false;
        bool hid = false, snappedPage = false, snappedSelect = false;
        int result = 0;
        int frames = 0;
        for (; frames < 20000 && result == 0; ++frames) {
            int buttons = 0;
            const bool waiting = engine.m_bWaiting;
            const int glyphCount = text->GetGlyphCount();
            if (engine.m_bSelect && engine.GetMessageCount() >= glyphCount && !pressed) {
                // Aim at region 0: the union of its glyphs at the message origin.
                const std::vector<int>& table = text->GetSelectTable();
                const std::vector<RECT>& g = text->GetGlyphList();
                ASSERT_GE(table.size(), 2u);
                RECT rc = g.at(static_cast<std::size_t>(table[0]));
                for (int i = table[0]; i < table[1]; ++i) {
                    const RECT& r = g.at(static_cast<std::size_t>(i));
                    rc.left = std::min(rc.left, r.left), rc.top = std::min(rc.top, r.top);
                    rc.right = std::max(rc.right, r.right), rc.bottom = std::max(rc.bottom, r.bottom);
                }
                int mx = 0, my = 0;
                engine.GetMessagePos(&mx, &my);
                const int x = mx + (rc.left + rc.right) / 2, y = my + (rc.top + rc.bottom) / 2;
                if (!snappedSelect) {
                    mouse->MoveTo(x, y);
                    snappedSelect = true; // the hover shows from the next frame on
                } else {
                    Snapshot(*back, "selection");
                    buttons = kLeftButton;
                }
            } else if (!pressed && waiting && !engine.m_bShow) {
                buttons = kLeftButton; // shows the hidden window
            } else if (!pressed && waiting && !hid && engine.pages.size() >= 6) {
                Snapshot(*back, "page");
                buttons = kRightButton;
                hid = true;
            } else if (!pressed && waiting && backStep == 0 && engine.pages.size() >= 8) {
                mouse->MoveTo(kBackX, kBackY); // over the button first,
                backStep = 1;
            } else if (backStep == 1) {
                buttons = kLeftButton; // then a push,
                backStep = 2;
            } else if (backStep == 2) {
                backStep = 3; // and the click comes with the release.
            } else if (!pressed && (waiting || frames % 9 == 0)) {
                buttons = kLeftButton;
            }

            mouse->SetButtons(buttons);
            mouse->Update();
            keys->Input();
            engine.OnDraw(back.get());
            engine.OnMove(back.get());
            result = engine.OnInput();
            se->Step();
            platform::SharedMixer().Render(sound.data(), sound.size() / 2);
            pressed = buttons != 0;

            if (hid && !engine.m_bShow && buttons == kRightButton) Snapshot(*back, "hidden");
            if (backStep == 3) {
                backStep = 4;
                EXPECT_TRUE(engine.GetBackLog()->IsViewMode()) << "the Back button shows the page before";
                mouse->MoveTo(kHomeX, kHomeY);
            } else if (engine.GetBackLog()->IsViewMode() && !snappedPage) {
                Snapshot(*back, "backlog");
                snappedPage = true;
            }
            if (engine.GetBG() == 0 && engine.GetBGM() == 2 && !snappedVerdict &&
                engine.GetMessageCount() >= text->GetGlyphCount() && text->GetGlyphCount() > 0) {
                snappedVerdict = true;
                Snapshot(*back, "verdict");
            }
        }
        EXPECT_NE(result, 0) << "the scenario did not end in " << frames << " frames";
        Snapshot(*back, "end");
        EXPECT_TRUE(hid);
        EXPECT_EQ(backStep, 4);
        EXPECT_TRUE(snappedVerdict);
        EXPECT_TRUE(snappedPage) << "the back log was not shown";
        EXPECT_TRUE(snappedSelect);

        // ---- the selection and its branch
        int chosen = -1;
        ASSERT_TRUE(text->GetNamedInt("result", &chosen));
        EXPECT_EQ(chosen, 0);
        const std::string drawn = Characters(text->glyphs);
        EXPECT_NE(drawn.find("異議あり！"), std::string::npos) << "the chosen branch";
        EXPECT_EQ(drawn.find("待った！"), std::string::npos) << "the other branches";
        EXPECT_EQ(drawn.find("弁護人、何か意見は"), std::string::npos);
        EXPECT_NE(drawn.find("無　罪"), std::string::npos) << "the verdict after the branches";
        EXPECT_NE(drawn.find("閉廷"), std::string::npos);

        // ---- every command word ran
        std::map<std::string, int> words;
        for (const SPage& p : engine.pages)
            for (const std::string& c : p.aCommand)
                ++words[Upper(CommandWord(c))];
        for (const char* word :
             {"BGCG",      "FGCG",     "LAYERCG",    "STANDCHARAIN",    "STANDCHARAOUT", "NAMEPLATE",
              "FACEMARK",  "SEPLAY",   "SESTOP",     "BGMPLAY",         "BGMSTOP",       "VOICEPLAY",
              "/AUTOPLAY", "AUTOPLAY", "/DEMOPLAY",  "DEMOPLAY",        "EFFECTON",      "EFFECTCHANGE",
              "EFFECTOFF", "EFFECTBG", "GAMEOPTION", "SETREADPOSITION", "/TYPEWRITER",   "TYPEWRITER"})
            EXPECT_GT(words[word], 0) << word;
        EXPECT_GT(words["JUMPLABEL"], 0) << "labels";
        for (const char* call : {"PlayBGM", "StopBGM", "PlayVoice", "PlaySE", "StopSE"})
            EXPECT_EQ(engine.sounds.count(call), 1u) << call;

        // ---- every tag of the markup was read on a processed page
        std::string markup;
        for (const SPage& p : engine.pages)
            markup += p.strText;
        const std::string upper = Upper(markup);
        for (const char* tag : {"<BR>",      "</P>",
                                "<HR>",      "&LT;",
                                "&GT;",      "&AMP;",
                                "<!--",      "<HEAD>",
                                "<HTML>",    "</HTML>",
                                "<BODY>",    "</BODY>",
                                "<B>",       "</B>",
                                "<FONT",     "</FONT>",
                                "<U>",       "</U>",
                                "<S>",       "</S>",
                                "<I>",       "</I>",
                                "<P>",       "<P ",
                                "<VDATA=\"", "<INDENTFORBRACKET",
                                "<GAIJI ",   "<REPLACESTRING ",
                                "<BOTTOM>",  "<MIDDLE>",
                                "<TOP>",     "<SELECT ",
                                "</SELECT ", "<IF ",
                                "<ELSE>",    "<ENDIF>"})
            EXPECT_NE(upper.find(tag), std::string::npos) << tag;

        // ... and did what it does.
        const std::vector<SGlyph>& g = text->glyphs;
        EXPECT_TRUE(OnThenOff(g, [](const SGlyph& x) { return x.bBold; })) << "<B> </B>";
        EXPECT_TRUE(OnThenOff(g, [](const SGlyph& x) { return x.bItalic; })) << "<I> </I>";
        EXPECT_TRUE(OnThenOff(g, [](const SGlyph& x) { return x.bUnderline; })) << "<U> </U>";
        EXPECT_TRUE(OnThenOff(g, [](const SGlyph& x) { return x.bStrike; })) << "<S> </S>";
        EXPECT_TRUE(OnThenOff(g, [](const SGlyph& x) { return x.nFace != 0; })) << "<FONT face> </FONT>";
        EXPECT_TRUE(OnThenOff(g, [](const SGlyph& x) { return x.nSize != 24; })) << "<FONT size> </FONT>";
        EXPECT_TRUE(OnThenOff(g, [](const SGlyph& x) { return x.nColor != 0xFFFFFF && !x.bBackLog; }))
            << "<FONT color> </FONT>";
        EXPECT_TRUE(OnThenOff(g, [](const SGlyph& x) { return x.nAlign == 1; })) << "<P align=center> </P>";
        EXPECT_TRUE(std::any_of(g.begin(), g.end(), [](const SGlyph& x) { return x.nAlign == 2; }))
            << "right";
        EXPECT_TRUE(std::any_of(g.begin(), g.end(), [](const SGlyph& x) { return x.nVAlign == 1; }))
            << "<Middle>";
        EXPECT_TRUE(OnThenOff(g, [](const SGlyph& x) { return x.nVAlign == 2; })) << "<Top> <Bottom>";
        EXPECT_TRUE(std::any_of(g.begin(), g.end(), [](const SGlyph& x) { return x.bBackLog; }))
            << "the back log";
        for (const int entity : {'<', '>', '&'})
            EXPECT_TRUE(std::any_of(g.begin(), g.end(), [&](const SGlyph& x) { return x.nChar == entity; }))
                << static_cast<char>(entity);
        EXPECT_GT(text->gaiji, 0) << "<GAIJI n>";
        EXPECT_NE(drawn.find(strings->front()), std::string::npos) << "<ReplaceString 0>";
        EXPECT_EQ(drawn.find("法廷デモ"), std::string::npos) << "the head and the comments are not text";
        ASSERT_NE(text->GetData(0), nullptr);
        EXPECT_EQ(*text->GetData(0), (std::vector<int>{1, 0, 0})) << "<VDATA=\"0,1,0,0\">";
        EXPECT_TRUE(std::any_of(engine.pages.begin(), engine.pages.end(), [](const SPage& p) {
            return p.aSelect.size() == 6;
        })) << "three selection regions";

        // An empty page (commands only) and the kinsoku line were among the
        // pages.
        EXPECT_TRUE(std::any_of(engine.pages.begin(), engine.pages.end(), [](const SPage& p) {
            return p.strText.find("<BGCG 4>") != std::string::npos &&
                   p.strText.find("<HR>") != std::string::npos;
        }));
        EXPECT_NE(drawn.find("時計が止まっていたなら、証人が見た時刻は違う。"), std::string::npos);

        EXPECT_EQ(m_lpLog->With("CScenarioDraw"), "") << "the scenario logged no error";
        EXPECT_EQ(m_lpLog->With("CTextDraw"), "");
        text->SetGaiji(smart_ptr<CSpriteChara>());
    }
    EXPECT_EQ(written.size(), std::set<std::string>(written.begin(), written.end()).size());
    for (const std::string& path : written)
        EXPECT_GT(fs::file_size(path), 1000u) << path;
}
