// The demo data (build/<preset>/demo-out) against what the game asks of it:
// the ten definition lists the game loads at start-up with the entries its
// scenes, objects and scripts name, the sprite sets with every motion their
// objects bind, the pictures the scenes load by name at the sizes they are
// drawn at, the scene scripts, the trial and game-over scripts, the layouts,
// the court-record files, the name list and the movie. Everything is opened
// with the kit's own readers (CFile with its archive lookup and unscrambling,
// the plane and sprite loaders, CSound), and the folder is checked to ship
// the way the game's data ships: some files in archives of each of the
// kit's three formats, some scrambled.
#include "draw/CFastPlane.h"
#include "draw/DrawTestSupport.h"
#include "file/ArchiveLookup.h"
#include "file/CFile.h"
#include "file/CPlaneLoaderBase.h"
#include "file/FilePath.h"
#include "movie/CMovie.h"
#include "platform/audio/SoundDevice.h"
#include "platform/files/FileSystem.h"
#include "platform/midi/MidiFile.h"
#include "sound/CPCMReaderFactory.h"
#include "sound/CSound.h"
#include "sprite/CSpriteChara.h"
#include "sprite/CSpriteLoader.h"
#include "support/DemoFolderTest.h"
#include "support/ListReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- what the game asks of the data

// How the entries of a list are opened.
enum class Kind { Picture, Sound, Sprite };

// The ten lists CAppMain loads, and the entries the game names in each.
struct SList
{
    const char* file;
    Kind kind;
    int entries;
};
constexpr SList kGameLists[] = {
    {"data/interface/bgm_define.txt", Kind::Sound, 12},   // BGM 0-11 (the music gallery's table)
    {"data/interface/sound_define.txt", Kind::Sound, 1},  // sound 0, the opening demo's
    {"data/interface/se_define.txt", Kind::Sound, 23},    // effects 0-22 (banners 21, 22; gauge 20)
    {"data/interface/voice_define.txt", Kind::Sound, 12}, // bubbles 0-7 (kind + 0, 3 or 5), the script's 8-11
    {"data/interface/sprite_define.txt", Kind::Sprite, 8}, // sets 0-7
    {"data/interface/bg_define.txt", Kind::Picture, 200},  // one picture per unlock mark 0-199
    {"data/interface/sc_define.txt", Kind::Picture, 1},
    {"data/interface/face_define.txt", Kind::Picture, 1},
    {"data/interface/sam_define.txt", Kind::Picture, 39}, // thumbnails 0-37 and the locked cell 38
    {"data/interface/data_define.txt", Kind::Picture, 1},
};

// The lists a layout names, by key, and how their entries are opened.
const std::map<std::string, Kind> kLayoutLists = {
    {"#BG_DEFINE", Kind::Picture},   {"#SC_DEFINE", Kind::Picture},     {"#FACE_DEFINE", Kind::Picture},
    {"#NAME_DEFINE", Kind::Picture}, {"#BUTTON_DEFINE", Kind::Picture}, {"#SE_DEFINE", Kind::Sound},
    {"#VOICE_DEFINE", Kind::Sound},  {"#BGM_DEFINE", Kind::Sound},
};

// The picture gallery's cells: thumbnail entry (t selected, t + 1 plain),
// first picture mark, pictures.
struct SCell
{
    int thumbnail, mark, count;
};
constexpr SCell kGalleryCells[] = {
    {0, 125, 2},  {2, 127, 1},  {4, 162, 1},  {6, 160, 1},  {8, 122, 1},  {10, 132, 1}, {12, 166, 1},
    {14, 133, 1}, {16, 135, 1}, {18, 129, 1}, {20, 140, 1}, {22, 167, 1}, {24, 143, 2}, {26, 148, 1},
    {28, 151, 1}, {30, 153, 1}, {32, 152, 1}, {34, 146, 1}, {36, 199, 1},
};
constexpr int kLockedThumbnail = 38;
constexpr int kCellW = 80, kCellH = 60;
constexpr int kScreenW = 640, kScreenH = 480;

// The music gallery's rows: BGM entries.
constexpr int kMusicRows[] = {0, 1, 3, 4, 5, 10, 7, 11, 9, 8};

// Sprite sets: the motions their objects bind (0 to motions - 1), and the
// motions drawn as alpha sources.
struct SSet
{
    int set, motions, alphaFirst, alphaLast; // alphaFirst -1: none
};
constexpr SSet kSpriteSets[] = {
    {0, 4, -1, -1},  // title items: new game, load, gallery, quit
    {1, 50, -1, -1}, // fixed window: plain window, plate, record, panels, marks, cursors 0-27, bubbles 28-49
    {2, 21, 0, 14},  // fixed text: labels 0-14, captions 15-16, banner halves 17-20
    {3, 3, -1, -1},  // bubbles: wait, objection, present
    {4, 6, -1, -1},  // scenario select: cards 0-3, arrows 4-5
    {5, 5, -1, -1},  // load items
    {6, 2, -1, -1},  // gallery menu items
    {7, 20, 0, 19},  // music titles, plain 0-9 and selected 10-19, drawn by their alpha
};

