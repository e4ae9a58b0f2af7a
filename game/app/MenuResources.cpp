/*
 * Describes the game's resources as data: the main menu tree, the version dialog and the sound
 * dialog, built from the command and control ids in the header. The menu code uses these ids to
 * match commands and fill or read controls.
 */
#include "game/app/MenuResources.h"

namespace menu {
namespace {

using platform::ControlKind;

// Statics that are never addressed share ids below zero.
constexpr int kNoId = -1;

// Builds one control from its kind, id, text and its left, top, right and bottom edges, which are
// edges, not a width and height.
platform::DialogControl Item(ControlKind kind, int id, const char* text, int left, int top, int right,
                             int bottom)
{
    return platform::DialogControl{kind, id, text, RECT{left, top, right, bottom}};
}

} // namespace

// Entries with command 0 open submenus. Only the window and the 16-bit full-screen display
// commands appear, so choosing full screen tries 16, 24 and 32; CheckDisplayMenu skips the other
// three display ids.
std::vector<platform::MenuItem> MainMenu()
{
    using platform::MenuItem;
    return {
        MenuItem{"終了", kQuit, {}},
        MenuItem{"ファイル", 0, {MenuItem{"セーブ", kSave, {}}, MenuItem{"ロード", kLoad, {}}}},
        MenuItem{
            "環境設定",
            0,
            {MenuItem{"画面モード",
                      0,
                      {MenuItem{"ウィンドウ", kWindow, {}}, MenuItem{"フルスクリーン", kFullScreen16, {}}}},
             MenuItem{"音源設定", kSoundSettings, {}}}},
        MenuItem{"タイトルに戻る", kBackToTitle, {}},
        MenuItem{"バージョン", kVersion, {}},
    };
}

// The control with kVersionText is created empty; ShowVersion writes the number into it when the
// dialog opens.
platform::DialogTemplate VersionDialog()
{
    platform::DialogTemplate d;
    d.caption = "バージョン";
    d.width = 240;
    d.height = 120;
    d.controls = {
        Item(ControlKind::Static, kNoId, "dorvenka", 16, 14, 224, 34),
        Item(ControlKind::Static, kNoId, "バージョン", 16, 44, 96, 64),
        Item(ControlKind::Static, kVersionText, "", 104, 44, 224, 64),
        Item(ControlKind::DefaultButton, platform::IDOK, "OK", 80, 82, 160, 106),
    };
    return d;
}

platform::DialogTemplate SoundDialog()
{
    // Every label has room for its characters inside its own control (the
    // dialog font is 16 pixels: three characters under a bar take 48), so
    // the bars' labels stand apart under their bars.
    platform::DialogTemplate d;
    d.caption = "音源設定";
    d.width = 440;
    d.height = 250;
    // The three track bars carry their labels as control text; their ids and the mute check box
    // ids are the ones ShowSoundSettings reads on OK.
    d.controls = {
        Item(ControlKind::GroupBox, kNoId, "音量調整", 10, 10, 250, 236),
        Item(ControlKind::Static, kNoId, "大きい", 18, 34, 70, 54),
        Item(ControlKind::Static, kNoId, "小さい", 18, 156, 70, 176),
        Item(ControlKind::VerticalTrackBar, kVoiceBar, "ボイス", 76, 34, 128, 196),
        Item(ControlKind::VerticalTrackBar, kSEBar, "効果音", 134, 34, 186, 196),
        Item(ControlKind::VerticalTrackBar, kBGMBar, "BGM", 192, 34, 244, 196),
        Item(ControlKind::GroupBox, kNoId, "ミュート", 260, 10, 430, 120),
        Item(ControlKind::CheckBox, kVoiceMute, "ボイス", 270, 34, 420, 56),
        Item(ControlKind::CheckBox, kSEMute, "効果音", 270, 60, 420, 82),
        Item(ControlKind::CheckBox, kBGMMute, "BGM", 270, 86, 420, 108),
        Item(ControlKind::Static, kNoId, "ＣＤＤＡドライブ設定", 260, 130, 430, 150),
        Item(ControlKind::DropDownList, kDriveList, "", 260, 152, 430, 174),
        Item(ControlKind::Button, platform::IDOK, "OK", 260, 208, 340, 232),
        Item(ControlKind::Button, platform::IDCANCEL, "ｷｬﾝｾﾙ", 350, 208, 430, 232),
    };
    return d;
}

} // namespace menu
