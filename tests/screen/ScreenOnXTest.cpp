// The screen on a real X server (Xvfb through scripts/x11-run): a picture drawn into the back
// plane and a cursor that follows the pointer (moved with xdotool) are
// presented in the window; screenshots (ImageMagick's import) show the
// plane's pixels where the window or the scaled full-screen picture is, the
// cursor at the pointer minus its hot spot, and a brightness ramp down to
// black. The test runs itself again inside scripts/x11-run once per display mode.
#include "ScreenTestSupport.h"
#include "app/AppWindow.h"
#include "draw/CMouseLayer.h"
#include "draw/DrawTestSupport.h"
#include "platform/Clock.h"
#include "platform/window/Desktop.h"
#include "platform/display/Presenter.h"
#include "platform/display/Screen.h"
#include "platform/Sdl.h"
#include "support/TestPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace drawtest;
using namespace screentest;

namespace {

constexpr int kScreenW = 1280;
constexpr int kScreenH = 800;
constexpr const char* kModeVariable = "VMO_SCREEN_ON_X";

struct Rgb
{
    int r, g, b;
};

bool operator==(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

void PrintTo(const Rgb& c, std::ostream* os)
{
    *os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// The colours of the picture's 4 x 2 blocks (160 x 240 each), and the
// cursor's.
const COLORREF kBlocks[8] = {RGB(0x10, 0x20, 0x30), RGB(0xF0, 0xE0, 0xD0), RGB(0x80, 0xFF, 0x00),
                             RGB(0x00, 0x80, 0xFF), RGB(0xFF, 0x00, 0x80), RGB(0x40, 0x40, 0x40),
                             RGB(0xC0, 0xC0, 0xC0), RGB(0x00, 0xFF, 0xFF)};
// In 16-bit modes: colours whose channels are 0 or full, which every display
// shows the same way.
const COLORREF kBlocks16[8] = {RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(0, 255, 0),     RGB(0, 0, 255),
                               RGB(255, 255, 0), RGB(255, 0, 255), RGB(255, 255, 255), RGB(0, 255, 255)};
const COLORREF kCursorColour = RGB(255, 255, 0);
const COLORREF kKeyColour = RGB(255, 0, 255);

// A pixel of the plane as 8-bit channels; 16-bit displays are compared in
// their own channel widths (renderers widen 5- and 6-bit channels in
// different ways, but every way keeps the top bits).
Rgb Shown(const std::vector<BYTE>& px, int type)
{
    if (type == 3) {
        const int w = px[0] | px[1] << 8;
        return Rgb{w >> 11 & 31, w >> 5 & 63, w & 31};
    }
    return Rgb{px[2], px[1], px[0]}; // 32 bits, blue first
}

// A screenshot's pixel in the display's channel widths.
Rgb Narrowed(Rgb c, int type)
{
    return type == 3 ? Rgb{c.r >> 3, c.g >> 2, c.b >> 3} : c;
}

// The plane pixel darkened as the fade does it.
std::vector<BYTE> Faded(std::vector<BYTE> px, int type, int brightness)
{
    const int k = brightness & 0xFF;
    if (type == 3) {
        const int level = (k >> 5) * 2;
        const int w = px[0] | px[1] << 8;
        const int r = (w >> 11 & 31) * level / 15, g = (w >> 5 & 63) * level / 15, b = (w & 31) * level / 15;
        const int v = r << 11 | g << 5 | b;
        return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
    }
    for (int i = 0; i < 3; ++i)
        px[i] = static_cast<BYTE>(px[i] * k / 255);
    return px;
}

class Screenshot
{
  public:
    explicit Screenshot(const std::string& path)
    {
        const std::string command = "import -window root -depth 8 'rgb:" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        {
            std::ifstream in(path, std::ios::binary);
            m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::remove(path.c_str());
        EXPECT_EQ(m_bytes.size(), static_cast<std::size_t>(kScreenW) * kScreenH * 3);
    }
    Rgb At(int x, int y) const
    {
        if (m_bytes.size() != static_cast<std::size_t>(kScreenW) * kScreenH * 3) return Rgb{-1, -1, -1};
        const std::size_t i = (static_cast<std::size_t>(y) * kScreenW + x) * 3;
        return Rgb{static_cast<BYTE>(m_bytes[i]), static_cast<BYTE>(m_bytes[i + 1]),
                   static_cast<BYTE>(m_bytes[i + 2])};
    }

  private:
    std::string m_bytes;
};

// Everything that runs inside the X server, on the main thread.
class OnX
{
  public:
    OnX(BodyApp& app, bool fullScreen) : m_app(app), m_bFullScreen(fullScreen) {}

    void Run()
    {
        CFastDraw screen;
        m_lpScreen = &screen;
        ASSERT_EQ(screen.ChangeDisplay(m_bFullScreen, 640, 480, 16), 0);
        m_nType = screen.GetPrimarySurfaceType();
        const char* setting = std::getenv("VMO_DISPLAY_FORMAT");
        ASSERT_EQ(m_nType, m_bFullScreen || (setting && std::string(setting) == "565") ? 3 : 7);
        ASSERT_EQ(IsFullScreen(), m_bFullScreen);

        // The cursor: 8 x 8, keyed by its top-left pixel, hot spot (1, 1).
        auto* cursor = new CFastPlane;
        ASSERT_EQ(cursor->Create(8, 8), 0);
        cursor->SetFillColor(kKeyColour);
        cursor->ClearRect(nullptr);
        cursor->SetFillColor(kCursorColour);
        const RECT inner{1, 1, 7, 7};
        cursor->ClearRect(&inner);
        ASSERT_EQ(cursor->SetColorKeyPos(0, 0), 0);
        CMouseLayer mouse;
        mouse.SetPlane(smart_ptr<CPlaneBase>(cursor), 1, 1);

        Frames(5);
        if (!m_bFullScreen) {
            // The window takes the keyboard focus, as a click would give it.
            const std::string focus = "xdotool search --sync --name '^derade$' windowfocus --sync";
            ASSERT_EQ(std::system(focus.c_str()), 0);
            for (int i = 0; i < 100 && !platform::IsActiveWindow(m_app.GetHWnd()); ++i)
                Frames(1);
            ASSERT_TRUE(platform::IsActiveWindow(m_app.GetHWnd()));
        }
        ASSERT_TRUE(platform::GetPresentViewport(m_app.GetHWnd(), &m_rcView, nullptr));
        POINT origin{0, 0};
        platform::GetClientOrigin(m_app.GetHWnd(), &origin);
        m_rcView.left += origin.x;
        m_rcView.right += origin.x;
        m_rcView.top += origin.y;
        m_rcView.bottom += origin.y;
        if (m_bFullScreen) {
            // Full screen: the desktop, the picture scaled and letter-boxed.
            EXPECT_TRUE(m_rcView == platform::FitPicture(kScreenW, kScreenH, 640, 480))
                << ::testing::PrintToString(m_rcView);
        } else {
            // A window: the picture at its size, the window centred.
            EXPECT_TRUE(m_rcView == (RECT{320, 160, 960, 640})) << ::testing::PrintToString(m_rcView);
        }

        // The picture and the cursor, twice, at two pointer positions.
        const POINT first = MovePointer(200, 100);
        Frames(6);
        Check(Screenshot(Temp("shot1.raw")), first, 256);
        const POINT second = MovePointer(420, 330);
        ASSERT_NE(second.x, first.x);
        Frames(6);
        Check(Screenshot(Temp("shot2.raw")), second, 256);

        // The brightness ramp down to black.
        for (int brightness : {192, 96, 0}) {
            screen.SetBrightness(brightness);
            Frames(4);
            Check(Screenshot(Temp("shot-fade.raw")), second, brightness);
        }
        m_lpScreen = nullptr;
    }

  private:
    // In the test binary's own scratch folder: a name made from the process
    // id in the shared temporary folder may be another process's too.
    static std::string Temp(const std::string& name) { return ScratchPath("screen-" + name); }

    void DrawPicture()
    {
        CFastPlane* back = m_lpScreen->GetSecondary();
        for (int i = 0; i < 8; ++i) {
            const RECT block{(i % 4) * 160, (i / 4) * 240, (i % 4) * 160 + 160, (i / 4) * 240 + 240};
            back->SetFillColor(m_nType == 3 ? kBlocks16[i] : kBlocks[i]);
            back->ClearRect(&block);
        }
    }

    // Frames of the game loop: messages, the picture, the present.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            m_app.PumpMessage();
            DrawPicture();
            m_lpScreen->Present();
            platform::SleepMs(20);
        }
    }

    // Moves the pointer over picture point (x, y); returns the picture point
    // under it (a scaled picture has no pointer position for every point).
    POINT MovePointer(int x, int y)
    {
        const int w = m_rcView.right - m_rcView.left, h = m_rcView.bottom - m_rcView.top;
        const int sx = m_rcView.left + (x * w + w / 2) / 640;
        const int sy = m_rcView.top + (y * h + h / 2) / 480;
        const std::string command =
            "xdotool mousemove --sync " + std::to_string(sx) + " " + std::to_string(sy);
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return POINT{static_cast<LONG>((sx - m_rcView.left) * 640 / w),
                     static_cast<LONG>((sy - m_rcView.top) * 480 / h)};
    }

    // The screen position of the centre of picture pixel (x, y).
    POINT ScreenOf(double x, double y) const
    {
        const int w = m_rcView.right - m_rcView.left, h = m_rcView.bottom - m_rcView.top;
        return POINT{m_rcView.left + static_cast<LONG>((x + 0.5) * w / 640),
                     m_rcView.top + static_cast<LONG>((y + 0.5) * h / 480)};
    }

    // The colour a picture pixel of the given colour shows at the brightness.
    Rgb Expected(COLORREF colour, int brightness)
    {
        CFastPlane one;
        EXPECT_EQ(one.Create(1, 1), 0);
        one.SetFillColor(colour);
        one.ClearRect(nullptr);
        std::vector<BYTE> px = GetPixel(one, 0, 0);
        if (brightness != 256) px = Faded(px, m_nType, brightness);
        return Shown(px, m_nType);
    }

    void Check(const Screenshot& shot, POINT cursor, int brightness)
    {
        SCOPED_TRACE("brightness " + std::to_string(brightness));
        const COLORREF* blocks = m_nType == 3 ? kBlocks16 : kBlocks;
        auto blockAt = [&](int x, int y) { return blocks[(y / 240) * 4 + x / 160]; };
        // The blocks: their centres, and in a window every block's corners.
        for (int i = 0; i < 8; ++i) {
            const int bx = (i % 4) * 160, by = (i / 4) * 240;
            std::vector<POINT> points{{bx + 80, by + 120}};
            if (!m_bFullScreen)
                points.insert(points.end(), {{bx, by}, {bx + 159, by}, {bx, by + 239}, {bx + 159, by + 239}});
            for (const POINT& p : points) {
                if (p.x >= cursor.x - 1 && p.x < cursor.x + 7 && p.y >= cursor.y - 1 && p.y < cursor.y + 7)
                    continue;
                const POINT s = ScreenOf(p.x, p.y);
                EXPECT_EQ(Narrowed(shot.At(s.x, s.y), m_nType), Expected(blocks[i], brightness))
                    << "picture " << p.x << "," << p.y;
            }
        }
        // The cursor's six-pixel square starts at the pointer (hot spot 1, 1);
        // its key pixel and the row above show the picture.
        for (const POINT& p : {POINT{cursor.x, cursor.y}, POINT{cursor.x + 5, cursor.y + 5},
                               POINT{cursor.x + 2, cursor.y + 3}}) {
            const POINT s = ScreenOf(p.x, p.y);
            EXPECT_EQ(Narrowed(shot.At(s.x, s.y), m_nType), Expected(kCursorColour, brightness))
                << "cursor " << p.x << "," << p.y;
        }
        for (const POINT& p : {POINT{cursor.x - 1, cursor.y - 1}, POINT{cursor.x + 3, cursor.y - 2}}) {
            const POINT s = ScreenOf(p.x, p.y);
            EXPECT_EQ(Narrowed(shot.At(s.x, s.y), m_nType), Expected(blockAt(p.x, p.y), brightness))
                << "beside " << p.x << "," << p.y;
        }
        // Around the picture: the white desktop beside a window, black bars
        // beside a scaled picture.
        const Rgb outside = m_bFullScreen ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
        if (m_rcView.left > 0) {
            EXPECT_EQ(shot.At(m_rcView.left - 1, (m_rcView.top + m_rcView.bottom) / 2), outside);
        }
        if (m_rcView.right < kScreenW) {
            EXPECT_EQ(shot.At(m_rcView.right, (m_rcView.top + m_rcView.bottom) / 2), outside);
        }
        if (!m_bFullScreen) {
            EXPECT_EQ(shot.At(m_rcView.left, m_rcView.top - 1), outside);
            EXPECT_EQ(shot.At(m_rcView.right - 1, m_rcView.bottom), outside);
        }
    }

    BodyApp& m_app;
    bool m_bFullScreen;
    CFastDraw* m_lpScreen = nullptr;
    int m_nType = 0;
    RECT m_rcView{0, 0, 0, 0};
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the test named by filter again in a virtual X display of its own
// (scripts/x11-run; with a window manager for full screen), the mode in the
// environment; expects it to pass.
void RunOnX(const char* filter, const char* mode, const char* setting)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string suppressions = std::string(VMO_SOURCE_DIR) + "/scripts/lsan-system.supp";
    // Full screen asks the window manager (evilwm) for the desktop.
    const bool full = std::string(mode).find("full") != std::string::npos;
    const std::string log = BuildPath(std::string("screen-on-x-") + mode + (setting ? setting : "") + ".log");
    std::string command = std::string(VMO_SOURCE_DIR) + "/scripts/x11-run -s '-screen 0 " +
                          std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24 -wr' sh -c '" +
                          (full ? "evilwm -fn fixed & sleep 0.3; " : "") + "exec env SDL_VIDEODRIVER=x11 " +
                          kModeVariable + "=" + mode;
    if (setting) command += std::string(" VMO_DISPLAY_FORMAT=") + setting;
    command += " LSAN_OPTIONS=suppressions=" + suppressions + ":print_suppressions=0 \"" + self +
               "\" --gtest_filter=" + filter + "' >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << mode << " " << (setting ? setting : "") << "\n" << ReadFile(log);
}

// On an 8-bit display the back plane reaches the screen through the palette:
// every block of the picture shows the palette entry nearest to its colour
// (the smallest sum of channel differences, 5-bit channels widened by 3 bits,
// the lower index on a tie), in a window and in full screen.
void PaletteOnX(BodyApp& app, bool fullScreen)
{
    CFastDraw screen;
    ASSERT_EQ(screen.ChangeDisplay(fullScreen, 640, 480, fullScreen ? 8 : 16), 0);
    ASSERT_EQ(screen.IsFullScreen(), fullScreen);
    ASSERT_EQ(screen.GetPrimarySurfaceType(), 2);
    for (int b = 0; b < 8; ++b)
        Fill555(*screen.GetSecondary(),
                RECT{(b % 4) * 160, (b / 4) * 240, (b % 4) * 160 + 160, (b / 4) * 240 + 240}, kBlocks[b]);
    for (int i = 0; i < 6; ++i) {
        app.PumpMessage();
        screen.Present();
        platform::SleepMs(20);
    }
    RECT view;
    ASSERT_TRUE(platform::GetPresentViewport(app.GetHWnd(), &view, nullptr));
    POINT origin{0, 0};
    platform::GetClientOrigin(app.GetHWnd(), &origin);
    std::vector<platform::PaletteEntry> palette(256);
    ASSERT_EQ(platform::GetSystemPaletteEntries(0, 256, palette.data()), 256);
    const Screenshot shot(ScratchPath("screen-pal.raw"));
    for (int b = 0; b < 8; ++b) {
        const int r = GetRValue(kBlocks[b]) >> 3 << 3, g = GetGValue(kBlocks[b]) >> 3 << 3,
                  bl = GetBValue(kBlocks[b]) >> 3 << 3;
        int best = 0, bestCost = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            const int cost = std::abs(r - palette[i].red) + std::abs(g - palette[i].green) +
                             std::abs(bl - palette[i].blue);
            if (cost < bestCost) {
                best = i;
                bestCost = cost;
            }
        }
        const int w = view.right - view.left, h = view.bottom - view.top;
        const int x = origin.x + view.left + ((b % 4) * 160 + 80) * w / 640;
        const int y = origin.y + view.top + ((b / 4) * 240 + 120) * h / 480;
        EXPECT_EQ(shot.At(x, y), (Rgb{palette[best].red, palette[best].green, palette[best].blue}))
            << "block " << b;
    }
}

} // namespace