// Pictures the scenes and effects load by name; 0 x 0: any size.
struct SPicture
{
    const char* file;
    int w, h;
};
constexpr SPicture kNamedPictures[] = {
    {"data/images/pointer.bmp", 0, 0},
    {"data/images/logo/logo.kzb", 0, 0},
    {"data/images/opdemo/opdemo_bg.bmp", kScreenW, kScreenH},
    {"data/images/opdemo/opdemo_txt.kzb", 0, 0},
    {"data/images/title/title_bg.bmp", kScreenW, kScreenH},
    {"data/images/debug.bmp", 300, 240}, // five chapters by six parts of 60 x 40
    {"data/images/gallery/gallery_menu.bmp", kScreenW, kScreenH},
    {"data/images/gallery/gallery_cg.bmp", kScreenW, kScreenH},
    {"data/images/gallery/gallery_music.bmp", kScreenW, kScreenH},
    {"data/images/select/scenario_select_bg.bmp", kScreenW, kScreenH},
    {"data/images/load/load_bg.bmp", kScreenW, kScreenH},
    {"data/images/staff/credit.bmp", kScreenW, kScreenH},
    {"data/images/debugmode/debugmode.bmp", kScreenW, kScreenH},
    {"data/images/debugmode/debugmode_waku.bmp", 0, 0},
    {"data/images/debugmode/debugmode_text.bmp", 0, 0},
    {"data/images/effect/snow.bmp", 0, 0},
    {"data/images/effect/rain.bmp", 0, 0},
    {"data/images/effect/light.bmp", kScreenW, kScreenH}, // ramped against the 640 x 480 work picture
    {"data/images/effect/light2.bmp", 0, 0},
};

const char* const kTrialScript = "data/scenario/dorvenka_trial.html";
const char* const kGameOverScripts[] = {"data/scenario/gameover1.html", "data/scenario/gameover2_3.html",
                                        "data/scenario/gameover2_6.html", "data/scenario/gameover3.html",
                                        "data/scenario/gameover4.html"};
const char* const kLayouts[] = {"data/interface/layout/layout_define_full.txt",
                                "data/interface/layout/layout_define_window.txt",
                                "data/interface/layout/layout_define_hukidasi.txt"};
const char* const kSceneScripts[] = {"data/scenario/bluesky.ssf", "data/scenario/credit.ssf",
                                     "data/scenario/telop.ssf"};
const char* const kRecordDefines = "data/interface/data_define.txt";
const char* const kRecordDetails = "data/interface/data_detail.txt";
const char* const kNameList = "data/interface/name_list.txt";
const char* const kMovie = "movie/dorvmovie_high.mpg";
constexpr int kPictureMarks = 200;

// ---- reading

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A whole file as the kit reads it (disk or archive, unscrambled).
bool ReadKit(const std::string& name, std::string* text)
{
    CFile file;
    if (file.Read(name) != 0) return false;
    text->assign(static_cast<const char*>(file.GetMemory()), file.GetSize());
    return true;
}

// The lines of a file as the kit's line reader gives them (lines of up to
// size - 2 bytes; a longer one fails the test).
std::vector<std::string> KitLines(const std::string& name, int size = 256)
{
    std::vector<std::string> lines;
    CFile file;
    EXPECT_EQ(file.Read(name), 0) << name;
    std::vector<char> buffer(size);
    for (;;) {
        const int r = file.ReadLine(buffer.data(), size);
        if (r == 1 || r == 3) break;
        EXPECT_EQ(r, 0) << name << ": line " << lines.size() << " is too long";
        lines.emplace_back(buffer.data());
    }
    return lines;
}

std::vector<std::string> ListNames(const std::string& list)
{
    ListReader reader;
    EXPECT_EQ(reader.LoadListFile(list), 0) << list;
    std::vector<std::string> names;
    for (const auto& entry : reader.Entries())
        names.push_back(entry.first);
    return names;
}

bool IsMidi(const std::string& name)
{
    return Lower(name.substr(name.rfind('.') + 1)) == "mid";
}

// A sound entry opens: MIDI files parse (the game plays them from a copy of
// the data it reads), everything else loads as a whole-file sound.
void ExpectSoundOpens(const std::string& name)
{
    if (IsMidi(name)) {
        std::string data;
        ASSERT_TRUE(ReadKit(name, &data)) << name;
        platform::MidiFile midi;
        std::string error;
        EXPECT_TRUE(midi.Parse(reinterpret_cast<const BYTE*>(data.data()), data.size(), &error))
            << name << error;
        return;
    }
    CSound sound;
    EXPECT_EQ(sound.Load(name), 0) << name;
    EXPECT_GT(sound.GetLength(), 0) << name;
}

