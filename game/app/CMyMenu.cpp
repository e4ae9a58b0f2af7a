/*
 * Hooks the main window's message procedure and turns the menu's WM_COMMAND ids into calls on the
 * owner. Quit, title, save and load pass through a Yes/No box first. A display change runs the
 * screen's begin, test and end steps, then records the mode and re-marks the menu. The sound
 * dialog edits a working copy that is applied to the audio manager and the save data only after
 * the dialog closes. Every box and dialog ends with the owner's AfterModalUi, so keys and mouse
 * used in it do not reach the game.
 */
#include "game/app/CMyMenu.h"

#include "app/AppWindow.h"
#include "draw/CFastDraw.h"
#include "draw/ScreenBpp.h"
#include "game/app/IMenuOwner.h"
#include "game/app/MenuResources.h"
#include "game/audio/CAudioManager.h"
#include "game/save/CSaveData.h"
#include "platform/files/Drives.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiHost.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The one size tried for every full-screen depth and for the window.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Bars run 0 to 10 with 0 at the top, so a volume is 10 minus the bar position: volume 7 sits at
// position 3.
constexpr int kBarMax = 10;

// The display items and the modes they stand for.
constexpr struct
{
    // CheckDisplayMenu walks these pairs to mark the item whose mode matches.
    int command;
    int mode;
} kDisplayItems[] = {
    {menu::kWindow, 0},        {menu::kFullScreen8, 8},   {menu::kFullScreen16, 16},
    {menu::kFullScreen24, 24}, {menu::kFullScreen32, 32},
};

// Entry n of the CD drive list: 0 automatic, then drive letters A to Z.
std::vector<std::string> DriveEntries()
{
    // Index k of the list is drive letter 'A' + k - 1, so 1 is A and 3 is C; this is the numbering
    // CAudioManager::DriveName reads back.
    std::vector<std::string> entries{"<自動設定>"};
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string s(1, letter);
        const std::string root = s + ":\\";
        std::string text;
        switch (platform::GetDriveType(root)) {
        case platform::DRIVE_REMOVABLE:
            text = s + ":DISK";
            break;
        case platform::DRIVE_FIXED: {
            std::string label;
            // The volume label follows "HD " in the entry text.
            platform::GetVolumeLabel(root, &label);
            text = s + ":HD " + label;
            break;
        }
        case platform::DRIVE_REMOTE:
            text = s + ":リモート";
            break;
        case platform::DRIVE_CDROM:
            text = s + ":CD-ROM";
            break;
        case platform::DRIVE_RAMDISK:
            text = s + ":RAM";
            break;
        // Any other drive type gives only the letter and a colon.
        default:
            text = s + ":";
            break;
        }
        entries.push_back(text);
    }
    return entries;
}

// The dialog's working copy of the sound options.
struct SSoundValues
{
    // ShowSoundSettings keeps two of these: the values at opening and the values taken on OK. On
    // cancel the second still equals the first, so the steps after the dialog change no level.
    bool useVoice;
    int voiceVolume;
    bool useSE;
    int seVolume;
    int bgmMode;
    int bgmVolume;
};

} // namespace

// Registered here and removed in the destructor, so the hook never outlives the menu.
CMyMenu::CMyMenu(IMenuOwner* owner) : m_lpOwner(owner)
{
    AddWndProcHook(this);
}

CMyMenu::~CMyMenu()
{
    RemoveWndProcHook(this);
}

LRESULT CMyMenu::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (uMsg != WM_COMMAND) return 0;
    // The low word of wParam is the command id: 40025, for example, opens the sound settings.
    const int command = static_cast<int>(wParam & 0xFFFF);
    // Ids inside 40001 to 40029 that have no case fall through to the default and do nothing.
    if (command < menu::kFirstCommand || command > menu::kLastCommand) return 0;
    OnCommand(hWnd, command);
    return 0;
}

void CMyMenu::OnCommand(HWND hWnd, int command)
{
    switch (command) {
    case menu::kQuit:
        if (Confirm(hWnd, "本当に終了しますか？", "終了確認")) m_lpOwner->QuitGame();
        break;
    case menu::kWindow:
        ChangeDisplayMode(0);
        break;
    case menu::kFullScreen8:
        ChangeDisplayMode(8);
        break;
    case menu::kFullScreen16:
        ChangeDisplayMode(16);
        break;
    case menu::kFullScreen24:
        ChangeDisplayMode(24);
        break;
    case menu::kFullScreen32:
        ChangeDisplayMode(32);
        break;
    case menu::kVersion:
        ShowVersion(hWnd);
        break;
    case menu::kBackToTitle:
        if (Confirm(hWnd, "タイトル画面に戻りますか？", "終了確認")) m_lpOwner->RequestTitle();
        break;
    case menu::kSoundSettings:
        ShowSoundSettings(hWnd);
        break;
    case menu::kSave:
        if (Confirm(hWnd, "セーブしますか？", "確認")) m_lpOwner->RequestSave();
        break;
    case menu::kLoad:
        if (Confirm(hWnd, "ロードしますか？", "確認")) m_lpOwner->RequestLoad();
        break;
    default:
        break;
    }
}

