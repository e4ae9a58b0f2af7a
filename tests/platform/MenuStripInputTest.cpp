// The menu strip driven as a player drives it, on the window's own strip and
// UI context without a display: a click opens a menu of the strip, the
// pointer resting on an item with a submenu opens the submenu, each Esc
// closes one level wherever the pointer rests (two close 環境設定 > 画面モード
// with the pointer left on 画面モード), and once the pointer moves or clicks
// it opens the submenu again.
#include "platform/ui/Menu.h"
#include "platform/ui/OffscreenMenuStrip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kEscape = 0x29; // SDL's scancode of Esc
HWND const kWindow = reinterpret_cast<HWND>(0x50);

const std::vector<std::string> kSettings{"環境設定"};
const std::vector<std::string> kSettingsAndModes{"環境設定", "画面モード"};

// A player at the strip of a window of the game's size (640 x 480 and the
// strip's 22 rows).
class Player
{
  public:
    Player() { Frames(2); }
    bool Ready() const { return m_strip.Ready(); }
    bool IsMenuOpen() const { return m_strip.IsMenuOpen(); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_strip.Frame();
    }
    // The middle of an item the last frame showed.
    POINT Middle(const std::string& text) const
    {
        for (const auto& item : m_strip.Shown())
            if (item.text == text)
                return POINT{(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2};
        ADD_FAILURE() << "an item is not shown";
        return POINT{-1000, -1000};
    }
    // The pointer moved there and left there for a few frames.
    void PointAt(POINT p)
    {
        m_strip.MovePointer(p.x, p.y);
        Frames(3);
    }
    void Click()
    {
        m_strip.Button(true);
        m_strip.Frame();
        m_strip.Button(false);
        Frames(3);
    }
    // Pressed and released at once, before the UI's next frame.
    void TapEsc()
    {
        m_strip.Key(kEscape, true);
        m_strip.Key(kEscape, false);
    }
    // The items whose submenus are open, the strip's first.
    std::vector<std::string> OpenMenus() const
    {
        std::vector<std::string> open;
        for (const auto& item : m_strip.Shown())
            if (item.open) open.push_back(item.text);
        return open;
    }
    // 環境設定 clicked, then the pointer on 画面モード.
    void OpenDisplayModes()
    {
        PointAt(Middle("環境設定"));
        Click();
        ASSERT_EQ(OpenMenus(), kSettings);
        PointAt(Middle("画面モード"));
        ASSERT_EQ(OpenMenus(), kSettingsAndModes);
    }

  private:
    platform::OffscreenMenuStrip m_strip{640, 502};
};

// A menu shaped as the game's.
class MenuStripInput : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        using platform::MenuItem;
        platform::RegisterMenuResource(
            "IDR_MENU",
            {MenuItem{"終了", 40001, {}},
             MenuItem{"環境設定",
                      0,
                      {MenuItem{"画面モード",
                                0,
                                {MenuItem{"ウィンドウ", 40026, {}}, MenuItem{"フルスクリーン", 40027, {}}}},
                       MenuItem{"音源設定", 40030, {}}}}});
        ASSERT_TRUE(platform::SetWindowMenu(kWindow, "IDR_MENU"));
        ASSERT_TRUE(Player().Ready());
    }
    void TearDown() override { platform::ResetMenus(); }
};

TEST_F(MenuStripInput, EachEscClosesOneLevelWhereverThePointerRests)
{
    // Where the pointer rests while Esc is pressed: an item (empty: the
    // picture below the menus), and whether the two taps fall between the
    // same two frames.
    const struct
    {
        const char* where;
        const char* item;
        bool together;
    } cases[] = {
        {"the submenu's item", "画面モード", false},
        {"the submenu's item, both taps at once", "画面モード", true},
        {"an item of the submenu", "ウィンドウ", false},
        {"the strip's item", "環境設定", false},
        {"the picture, both taps at once", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Player player;
        ASSERT_NO_FATAL_FAILURE(player.OpenDisplayModes());
        player.PointAt(*c.item ? player.Middle(c.item) : POINT{600, 400});
        ASSERT_EQ(player.OpenMenus(), kSettingsAndModes);
        player.TapEsc();
        if (!c.together) {
            player.Frames(5);
            EXPECT_EQ(player.OpenMenus(), kSettings) << "the first Esc closes the submenu only, for good";
            EXPECT_TRUE(player.IsMenuOpen());
        }
        player.TapEsc();
        player.Frames(6);
        EXPECT_EQ(player.OpenMenus(), std::vector<std::string>{}) << "the second Esc closes the menu";
        EXPECT_FALSE(player.IsMenuOpen());
    }
}

TEST_F(MenuStripInput, AfterEscThePointerOpensTheSubmenuAgainOnceItMovesOrClicks)
{
    const struct
    {
        const char* how;
        int dx;
        bool click;
    } cases[] = {{"moved a pixel along the item", 1, false}, {"clicked where it rests", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Player player;
        ASSERT_NO_FATAL_FAILURE(player.OpenDisplayModes());
        player.TapEsc();
        player.Frames(5);
        ASSERT_EQ(player.OpenMenus(), kSettings);
        const POINT at = player.Middle("画面モード");
        player.PointAt(POINT{at.x + c.dx, at.y});
        if (c.click) player.Click();
        EXPECT_EQ(player.OpenMenus(), kSettingsAndModes);
    }
}

} // namespace