// The size of a picture loaded by name into a plane, or {-1, -1}.
std::pair<int, int> PictureSize(const std::string& name)
{
    CFastPlane plane;
    if (plane.Load(name, false) != 0 || !plane.IsLoaded()) return {-1, -1};
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    return {w, h};
}

std::pair<int, int> PlaneSize(CPlaneBase* plane)
{
    if (!plane || !plane->IsLoaded()) return {-1, -1};
    int w = 0, h = 0;
    plane->GetSize(&w, &h);
    return {w, h};
}

// The base name of a court-record define line: the text before its last ".",
// after the last "/" before that.
std::string DefineName(const std::string& line)
{
    const std::size_t dot = line.rfind('.');
    if (dot == std::string::npos) return "";
    const std::size_t slash = line.rfind('/', dot);
    const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
    return line.substr(from, dot - from);
}

// Lines of the court-record files that are not read: empty ones and those
// whose first or second byte is "/".
bool Skipped(const std::string& line)
{
    return line.empty() || line[0] == '/' || (line.size() > 1 && line[1] == '/');
}

// The court records: one a line that is not skipped.
std::vector<std::string> RecordLines()
{
    std::vector<std::string> lines;
    for (const std::string& line : KitLines(kRecordDetails, 512))
        if (!Skipped(line)) lines.push_back(line);
    return lines;
}

// Separators of the script lines: blank, tab, comma.
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}
void SkipSeparators(const std::string& s, std::size_t* p)
{
    while (*p < s.size() && IsSeparator(s[*p]))
        ++*p;
}
bool ReadNumber(const std::string& s, std::size_t* p, int* n)
{
    SkipSeparators(s, p);
    std::size_t q = *p + (*p < s.size() && s[*p] == '-');
    if (q >= s.size() || !std::isdigit(static_cast<unsigned char>(s[q]))) return false;
    while (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q])))
        ++q;
    *n = std::stoi(s.substr(*p, q - *p));
    *p = q;
    return true;
}
bool ReadQuoted(const std::string& s, std::size_t* p, std::string* text)
{
    SkipSeparators(s, p);
    if (*p >= s.size() || s[*p] != '"') return false;
    const std::size_t end = s.find('"', *p + 1);
    if (end == std::string::npos) return false;
    *text = s.substr(*p + 1, end - *p - 1);
    *p = end + 1;
    return true;
}

class GameData : public DemoFolderTest
{
  protected:
    int Count(const std::string& list) { return static_cast<int>(ListNames(list).size()); }
};

TEST_F(GameData, EveryListTheGameLoadsHoldsItsEntriesAndEachOpens)
{
    for (const SList& list : kGameLists) {
        SCOPED_TRACE(list.file);
        const std::vector<std::string> names = ListNames(list.file);
        EXPECT_GE(static_cast<int>(names.size()), list.entries);
        if (list.kind == Kind::Sound) {
            for (const std::string& name : names)
                ExpectSoundOpens(name);
        } else if (list.kind == Kind::Picture) {
            CPlaneLoaderBase<CFastPlane> loader;
            ASSERT_EQ(loader.LoadListFile(list.file), 0);
            for (int i = 0; i < loader.GetSize(); ++i)
                EXPECT_GT(PlaneSize(loader.GetPlane(i)).first, 0) << "entry " << i << " " << names[i];
        } else {
            CSpriteLoader loader;
            ASSERT_EQ(loader.LoadListFile(list.file), 0);
            for (int i = 0; i < loader.GetSize(); ++i)
                EXPECT_NE(loader.GetSprite(i), nullptr) << "set " << i << " " << names[i];
        }
    }
    EXPECT_TRUE(LogMessages().empty()) << LogMessages().front();
}

TEST_F(GameData, TheGalleriesFindEveryThumbnailPictureAndPiece)
{
    CPlaneLoaderBase<CFastPlane> thumbnails, pictures;
    ASSERT_EQ(thumbnails.LoadListFile("data/interface/sam_define.txt"), 0);
    ASSERT_EQ(pictures.LoadListFile("data/interface/bg_define.txt"), 0);
    const std::pair<int, int> cell{kCellW, kCellH}, screen{kScreenW, kScreenH};
    EXPECT_EQ(PlaneSize(thumbnails.GetPlane(kLockedThumbnail)), cell);
    for (const SCell& c : kGalleryCells) {
        EXPECT_EQ(PlaneSize(thumbnails.GetPlane(c.thumbnail)), cell) << "thumbnail " << c.thumbnail;
        EXPECT_EQ(PlaneSize(thumbnails.GetPlane(c.thumbnail + 1)), cell) << "thumbnail " << c.thumbnail + 1;
        for (int k = 0; k < c.count; ++k)
            EXPECT_EQ(PlaneSize(pictures.GetPlane(c.mark + k)), screen) << "picture " << c.mark + k;
    }
    EXPECT_GE(pictures.GetSize(), kPictureMarks);
    const int pieces = Count("data/interface/bgm_define.txt");
    for (int entry : kMusicRows)
        EXPECT_LT(entry, pieces);
}