bool CMyMenu::Confirm(HWND hWnd, const char* text, const char* caption)
{
    const int answer = platform::GetUiHost().MessageBox(
        hWnd, text, caption, platform::MB_YESNO | platform::MB_DEFBUTTON2 | platform::MB_TOPMOST);
    // Runs after every box, whatever the answer, before the result is returned.
    m_lpOwner->AfterModalUi();
    return answer == platform::IDYES;
}

void CMyMenu::ChangeDisplayMode(int bpp)
{
    CFastDraw* screen = m_lpOwner->GetScreen();
    // Without a screen nothing changes, including the menu marks.
    if (screen == nullptr) return;
    static constexpr int kDepths[] = {8, 16, 24, 32};
    screen->BeginChangeDisplay();
    if (bpp != 0) {
        // Once a depth is set, the later attempts do nothing.
        const int* first = std::find(std::begin(kDepths) + 1, std::end(kDepths), bpp);
        if (first == std::end(kDepths)) first = std::begin(kDepths);
        for (const int* depth = first; depth != std::end(kDepths); ++depth)
            screen->TestDisplayMode(kScreenWidth, kScreenHeight, true, *depth);
    }
    screen->TestDisplayMode(kScreenWidth, kScreenHeight, false, 0);
    screen->EndChangeDisplay();
    // The mode recorded is the depth the screen actually ended up with, so asking for 16 can
    // record 32; windowed gives 0.
    const int mode = screen->IsFullScreen() ? GetScreenBppCached() : 0;
    m_lpOwner->SetDisplayMode(mode);
    CheckDisplayMenu(mode);
}

void CMyMenu::CheckDisplayMenu(int mode)
{
    // At most one item, the one equal to mode, is checked and disabled; a mode matching none
    // leaves every item enabled.
    for (const auto& item : kDisplayItems) {
        if (!platform::HasMenuCommand(item.command)) continue;
        platform::CheckMenuCommand(item.command, item.mode == mode);
        platform::EnableMenuCommand(item.command, item.mode != mode);
    }
}

void CMyMenu::ShowVersion(HWND hWnd)
{
    platform::UiHost& host = platform::GetUiHost();
    // The procedure returns false for messages it does not handle, so the host treats them as
    // usual; closing the window and OK both end the dialog with IDOK.
    host.DialogBox(hWnd, menu::VersionDialog(), [&host](UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case platform::WM_INITDIALOG:
            // The version text control is left empty in the template and filled in here.
            host.SetItemText(menu::kVersionText, "1.00");
            return false;
        case WM_CLOSE:
            host.EndDialog(platform::IDOK);
            return true;
        case WM_COMMAND:
            if ((wParam & 0xFFFF) != platform::IDOK) return false;
            host.EndDialog(platform::IDOK);
            return true;
        default:
            return false;
        }
    });
    m_lpOwner->AfterModalUi();
}

