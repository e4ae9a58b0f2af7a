// The menu's commands against a scripted UI host: the confirmations, the
// display modes with their fall-backs, the version dialog and the sound
// settings with their preview and their effect on the audio manager and the
// save data.
#include "ScriptedUiHost.h"

#include "app/AppWindowState.h"
#include "draw/CFastDraw.h"
#include "fakes/LogCapture.h"
#include "fakes/PlatformFakes.h"
#include "game/app/CMyMenu.h"
#include "game/app/IMenuOwner.h"
#include "game/app/MenuResources.h"
#include "game/audio/CAudioManager.h"
#include "game/save/CSaveData.h"
#include "platform/Clock.h"
#include "platform/cd/FakeCdAudio.h"
#include "platform/ui/Menu.h"
#include "support/ThreadApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using menutest::FakeOwner;
using menutest::ScriptedUiHost;

namespace {

// A made-up window handle that is never dereferenced; SetUp attaches the main menu to it, so the
// menu's check and grey states can be read back through the platform calls.
HWND const kWindow = reinterpret_cast<HWND>(0x7000);

// Each test gets a scripted UI host that records message boxes and dialogs and answers them from
// queued scripts, the main menu attached to kWindow, and save data reset to its defaults.
class MenuTest : public ::testing::Test
{
  protected:
    // The host is installed before anything can open a box, so every box in the test goes to the
    // scripted host rather than to a real UI.
    void SetUp() override
    {
        platform::SetUiHost(&m_host);
        platform::RegisterMenuResource(menu::kMenuName, menu::MainMenu());
        ASSERT_TRUE(platform::SetWindowMenu(kWindow, menu::kMenuName));
        m_owner.save.Reset();
    }
    // Removes the host and every registered menu, so the next test registers and attaches the menu
    // afresh.
    void TearDown() override
    {
        platform::SetUiHost(nullptr);
        platform::ResetMenus();
    }
    // The command id travels in wParam with a zero high word; every command these tests send is
    // expected to return 0.
    LRESULT Command(int id) { return m_menu.WndProc(kWindow, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    void SetAudio(const SAudioOptions& options) { m_owner.audio.SetOptions(options); }

    ScriptedUiHost m_host;
    FakeOwner m_owner;
    // Members are built in declaration order, so m_owner already exists when m_menu takes its
    // address.
    CMyMenu m_menu{&m_owner};
};

// ---- confirmations

struct SConfirmation
{
    int command;
    const char* text;
    const char* caption;
    // A pointer to the FakeOwner counter that a Yes answer must raise by one, and No must leave at
    // zero.
    int FakeOwner::*effect;
};

const SConfirmation kConfirmations[] = {
    {40001, "本当に終了しますか？", "終了確認", &FakeOwner::quits},
    {40023, "タイトル画面に戻りますか？", "終了確認", &FakeOwner::titles},
    {40028, "セーブしますか？", "確認", &FakeOwner::saves},
    {40029, "ロードしますか？", "確認", &FakeOwner::loads},
};

TEST_F(MenuTest, EachConfirmationAsksWithNoAsTheDefaultAndActsOnlyOnYes)
{
    // Four commands, each asked twice (No, then Yes), make eight boxes; the count of closed modals
    // checked after the loop is that eight.
    for (const SConfirmation& c : kConfirmations) {
        SCOPED_TRACE(c.command);
        m_host.boxes.clear();
        m_host.answers = {platform::IDNO};
        EXPECT_EQ(Command(c.command), 0);
        ASSERT_EQ(m_host.boxes.size(), 1u);
        EXPECT_EQ(m_host.boxes[0].text, c.text);
        EXPECT_EQ(m_host.boxes[0].caption, c.caption);
        const UINT style = m_host.boxes[0].style;
        // The style is split by its masks: low nibble the buttons (Yes and No), 0xF00 the default
        // button (the second, No), 0xF0 the icon, which must be none.
        EXPECT_EQ(style & 0xF, platform::MB_YESNO);
        EXPECT_EQ(style & 0xF00, platform::MB_DEFBUTTON2);
        EXPECT_NE(style & platform::MB_TOPMOST, 0u);
        EXPECT_EQ(style & 0xF0, 0u) << "no icon";
        EXPECT_EQ(m_owner.*c.effect, 0);

        m_host.answers = {platform::IDYES};
        EXPECT_EQ(Command(c.command), 0);
        EXPECT_EQ(m_owner.*c.effect, 1);
        // The counter is set back to zero, so the sum below proves that no other command's effect
        // fired.
        m_owner.*c.effect = 0;
        EXPECT_EQ(m_owner.quits + m_owner.titles + m_owner.saves + m_owner.loads, 0) << "only its own effect";
    }
    // Every box closed gives the keys and the mouse back to the game guarded.
    EXPECT_EQ(m_owner.modalsClosed, 8);
}

TEST_F(MenuTest, OnlyCommandMessagesInTheMenusRangeAreHandled)
{
    // Three Yes answers are queued, so if any of the three messages below wrongly opened a box it
    // would also act; an empty box list proves none did.
    m_host.answers = {platform::IDYES, platform::IDYES, platform::IDYES};
    // 40000 and 40030 lie just outside the range 40001 to 40029 that the confirmations use, and a
    // WM_KEYDOWN with a command id is not a command.
    EXPECT_EQ(m_menu.WndProc(kWindow, WM_COMMAND, 40000, 0), 0);
    EXPECT_EQ(m_menu.WndProc(kWindow, WM_COMMAND, 40030, 0), 0);
    EXPECT_EQ(m_menu.WndProc(kWindow, WM_KEYDOWN, 40001, 0), 0);
    EXPECT_TRUE(m_host.boxes.empty());
    // The high word (the notification code) does not matter.
    EXPECT_EQ(m_menu.WndProc(kWindow, WM_COMMAND, (1u << 16) | 40028u, 0), 0);
    // Only the last message acts: its low word is the save command and the notification code in
    // the high word is ignored, so exactly one save happens.
    EXPECT_EQ(m_owner.saves, 1);
}

// ---- display modes

class DisplayModeTest : public MenuTest
{
  protected:
    // The screen gets a fake clock and a CFastDraw of its own; its DirectDraw object must exist
    // because the fake display's refused depths are set per DirectDraw object.
    void SetUp() override
    {
        MenuTest::SetUp();
        platform::SetClockSource(&m_clock);
        m_lpScreen = std::make_unique<CFastDraw>();
        ASSERT_NE(m_lpScreen->GetDirectDraw(), nullptr);
        m_owner.screen = m_lpScreen.get();
    }
    // Undone in reverse order of SetUp, and the full-screen flag is cleared so later tests start
    // windowed.
    void TearDown() override
    {
        m_lpScreen.reset();
        platform::SetClockSource(nullptr);
        SetFullScreenFlag(false);
        MenuTest::TearDown();
    }
    // Each test refuses depths before a change and lifts the refusal after it, so no refusal
    // carries over to the next case.
    void Refuse(const std::vector<int>& depths, bool refused)
    {
        for (int d : depths)
            FakeDisplay().SetRefusedDepth(m_lpScreen->GetDirectDraw(), d, refused);
    }

    ThreadApp m_app;
    platform::FakeClock m_clock{1000};
    std::unique_ptr<CFastDraw> m_lpScreen;
};

struct SFallBack
{
    // The depth asked for; 0 asks for the window.
    int bpp;
    std::vector<int> refused; // the depths the display refuses
    int mode;                 // the display mode recorded
};

TEST_F(DisplayModeTest, FullScreenStartsAtTheDepthAskedForAndFallsBackUpwardsThenToTheWindow)
{
    // Refused depths are skipped upwards, and past 32 the window is taken: 16 with 16 refused
    // gives 24, with 16 and 24 refused gives 32, with all three refused gives 0. An asked depth of
    // 12 starts at 8, and with 8 and 16 refused ends at 24.
    const SFallBack cases[] = {
        {0, {}, 0},    {16, {}, 16}, {16, {16}, 24},    {16, {16, 24}, 32}, {16, {16, 24, 32}, 0},
        {8, {}, 8},    {8, {8}, 16}, {24, {}, 24},      {24, {24}, 32},     {32, {}, 32},
        {32, {32}, 0}, {12, {}, 8},  {12, {8, 16}, 24}, {24, {24, 32}, 0},
    };
    for (const SFallBack& c : cases) {
        SCOPED_TRACE(testing::Message() << "bpp " << c.bpp << ", refused " << c.refused.size());
        Refuse(c.refused, true);
        m_menu.ChangeDisplayMode(c.bpp);
        // Lifted before the checks, so a failed case does not leave the display refusing depths
        // for the next one.
        Refuse(c.refused, false);
        EXPECT_EQ(m_owner.displayMode, c.mode);
        // Full screen holds exactly when a nonzero depth was obtained.
        EXPECT_EQ(m_lpScreen->IsFullScreen(), c.mode != 0);
    }
}

TEST_F(DisplayModeTest, TheModeObtainedIsCheckedAndGreyedAndTheOthersAreFree)
{
    // Captures the log so the refused 8-bit attempt can be checked by its message.
    LogCapture log;
    // The menu holds the window (40002) and 16-bit full screen (40004) only.
    EXPECT_FALSE(platform::HasMenuCommand(40003));
    EXPECT_FALSE(platform::HasMenuCommand(40006));
    EXPECT_FALSE(platform::HasMenuCommand(40010));

    // Taking a mode checks its item and greys it out so it cannot be chosen again, while the item
    // of the other mode stays enabled and unchecked.
    EXPECT_EQ(Command(40004), 0);
    EXPECT_EQ(m_owner.displayMode, 16);
    EXPECT_TRUE(platform::IsMenuCommandChecked(40004));
    EXPECT_FALSE(platform::IsMenuCommandEnabled(40004));
    EXPECT_FALSE(platform::IsMenuCommandChecked(40002));
    EXPECT_TRUE(platform::IsMenuCommandEnabled(40002));

    EXPECT_EQ(Command(40002), 0);
    EXPECT_EQ(m_owner.displayMode, 0);
    EXPECT_TRUE(platform::IsMenuCommandChecked(40002));
    EXPECT_FALSE(platform::IsMenuCommandEnabled(40002));
    EXPECT_FALSE(platform::IsMenuCommandChecked(40004));
    EXPECT_TRUE(platform::IsMenuCommandEnabled(40004));

    // 24 bits has no item: both items are free again.
    EXPECT_EQ(Command(40006), 0);
    EXPECT_EQ(m_owner.displayMode, 24);
    for (int item : {40002, 40004}) {
        EXPECT_FALSE(platform::IsMenuCommandChecked(item)) << item;
        EXPECT_TRUE(platform::IsMenuCommandEnabled(item)) << item;
    }

    // 8 bits refused by the display is logged; 16 follows.
    Refuse({8}, true);
    EXPECT_EQ(Command(40003), 0);
    Refuse({8}, false);
    EXPECT_EQ(m_owner.displayMode, 16);
    EXPECT_TRUE(platform::IsMenuCommandChecked(40004));
    EXPECT_EQ(log.With("SetDisplayMode"), "CFastDraw::TestDisplayModeのSetDisplayModeに失敗");
    // A refused depth falls back without asking the user: no message box is shown.
    EXPECT_TRUE(m_host.boxes.empty());
}

// ---- version

TEST_F(MenuTest, TheVersionDialogShowsItsNumberAndClosesByOkOrByClosing)
{
    std::string shown;
    // One script for each opening of the dialog: the first reads the text, presses the text
    // control and then OK; the second closes the box.
    m_host.scripts = {
        {ScriptedUiHost::Look([&](ScriptedUiHost& h) { shown = h.GetItemText(menu::kVersionText); }),
         ScriptedUiHost::Press(menu::kVersionText),
         ScriptedUiHost::Look([&](ScriptedUiHost&) { shown += "+"; }), ScriptedUiHost::Press(platform::IDOK),
         ScriptedUiHost::Look([&](ScriptedUiHost&) { shown += " after OK"; })},
        {ScriptedUiHost::CloseBox()},
    };
    // The second Look runs, so pressing the text control left the box open; the third never runs,
    // because OK ended the box.
    EXPECT_EQ(Command(40011), 0);
    // A press on another control does not end it; OK does.
    EXPECT_EQ(shown, "1.00+");
    // The second opening ends by its close box; both openings show the same caption and each
    // counts as a closed modal.
    EXPECT_EQ(Command(40011), 0);
    EXPECT_EQ(m_host.dialogs, (std::vector<std::string>{"バージョン", "バージョン"}));
    EXPECT_EQ(m_owner.modalsClosed, 2);
}

// ---- sound settings

class SoundDialogTest : public MenuTest
{
  protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A fake CD system is installed so the dialog's drive list has drives to show.
        platform::SetCdAudioSystem(&m_disc);
    }
    void TearDown() override
    {
        platform::SetCdAudioSystem(nullptr);
        MenuTest::TearDown();
    }
    // Opens the dialog and runs the script in it.
    void Run(std::vector<ScriptedUiHost::Step> script)
    {
        m_host.scripts.push_back(std::move(script));
        EXPECT_EQ(Command(40025), 0);
    }
    // A fake disc with one track; with it, the test below expects drives D and Q listed as CD-ROM.
    platform::FakeCdAudio m_disc{"dq", {platform::MakeMsf(3, 0, 0)}};
};

TEST_F(SoundDialogTest, OpensWithTheAudioManagersSwitchesAndTheSavedLevels)
{
    // Music mode 2 and effects off show as ticked mute boxes. The voice bar follows the audio
    // manager (6 gives position 4), while the effects and music bars follow the save data (4 gives
    // 6, 8 gives 2) and ignore the manager's 3 and 7.
    SetAudio(SAudioOptions{0, 2, true, false, 7, 6, 3});
    m_owner.save.SEVolume = 4;
    m_owner.save.BGMVolume = 8;
    m_owner.save.CDDADrive = 5;
    bool looked = false;
    Run({ScriptedUiHost::Look([&](ScriptedUiHost& h) {
        looked = true;
        EXPECT_FALSE(h.GetCheck(menu::kVoiceMute));
        EXPECT_TRUE(h.GetCheck(menu::kSEMute));
        EXPECT_TRUE(h.GetCheck(menu::kBGMMute));
        for (int bar : {menu::kVoiceBar, menu::kSEBar, menu::kBGMBar}) {
            int low = -1, high = -1;
            h.GetBarRange(bar, &low, &high);
            EXPECT_EQ(low, 0);
            EXPECT_EQ(high, 10);
        }
        // The top of a bar is loud: position 10 - volume.
        EXPECT_EQ(h.GetBarPos(menu::kVoiceBar), 4); // the voice level of the audio manager
        EXPECT_EQ(h.GetBarPos(menu::kSEBar), 6);    // the saved levels
        EXPECT_EQ(h.GetBarPos(menu::kBGMBar), 2);
        EXPECT_EQ(h.GetListSelection(menu::kDriveList), 5);

        const std::vector<std::string> entries = h.GetListEntries(menu::kDriveList);
        // One automatic entry, then one entry for each letter from A to Z.
        ASSERT_EQ(entries.size(), 27u);
        EXPECT_EQ(entries[0], "<自動設定>");
        for (int n = 1; n <= 26; ++n) {
            const std::string letter(1, static_cast<char>('A' + n - 1));
            const bool cd = letter == "D" || letter == "Q";
            EXPECT_EQ(entries[n], letter + (cd ? ":CD-ROM" : ":")) << n;
        }
    })});
    EXPECT_TRUE(looked);
    EXPECT_EQ(m_host.dialogs, std::vector<std::string>{"音源設定"});
}

TEST_F(SoundDialogTest, TheMusicFollowsTheBarAndCancelPutsTheOpeningLevelBack)
{
    // File mode with music at 7, so the opening level Cancel must bring back is -1000.
    SetAudio(SAudioOptions{0, 0, true, true, 7, 10, 10});
    m_owner.save.BGMVolume = 7;
    m_owner.save.SEVolume = 10;
    m_owner.save.VoiceVolume = 10;
    Run({
        ScriptedUiHost::MoveBar(menu::kBGMBar, 5),   // volume 5
        ScriptedUiHost::MoveBar(menu::kVoiceBar, 3), // the music stays
        ScriptedUiHost::MoveBar(menu::kBGMBar, 0),   // volume 10
        ScriptedUiHost::MoveBar(menu::kBGMBar, 8),   // volume 2
        ScriptedUiHost::MoveBar(menu::kBGMBar, 3),   // back to 7
        ScriptedUiHost::Tick(menu::kBGMMute, true),
        ScriptedUiHost::Press(platform::IDCANCEL),
    });
    // (v x 1000 - 10000) / 3 truncated toward zero: 5 -> -1666, 10 -> 0,
    // 2 -> -2666, 7 -> -1000; Cancel gives the opening level, 7 -> -1000.
    EXPECT_EQ(m_owner.audio.calls,
              (std::vector<std::string>{"SetBGMVolume -1666", "SetBGMVolume 0", "SetBGMVolume -2666",
                                        "SetBGMVolume -1000", "SetBGMVolume -1000"}));
    const SAudioOptions after = m_owner.audio.GetOptions();
    EXPECT_EQ(after.nBGMMode, 0);
    EXPECT_EQ(after.nBGMVolume, 7);
    EXPECT_EQ(after.nVoiceVolume, 10);
    // The mute tick is dropped by Cancel: the mode stays 0 both in the audio manager and in the
    // save data.
    EXPECT_EQ(m_owner.save.UseBGM, 0);
    EXPECT_EQ(m_owner.save.BGMVolume, 7);
    EXPECT_EQ(m_owner.modalsClosed, 1);
}

TEST_F(SoundDialogTest, ClosingTheDialogIsCancel)
{
    SetAudio(SAudioOptions{0, 0, true, true, 4, 10, 10});
    m_owner.save.BGMVolume = 4;
    // The effects bar goes to 9, which is volume 1, but the close box discards it, so the effects
    // volume stays 10.
    Run({ScriptedUiHost::MoveBar(menu::kBGMBar, 0), ScriptedUiHost::MoveBar(menu::kSEBar, 9),
         ScriptedUiHost::CloseBox()});
    // 10 -> 0, then the opening 4 -> -2000.
    EXPECT_EQ(m_owner.audio.calls, (std::vector<std::string>{"SetBGMVolume 0", "SetBGMVolume -2000"}));
    // Only the music was previewed while the box was open; closing puts back the opening level and
    // keeps every saved value.
    EXPECT_EQ(m_owner.audio.GetOptions().nSEVolume, 10);
    EXPECT_EQ(m_owner.audio.GetOptions().nBGMVolume, 4);
}

struct SOkCase
{
    const char* name;
    SAudioOptions before;
    std::vector<ScriptedUiHost::Step> script;
    // The calls the OK step adds after any previews made while the bar moved; a music move
    // therefore shows its level twice.
    std::vector<std::string> calls; // after the dialog's own
    SAudioOptions after;
};

TEST_F(SoundDialogTest, OkReleasesWhatChangedAndSetsTheNewValues)
{
    using H = ScriptedUiHost;
    // Music from 7 to 9 is bar position 1, and (9 x 1000 - 10000) / 3 gives -333. It is set once
    // as a preview and once on OK. Muting or unmuting in file mode stops the music and plays it
    // again, while switching voice or effects off calls nothing.
    const SOkCase cases[] = {
        {"voice 5 to 10",
         {0, 0, true, true, 10, 5, 10},
         {H::MoveBar(menu::kVoiceBar, 0), H::Press(platform::IDOK)},
         {"ReleaseVoices", "ReleaseSounds"},
         {0, 0, true, true, 10, 10, 10}},
        {"effects 10 to 3",
         {0, 0, true, true, 10, 10, 10},
         {H::MoveBar(menu::kSEBar, 7), H::Press(platform::IDOK)},
         {"ReleaseSEs", "ReleaseSounds"},
         {0, 0, true, true, 10, 10, 3}},
        {"music 7 to 9",
         {0, 0, true, true, 7, 10, 10},
         {H::MoveBar(menu::kBGMBar, 1), H::Press(platform::IDOK)},
         {"SetBGMVolume -333", "SetBGMVolume -333"},
         {0, 0, true, true, 9, 10, 10}},
        {"switches off",
         {0, 0, true, true, 10, 10, 10},
         {H::Tick(menu::kVoiceMute, true), H::Tick(menu::kSEMute, true), H::Press(platform::IDOK)},
         {},
         {0, 0, false, false, 10, 10, 10}},
        {"music muted in file mode",
         {0, 0, true, true, 10, 10, 10},
         {H::Tick(menu::kBGMMute, true), H::Press(platform::IDOK)},
         {"StopBGM", "ReplayBGM"},
         {0, 2, true, true, 10, 10, 10}},
        {"music unmuted",
         {0, 2, true, true, 10, 10, 10},
         {H::Tick(menu::kBGMMute, false), H::Press(platform::IDOK)},
         {"StopBGM", "ReplayBGM"},
         {0, 0, true, true, 10, 10, 10}},
        {"CD mode kept when the box is left alone",
         {0, 1, true, true, 10, 10, 10},
         {H::Press(platform::IDOK)},
         {},
         {0, 1, true, true, 10, 10, 10}},
    };
    for (const SOkCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetAudio(c.before);
        // The effects and music bars open at the saved levels, so the save data is set to the
        // case's starting values.
        m_owner.save.BGMVolume = c.before.nBGMVolume;
        m_owner.save.SEVolume = c.before.nSEVolume;
        // Only the calls made by this case's dialog are compared.
        m_owner.audio.calls.clear();
        Run(c.script);
        EXPECT_EQ(m_owner.audio.calls, c.calls);
        const SAudioOptions a = m_owner.audio.GetOptions();
        EXPECT_EQ(a.bUseVoice, c.after.bUseVoice);
        EXPECT_EQ(a.nVoiceVolume, c.after.nVoiceVolume);
        EXPECT_EQ(a.bUseSE, c.after.bUseSE);
        EXPECT_EQ(a.nSEVolume, c.after.nSEVolume);
        EXPECT_EQ(a.nBGMMode, c.after.nBGMMode);
        EXPECT_EQ(a.nBGMVolume, c.after.nBGMVolume);
        // The save data gets the same values.
        EXPECT_EQ(m_owner.save.UseVoice, c.after.bUseVoice ? 1 : 0);
        EXPECT_EQ(m_owner.save.VoiceVolume, c.after.nVoiceVolume);
        EXPECT_EQ(m_owner.save.UseSE, c.after.bUseSE ? 1 : 0);
        EXPECT_EQ(m_owner.save.SEVolume, c.after.nSEVolume);
        EXPECT_EQ(m_owner.save.UseBGM, c.after.nBGMMode);
        EXPECT_EQ(m_owner.save.BGMVolume, c.after.nBGMVolume);
    }
}

TEST_F(SoundDialogTest, CDModeMutedAndUnmutedBecomesFileMode)
{
    // Mode 1 is CD; muting it gives mode 2, and unmuting it gives 0 (file mode), not 1.
    SetAudio(SAudioOptions{0, 1, true, true, 10, 10, 10});
    Run({ScriptedUiHost::Tick(menu::kBGMMute, true), ScriptedUiHost::Press(platform::IDOK)});
    EXPECT_EQ(m_owner.audio.GetOptions().nBGMMode, 2);
    Run({ScriptedUiHost::Tick(menu::kBGMMute, false), ScriptedUiHost::Press(platform::IDOK)});
    EXPECT_EQ(m_owner.audio.GetOptions().nBGMMode, 0);
    EXPECT_EQ(m_owner.save.UseBGM, 0);
}

TEST_F(SoundDialogTest, OkSavesTheChosenDriveAndCancelKeepsTheSavedOne)
{
    // The drive chosen in the list is stored only when the box ends by OK.
    m_owner.save.CDDADrive = 0;
    Run({ScriptedUiHost::Choose(menu::kDriveList, 4), ScriptedUiHost::Press(platform::IDCANCEL)});
    EXPECT_EQ(m_owner.save.CDDADrive, 0);
    Run({ScriptedUiHost::Choose(menu::kDriveList, 4), ScriptedUiHost::Press(platform::IDOK)});
    // The save data takes the drive at once, but the audio manager's own drive stays 0 until it is
    // set up again.
    EXPECT_EQ(m_owner.save.CDDADrive, 4);
    // The audio manager takes it at the next start.
    EXPECT_EQ(m_owner.audio.GetOptions().nCDDADrive, 0);
}

// ---- keys on the boxes

// What a key does to a box of the menu: presses OK (WM_COMMAND IDOK),
// cancels it (WM_CLOSE, as its close box does), or leaves it open.
enum class EKey { Ok, Cancel, Nothing };

struct SKeyCase
{
    const char* box;
    int command;
    WPARAM key;
    EKey does;
};

// The sound settings run on the fake disc of their tests.
using MenuKeyTest = SoundDialogTest;

TEST_F(MenuKeyTest, EnterPressesTheDefaultButtonAndEscCancels)
{
    using Message = ScriptedUiHost::Message;
    // Only the version box has a default button; the sound settings have
    // none, so Enter leaves them open (it neither keeps nor drops a change).
    const SKeyCase cases[] = {
        {"version, Enter", menu::kVersion, VK_RETURN, EKey::Ok},
        {"version, Esc", menu::kVersion, VK_ESCAPE, EKey::Cancel},
        {"version, A", menu::kVersion, 'A', EKey::Nothing},
        {"sound settings, Enter", menu::kSoundSettings, VK_RETURN, EKey::Nothing},
        {"sound settings, Esc", menu::kSoundSettings, VK_ESCAPE, EKey::Cancel},
    };
    for (const SKeyCase& c : cases) {
        SCOPED_TRACE(c.box);
        // A drive is chosen before the key: the sound settings keep it on
        // OK only. The version box ends alike by OK and by its close box,
        // so what the key gave it tells which one the key was.
        m_owner.save.CDDADrive = 0;
        // Set only by the last step, which runs only if the box is still open after the key.
        bool open = false;
        // The count of messages delivered before the key, so byKey holds only what the key caused.
        std::size_t before = 0;
        std::vector<Message> byKey;
        m_host.delivered.clear();
        // The drive is chosen first so that the key's effect on the save data shows whether it
        // acted as OK or as Cancel.
        m_host.scripts = {{ScriptedUiHost::Choose(menu::kDriveList, 4),
                           ScriptedUiHost::Look([&](ScriptedUiHost& h) { before = h.delivered.size(); }),
                           ScriptedUiHost::Key(c.key), ScriptedUiHost::Look([&](ScriptedUiHost& h) {
                               open = true;
                               byKey.assign(h.delivered.begin() + before, h.delivered.end());
                           })}};
        EXPECT_EQ(Command(c.command), 0);
        EXPECT_EQ(open, c.does == EKey::Nothing) << "still open after the key";
        // A key that ends the box is the last thing the box is given.
        if (!open) byKey.assign(m_host.delivered.begin() + before, m_host.delivered.end());
        switch (c.does) {
        case EKey::Ok:
            EXPECT_EQ(byKey, (std::vector<Message>{{WM_COMMAND, platform::IDOK}}));
            break;
        case EKey::Cancel:
            EXPECT_EQ(byKey, (std::vector<Message>{{WM_CLOSE, 0}}));
            break;
        case EKey::Nothing:
            EXPECT_EQ(byKey, std::vector<Message>{});
            break;
        }
        if (c.command == menu::kSoundSettings) {
            // Every sound-settings case here ends by Esc or stays open through Enter, so the drive
            // stays 0 in each.
            EXPECT_EQ(m_owner.save.CDDADrive, c.does == EKey::Ok ? 4 : 0);
        }
    }
}

} // namespace