TEST_F(GameData, SpriteSetsHoldEveryMotionTheirObjectsBind)
{
    CSpriteLoader loader;
    ASSERT_EQ(loader.LoadListFile("data/interface/sprite_define.txt"), 0);
    for (const SSet& s : kSpriteSets) {
        SCOPED_TRACE("set " + std::to_string(s.set));
        ASSERT_NE(loader.GetSprite(s.set), nullptr);
        CSpriteChara* chara = loader.GetChara(s.set);
        ASSERT_GE(chara->GetSpriteMax(), s.motions);
        for (int m = 0; m < s.motions; ++m) {
            CSpriteBase& motion = chara->m_aSpriteBase[m];
            ASSERT_GT(motion.GetFrameCount(), 0) << "motion " << m;
            const SSpriteFrame* frame = motion.GetFrame(0);
            ASSERT_TRUE(frame->lpPlane != nullptr && frame->lpPlane->IsLoaded()) << "motion " << m;
            int w = 0, h = 0;
            frame->lpPlane->GetSize(&w, &h);
            const RECT& r = frame->rcRect;
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= w &&
                        r.bottom <= h)
                << "motion " << m;
            if (m >= s.alphaFirst && m <= s.alphaLast) {
                EXPECT_TRUE(frame->lpPlane->IsAlpha()) << "motion " << m;
            }
        }
    }
    EXPECT_TRUE(LogMessages().empty()) << LogMessages().front();
}

TEST_F(GameData, EveryPictureTheScenesLoadByNameIsThere)
{
    for (const SPicture& p : kNamedPictures) {
        SCOPED_TRACE(p.file);
        const auto [w, h] = PictureSize(p.file);
        ASSERT_GT(w, 0);
        if (p.w == 0) continue;
        EXPECT_EQ(w, p.w);
        EXPECT_EQ(h, p.h);
    }
}

// The commands of the scene scripts that name data, by keyword; the others
// are listed so that a keyword is never taken for a shorter one.
enum class ScriptArg {
    None,
    Picture,            // S file
    PictureAfterNumber, // N layer, S file
    Music,              // S file
    Entry,              // N entry of the command's list
    SoundNext,          // the sound entry after the last one played
    Mark                // N group, N picture mark
};
struct SScriptCommand
{
    ScriptArg arg;
    const char* list = nullptr;
};
const char* const kBgmList = "data/interface/bgm_define.txt";
const char* const kSeList = "data/interface/se_define.txt";
const char* const kSoundList = "data/interface/sound_define.txt";
const char* const kVoiceList = "data/interface/voice_define.txt";
const std::map<std::string, SScriptCommand> kScriptCommands = {
    {"#black", {ScriptArg::None}},
    {"#bgclear", {ScriptArg::None}},
    {"#bg", {ScriptArg::Picture}},
    {"#bgmfadeout", {ScriptArg::None}},
    {"#bgmreset", {ScriptArg::None}},
    {"#bgmstop", {ScriptArg::None}},
    {"#bgm_noloop", {ScriptArg::Entry, kBgmList}},
    {"#bgm", {ScriptArg::Entry, kBgmList}},
    {"#music", {ScriptArg::Music}},
    {"#load", {ScriptArg::Picture}},
    {"#setfillcolor", {ScriptArg::None}},
    {"#se", {ScriptArg::Entry, kSeList}},
    {"#soundwait", {ScriptArg::None}},
    {"#soundnext", {ScriptArg::SoundNext, kSoundList}},
    {"#sound", {ScriptArg::Entry, kSoundList}},
    {"#voice", {ScriptArg::Entry, kVoiceList}},
    {"#fadein", {ScriptArg::None}},
    {"#fadeout", {ScriptArg::None}},
    {"#cutin", {ScriptArg::Picture}},
    {"#cutout", {ScriptArg::None}},
    {"#layerin", {ScriptArg::PictureAfterNumber}},
    {"#layerout", {ScriptArg::None}},
    {"#layerscrollon", {ScriptArg::None}},
    {"#layerscrolloff", {ScriptArg::None}},
    {"#textpos", {ScriptArg::None}},
    {"#texthalf", {ScriptArg::None}},
    {"#textclear", {ScriptArg::None}},
    {"#textscrollon", {ScriptArg::None}},
    {"#textscrolloff", {ScriptArg::None}},
    {"#textsize", {ScriptArg::None}},
    {"#wait", {ScriptArg::None}},
    {"#keywait", {ScriptArg::None}},
    {"#gameoption", {ScriptArg::Mark}},
};