TEST(ScreenOnX, APictureAndAMovingCursorInARealWindowThenABrightnessRamp)
{
    const char* mode = std::getenv(kModeVariable);
    if (mode != nullptr) {
        // SDL's video stays open until the process ends: the system graphics
        // libraries it loads keep their own allocations, and unloaded at exit
        // they would show as leaks that no suppression can name.
        ASSERT_TRUE(platform::AcquireVideo());
        const std::string m = mode;
        RunInApp([&](BodyApp& app) { OnX(app, m == "full").Run(); });
        return;
    }
    RunOnX("ScreenOnX.APicture*", "window", nullptr);
    RunOnX("ScreenOnX.APicture*", "window", "565");
    RunOnX("ScreenOnX.APicture*", "full", nullptr);
}

TEST(ScreenOnX, AnEightBitDisplayShowsThePalettesColours)
{
    const char* mode = std::getenv(kModeVariable);
    if (mode != nullptr) {
        ASSERT_TRUE(platform::AcquireVideo());
        const std::string m = mode;
        RunInApp([&](BodyApp& app) { PaletteOnX(app, m == "pal8-full"); });
        return;
    }
    RunOnX("ScreenOnX.AnEightBit*", "pal8-window", "palette8");
    RunOnX("ScreenOnX.AnEightBit*", "pal8-full", nullptr);
}