void CMyMenu::ShowSoundSettings(HWND hWnd)
{
    CAudioManager* audio = m_lpOwner->GetAudioManager();
    CSaveData* save = m_lpOwner->GetSaveData();
    if (audio == nullptr || save == nullptr) return;
    // The snapshot comes from the audio manager's options, not from the save data.
    const SAudioOptions options = audio->GetOptions();
    const SSoundValues old{options.bUseVoice, options.nVoiceVolume, options.bUseSE,
                           options.nSEVolume, options.nBGMMode,     options.nBGMVolume};
    SSoundValues now = old;
    // The level the music is previewed at while the BGM bar moves.
    int previewed = old.bgmVolume;

    platform::UiHost& host = platform::GetUiHost();
    // Captures by reference, so now, previewed and old are changed in place during the modal
    // DialogBox call.
    const auto procedure = [&](UINT message, WPARAM wParam, LPARAM) -> bool {
        switch (message) {
        case platform::WM_INITDIALOG: {
            for (const std::string& entry : DriveEntries())
                host.AddListEntry(menu::kDriveList, entry);
            host.SetListSelection(menu::kDriveList, save->CDDADrive);
            // The mute boxes are the inverse of the use flags; BGM counts as muted when its mode
            // is 2.
            host.SetCheck(menu::kVoiceMute, !old.useVoice);
            host.SetCheck(menu::kSEMute, !old.useSE);
            host.SetCheck(menu::kBGMMute, old.bgmMode == 2);
            for (int bar : {menu::kVoiceBar, menu::kSEBar, menu::kBGMBar})
                host.SetBarRange(bar, 0, kBarMax);
            // The voice bar starts from the audio options, while the SE and BGM bars start from
            // the save data.
            host.SetBarPos(menu::kVoiceBar, kBarMax - old.voiceVolume);
            host.SetBarPos(menu::kSEBar, kBarMax - save->SEVolume);
            host.SetBarPos(menu::kBGMBar, kBarMax - save->BGMVolume);
            return false;
        }
        case platform::WM_VSCROLL: {
            // The music follows the bar, back to the opening level too.
            const int v = kBarMax - host.GetBarPos(menu::kBGMBar);
            if (v != previewed) {
                previewed = v;
                audio->SetBGMVolume(CAudioManager::VolumeToHundredthsDb(v));
            }
            return true;
        }
        case WM_COMMAND:
            switch (wParam & 0xFFFF) {
            case platform::IDOK:
                // A negative selection (none chosen) becomes 0, the automatic entry.
                save->CDDADrive = std::max(0, host.GetListSelection(menu::kDriveList));
                now.useVoice = !host.GetCheck(menu::kVoiceMute);
                now.voiceVolume = kBarMax - host.GetBarPos(menu::kVoiceBar);
                now.useSE = !host.GetCheck(menu::kSEMute);
                now.seVolume = kBarMax - host.GetBarPos(menu::kSEBar);
                // Checked gives 2; unchecked turns an old 2 into 0 and keeps any other old mode,
                // so old 1 stays 1.
                now.bgmMode = host.GetCheck(menu::kBGMMute) ? 2 : (old.bgmMode == 2 ? 0 : old.bgmMode);
                now.bgmVolume = kBarMax - host.GetBarPos(menu::kBGMBar);
                host.EndDialog(platform::IDOK);
                return true;
            case platform::IDCANCEL:
                // Puts the music back to its opening level after any preview.
                audio->SetBGMVolume(CAudioManager::VolumeToHundredthsDb(old.bgmVolume));
                host.EndDialog(platform::IDCANCEL);
                return true;
            case menu::kDriveList:
                return true;
            default:
                return false;
            }
        case WM_CLOSE:
            // Closing the window takes the cancel path, so the previewed volume is undone as well.
            host.PostCommand(platform::IDCANCEL);
            return true;
        default:
            return false;
        }
    };
    host.DialogBox(hWnd, menu::SoundDialog(), procedure);

    // Each change is stored with its own SetOptions call, starting from the manager's current
    // options.
    SAudioOptions next = audio->GetOptions();
    next.bUseVoice = now.useVoice;
    audio->SetOptions(next);
    if (now.voiceVolume != old.voiceVolume) {
        // A changed voice level first releases the loaded voices and sounds.
        audio->ReleaseVoices();
        audio->ReleaseSounds();
        next.nVoiceVolume = now.voiceVolume;
        audio->SetOptions(next);
    }
    next.bUseSE = now.useSE;
    audio->SetOptions(next);
    if (now.seVolume != old.seVolume) {
        audio->ReleaseSEs();
        audio->ReleaseSounds();
        next.nSEVolume = now.seVolume;
        audio->SetOptions(next);
    }
    if (now.bgmVolume != old.bgmVolume) {
        next.nBGMVolume = now.bgmVolume;
        audio->SetOptions(next);
        // The new BGM level is also applied to the music that is current now.
        audio->SetBGMVolume(CAudioManager::VolumeToHundredthsDb(now.bgmVolume));
    }
    if (now.bgmMode != old.bgmMode) {
        // Stop, new mode, replay: StopBGM keeps the current BGM number, so ReplayBGM restarts that
        // piece under the new mode.
        audio->StopBGM();
        next.nBGMMode = now.bgmMode;
        audio->SetOptions(next);
        audio->ReplayBGM();
    }
    // The save data receives the applied values, which are the opening ones after a cancel.
    save->UseVoice = now.useVoice ? 1 : 0;
    save->VoiceVolume = now.voiceVolume;
    save->UseSE = now.useSE ? 1 : 0;
    save->SEVolume = now.seVolume;
    save->UseBGM = now.bgmMode;
    save->BGMVolume = now.bgmVolume;
    m_lpOwner->AfterModalUi();
}