TEST_F(GameData, SceneScriptsNameWhatTheDataHolds)
{
    std::map<std::string, int> entries;
    for (const char* list : {kBgmList, kSeList, kSoundList, kVoiceList})
        entries[list] = Count(list);
    for (const char* script : kSceneScripts) {
        int commands = 0;
        int currentSound = -1;
        for (const std::string& line : KitLines(script)) {
            SCOPED_TRACE(std::string(script) + ": " + line);
            std::size_t p = 0;
            SkipSeparators(line, &p);
            if (line.compare(p, 2, "//") == 0 || line.compare(p, 1, "#") != 0) continue;
            // The longest keyword the line begins with, without regard to case.
            const std::string rest = Lower(line.substr(p));
            std::string keyword;
            for (const auto& [word, command] : kScriptCommands)
                if (rest.compare(0, word.size(), word) == 0 && word.size() > keyword.size()) keyword = word;
            ASSERT_FALSE(keyword.empty()) << "no command of the scene scripts";
            ++commands;
            p += keyword.size();
            const SScriptCommand& command = kScriptCommands.at(keyword);
            std::string file;
            int n = 0;
            switch (command.arg) {
            case ScriptArg::None:
                break;
            case ScriptArg::PictureAfterNumber:
                ASSERT_TRUE(ReadNumber(line, &p, &n));
                [[fallthrough]];
            case ScriptArg::Picture:
                ASSERT_TRUE(ReadQuoted(line, &p, &file));
                EXPECT_GT(PictureSize(file).first, 0) << file;
                break;
            case ScriptArg::Music:
                ASSERT_TRUE(ReadQuoted(line, &p, &file));
                ExpectSoundOpens(file);
                break;
            case ScriptArg::SoundNext:
                n = ++currentSound;
                EXPECT_TRUE(n >= 0 && n < entries[command.list]) << n;
                break;
            case ScriptArg::Entry:
                ASSERT_TRUE(ReadNumber(line, &p, &n));
                EXPECT_TRUE(n >= 0 && n < entries[command.list]) << n;
                if (command.list == kSoundList) currentSound = n;
                break;
            case ScriptArg::Mark:
                ASSERT_TRUE(ReadNumber(line, &p, &n) && ReadNumber(line, &p, &n));
                EXPECT_TRUE(n >= 0 && n < kPictureMarks) << n;
                break;
            }
        }
        EXPECT_GT(commands, 0) << script;
    }
}

// What each number of a tag of the trial and game-over scripts names.
enum class Names {
    Bg,
    Sc,
    Face,
    Name, // the name plate's picture and the name list's line
    Se,
    Bgm,
    Voice,
    Record,
    Data,    // a picture of the court record's data list
    Slot,    // stand-chara slot and face mark 0-2
    Layer,   // picture and effect layers 0-15
    Effect,  // the game's scenario effects 0-9
    Option,  // game options 0-15
    Window,  // message windows, their styles and the interfaces 0-2
    Entry,   // selection, destination and speaking entries 1-5
    DataByte // DATA 0-255
};
struct STag
{
    std::vector<Names> args;
    bool stops = false; // -1 as the first number stops
};
const std::map<std::string, STag> kTrialTags = {
    {"bgcg", {{Names::Bg}}},
    {"fgcg", {{Names::Bg}}},
    {"layercg", {{Names::Layer, Names::Bg}}},
    {"standcharain", {{Names::Sc, Names::Slot}}},
    {"standcharaout", {{Names::Slot}}},
    {"nameplate", {{Names::Name}}},
    {"facemark", {{Names::Slot, Names::Face}}},
    {"seplay", {{Names::Se}}},
    {"sestop", {{Names::Se}, true}},
    {"bgmplay", {{Names::Bgm}, true}},
    {"voiceplay", {{Names::Voice}, true}},
    {"effecton", {{Names::Layer, Names::Effect}}},
    {"effectchange", {{Names::Layer}}},
    {"effectoff", {{Names::Layer}}},
    {"effectbg", {{Names::Layer, Names::Bg}}},
    {"gameoption", {{Names::Option}}},
    {"typewriter", {{Names::Se}}},
    {"meswindowlockon", {{Names::Window}}},
    {"meswindowlockoff", {{Names::Window}}},
    {"meswindowtype", {{Names::Window, Names::Window}}},
    {"changeinterface", {{Names::Window}}},
    {"thrustitem", {{Names::Record}}},
    {"addkuraeitem", {{Names::Record}}},
    {"kuraeitem", {{Names::Record}}},
    {"setitem", {{Names::Record}}},
    {"additem", {{Names::Record}}},
    {"removeitem", {{Names::Record}}},
    {"lawyeritemshow", {{Names::Data}}},
    {"prosecutoritemshow", {{Names::Data}}},
    {"addshowitem", {{Names::Record}}},
    {"addselectitem", {{Names::Entry}}},
    {"adddestination", {{Names::Entry}}},
    {"addspeaking", {{Names::Entry}}},
    {"addmask", {{Names::Bg}}},
    {"setflag", {{Names::DataByte}}},
};

// Where the court record holds up a data picture: the prosecutor's at the
// top left, the lawyer's at the top right, both 16 from the top.
const std::map<std::string, int> kHeldUpAt = {{"prosecutoritemshow", 16}, {"lawyeritemshow", 448}};
constexpr int kHeldUpY = 16;
// The plain message window's frame stands 26 above the message origin.
constexpr int kFrameAboveText = 26;

struct STagUse
{
    std::string word; // lower case
    std::vector<int> numbers;
};

// Every tag of a scenario text with its leading numbers (comments skipped).
std::vector<STagUse> TagUses(const std::string& text)
{
    std::vector<STagUse> uses;
    for (std::size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1)) {
        if (text.compare(i, 4, "<!--") == 0) {
            i = text.find("-->", i);
            if (i == std::string::npos) break;
            continue;
        }
        const std::size_t end = text.find('>', i);
        if (end == std::string::npos) break;
        const std::string tag = text.substr(i + 1, end - i - 1);
        std::size_t p = 0;
        while (p < tag.size() && !IsSeparator(tag[p]))
            ++p;
        STagUse use{Lower(tag.substr(0, p)), {}};
        int n = 0;
        while (ReadNumber(tag, &p, &n))
            use.numbers.push_back(n);
        uses.push_back(use);
    }
    return uses;
}

TEST_F(GameData, TrialAndGameOverScriptsNameWhatTheDataHolds)
{
    const int names =
        std::min(Count("data/interface/name_define.txt"), static_cast<int>(KitLines(kNameList).size()));
    const int records = static_cast<int>(RecordLines().size());
    const std::map<Names, std::pair<int, int>> range = {
        {Names::Bg, {0, Count("data/interface/bg_define.txt")}},
        {Names::Sc, {0, Count("data/interface/sc_define.txt")}},
        {Names::Face, {0, Count("data/interface/face_define.txt")}},
        {Names::Name, {0, names}},
        {Names::Se, {0, Count("data/interface/se_define.txt")}},
        {Names::Bgm, {0, Count("data/interface/bgm_define.txt")}},
        {Names::Voice, {0, Count("data/interface/voice_define.txt")}},
        {Names::Record, {0, records}},
        {Names::Data, {0, Count(kRecordDefines)}},
        {Names::Slot, {0, 3}},
        {Names::Layer, {0, 16}},
        {Names::Effect, {0, 10}},
        {Names::Option, {0, 16}},
        {Names::Window, {0, 3}},
        {Names::Entry, {1, 6}},
        {Names::DataByte, {0, 256}},
    };
    std::vector<std::string> scripts(std::begin(kGameOverScripts), std::end(kGameOverScripts));
    scripts.insert(scripts.begin(), kTrialScript);
    std::set<int> masks;
    std::map<int, int> heldUp; // data picture -> the x it is held up at
    for (const std::string& script : scripts) {
        std::string text;
        ASSERT_TRUE(ReadKit(script, &text)) << script;
        int named = 0;
        for (const STagUse& use : TagUses(text)) {
            const auto tag = kTrialTags.find(use.word);
            if (tag == kTrialTags.end()) continue;
            ++named;
            for (std::size_t k = 0; k < use.numbers.size() && k < tag->second.args.size(); ++k) {
                const int n = use.numbers[k];
                if (k == 0 && tag->second.stops && n == -1) continue;
                const auto [lo, hi] = range.at(tag->second.args[k]);
                EXPECT_TRUE(n >= lo && n < hi)
                    << script << ": <" << use.word << "> number " << k << " is " << n;
            }
            if (use.word == "addmask" && !use.numbers.empty()) masks.insert(use.numbers[0]);
            const auto at = kHeldUpAt.find(use.word);
            if (at != kHeldUpAt.end() && !use.numbers.empty()) heldUp[use.numbers[0]] = at->second;
        }
        EXPECT_GT(named, 0) << script;
    }
    // The inspection mask is read under the mouse, over the whole screen.
    ASSERT_FALSE(masks.empty());
    CPlaneLoaderBase<CFastPlane> bg;
    ASSERT_EQ(bg.LoadListFile("data/interface/bg_define.txt"), 0);
    for (int mask : masks)
        EXPECT_EQ(PlaneSize(bg.GetPlane(mask)), std::make_pair(kScreenW, kScreenH)) << "mask " << mask;
    // A picture held up beside the speaker stands whole on the screen, above
    // the message window.
    ASSERT_FALSE(heldUp.empty());
    int windowTop = 0;
    for (const std::string& line : KitLines(kLayouts[1])) {
        if (Lower(line).rfind("#mes_xy", 0) != 0) continue;
        std::size_t p = std::strlen("#mes_xy");
        int x = 0;
        ASSERT_TRUE(ReadNumber(line, &p, &x) && ReadNumber(line, &p, &windowTop)) << line;
    }
    windowTop -= kFrameAboveText;
    ASSERT_GT(windowTop, 0);
    CPlaneLoaderBase<CFastPlane> data;
    ASSERT_EQ(data.LoadListFile(kRecordDefines), 0);
    for (const auto& [picture, x] : heldUp) {
        const auto [w, h] = PlaneSize(data.GetPlane(picture));
        EXPECT_GT(w, 0) << "data picture " << picture;
        EXPECT_LE(x + w, kScreenW) << "data picture " << picture;
        EXPECT_LE(kHeldUpY + h, windowTop) << "data picture " << picture;
    }
}

TEST_F(GameData, LayoutsNameListsWhoseEntriesOpen)
{
    for (const char* layout : kLayouts) {
        SCOPED_TRACE(layout);
        int lists = 0;
        for (const std::string& line : KitLines(layout)) {
            std::size_t p = 0;
            SkipSeparators(line, &p);
            const std::size_t blank = line.find_first_of(" \t", p);
            const auto key =
                kLayoutLists.find(line.substr(p, blank == std::string::npos ? blank : blank - p));
            if (key == kLayoutLists.end()) continue;
            ++lists;
            std::size_t q = std::min(blank, line.size());
            SkipSeparators(line, &q);
            std::string list = line.substr(q);
            list.erase(std::remove(list.begin(), list.end(), '"'), list.end());
            SCOPED_TRACE(list);
            const std::vector<std::string> entries = ListNames(list);
            EXPECT_FALSE(entries.empty());
            if (key->second == Kind::Sound) continue; // the game's own lists, opened above
            CPlaneLoaderBase<CFastPlane> loader;
            ASSERT_EQ(loader.LoadListFile(list), 0);
            for (int i = 0; i < loader.GetSize(); ++i)
                EXPECT_GT(PlaneSize(loader.GetPlane(i)).first, 0) << entries[i];
        }
        // Every layout names at least the name-plate and button pictures.
        EXPECT_GE(lists, 2);
    }
}

// The RMS level of a 16-bit sound, in dB below full scale, read through the
// PCM readers the game plays it with.
double LevelDb(const std::string& name)
{
    CPCMReaderFactory factory;
    zeltLib::IztPCMstream* reader = factory.CreateReader(name);
    EXPECT_NE(reader, nullptr) << name;
    if (!reader) return 0;
    EXPECT_EQ(reader->GetFormat()->bitsPerSample, 16) << name;
    reader->SetLoop(false);
    // The first ten seconds at most.
    const DWORD most = reader->MsToBytes(10000);
    std::vector<BYTE> bytes(1 << 16);
    double sum = 0;
    long long samples = 0;
    DWORD total = 0;
    for (DWORD n; total < most && (n = reader->Read(bytes.data(), static_cast<DWORD>(bytes.size()))) > 0;
         total += n)
        for (DWORD i = 0; i + 1 < n; i += 2) {
            std::int16_t s = 0;
            std::memcpy(&s, bytes.data() + i, 2);
            sum += static_cast<double>(s) * s;
            ++samples;
        }
    reader->Release();
    EXPECT_GT(samples, 0) << name;
    return samples ? 10 * std::log10(sum / samples / (32768.0 * 32768.0)) : 0;
}

// The lobby's crowd loop (effect 6) plays on its own under the talk there:
// a background, no louder than the courtroom's music (BGM 0) the player has
// just heard.
TEST_F(GameData, TheCrowdLoopIsNoLouderThanTheCourtMusic)
{
    const std::vector<std::string> effects = ListNames("data/interface/se_define.txt");
    const std::vector<std::string> music = ListNames("data/interface/bgm_define.txt");
    ASSERT_GT(effects.size(), 6u);
    ASSERT_GT(music.size(), 0u);
    EXPECT_LE(LevelDb(effects[6]), LevelDb(music[0]) + 1.0);
}

// A layout is read again at every change of interface; a sound list it
// named would be loaded anew each time, which frees every entry of it, the
// music, the voice and the effects playing among them. The game loads its
// sound lists once at start-up, so its layouts name none.
TEST_F(GameData, LayoutsNameNoSoundList)
{
    for (const char* layout : kLayouts)
        for (const std::string& line : KitLines(layout)) {
            std::size_t p = 0;
            SkipSeparators(line, &p);
            for (const char* key : {"#SE_DEFINE", "#VOICE_DEFINE", "#BGM_DEFINE"})
                EXPECT_NE(Lower(line.substr(p, std::strlen(key))), Lower(key)) << layout << ": " << line;
        }
}

TEST_F(GameData, CourtRecordAndNameListsHoldWhatTheTrialShows)
{
    std::vector<std::string> defines;
    for (const std::string& line : KitLines(kRecordDefines, 512))
        if (!Skipped(line) && !DefineName(line).empty()) defines.push_back(DefineName(line));
    int records = 0, items = 0, people = 0;
    for (const std::string& line : RecordLines()) {
        SCOPED_TRACE(line);
        ++records;
        std::vector<std::string> words;
        std::size_t p = 0;
        while (words.size() < 3) {
            while (p < line.size() && line[p] == ' ')
                ++p;
            const std::size_t end = std::min(line.find(' ', p), line.size());
            words.push_back(line.substr(p, end - p));
            p = end;
        }
        EXPECT_FALSE(words[0].empty());
        items += words[1] == "item";
        people += words[1] == "man";
        EXPECT_TRUE(words[1] == "item" || words[1] == "man");
        // A detail picture, when the record has one, is a define of the list.
        if (!words[2].empty()) {
            EXPECT_NE(std::find(defines.begin(), defines.end(), words[2]), defines.end());
        }
    }
    // Record i's list picture is data picture i.
    EXPECT_GE(static_cast<int>(defines.size()), records);
    EXPECT_GT(items, 0);
    EXPECT_GT(people, 0);
    // One name a line, every line a name (the numbers the trial uses are
    // checked with its script).
    EXPECT_FALSE(KitLines(kNameList).empty());
}

TEST_F(GameData, TheMovieOpensFromDiskWithPictureAndSound)
{
    // The movie is never looked up in an archive.
    ASSERT_TRUE(fs::is_regular_file(DemoOut() + "/" + kMovie));
    CMovie movie;
    ASSERT_EQ(movie.Open(kMovie), 0);
    EXPECT_TRUE(movie.HasVideo());
    EXPECT_TRUE(movie.HasAudio());
    EXPECT_GT(movie.GetLength(), 0);
    movie.Close();
}

// ---- how the data ships

std::string DiskBytes(const std::string& rel, std::size_t count)
{
    std::ifstream in(DemoOut() + "/" + rel, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The archive beside the nearest enclosing folder of a relative name.
std::string ArchiveOf(const std::string& rel)
{
    for (fs::path dir = fs::path(rel).parent_path(); !dir.empty(); dir = dir.parent_path()) {
        const std::string archive = dir.generic_string() + ".dat";
        if (fs::is_regular_file(DemoOut() + "/" + archive)) return archive;
    }
    return "";
}

TEST_F(GameData, SomeFilesShipInArchivesOfEachFormatAndSomeScrambled)
{
    // Every file the game opens by name or through a list.
    std::set<std::string> files;
    for (const SList& list : kGameLists) {
        files.insert(list.file);
        if (list.kind != Kind::Sprite)
            for (const std::string& name : ListNames(list.file))
                files.insert(name);
    }
    for (const char* layout : kLayouts)
        files.insert(layout);
    for (const char* list : {"data/interface/name_define.txt", "data/interface/button_define.txt"}) {
        files.insert(list);
        for (const std::string& name : ListNames(list))
            files.insert(name);
    }
    for (const SPicture& p : kNamedPictures)
        files.insert(p.file);
    for (const char* script : kSceneScripts)
        files.insert(script);
    for (const char* script : kGameOverScripts)
        files.insert(script);
    for (const char* name : {kTrialScript, kRecordDetails, kNameList})
        files.insert(name);

    std::set<std::string> formats;
    int packed = 0, scrambled = 0;
    for (const std::string& rel : files) {
        SCOPED_TRACE(rel);
        std::string data;
        ASSERT_TRUE(ReadKit(rel, &data));
        if (fs::is_regular_file(DemoOut() + "/" + rel)) {
            if (DiskBytes(rel, 4) != "VPK1") continue;
            ++scrambled;
            EXPECT_NE(data.rfind("VPK1", 0), 0u); // read back without the marker
            continue;
        }
        SArchiveEntry entry;
        ASSERT_TRUE(FindInArchives(MakeFullPath(rel), &entry));
        std::fclose(entry.lpArchive);
        EXPECT_EQ(data.size(), entry.dwSize);
        packed += entry.bPacked;
        const std::string archive = ArchiveOf(rel);
        ASSERT_FALSE(archive.empty());
        formats.insert(DiskBytes(archive, 8));
    }
    EXPECT_EQ(formats, (std::set<std::string>{"vemopack", "vemopkEx", "vemopkDx"}));
    EXPECT_GT(packed, 0);
    EXPECT_GE(scrambled, 2);
}

} // namespace
