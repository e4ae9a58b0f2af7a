// Checks the demo data folder that demo/make-demo writes (build/<preset>/
// demo-out; the build makes it before this test) with the kit's own readers:
// every definition list parses and names what its sources name, every
// picture loads into a plane of the game's 16-bit screen, every sprite file
// loads, every sound opens, the archives and the scrambled file read back
// through CFile, the texts are Shift-JIS with CR LF lines, and the scenario
// only names pictures and sounds that the lists hold.
#include "draw/CFastPlane.h"
#include "draw/DrawTestSupport.h"
#include "file/CFile.h"
#include "file/CLoadCache.h"
#include "file/CPlaneLoaderBase.h"
#include "file/FilePath.h"
#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"
#include "platform/text/TextCodec.h"
#include "platform/audio/SoundDevice.h"
#include "platform/midi/MidiFile.h"
#include "platform/movie/MovieFile.h"
#include "sound/CDirectSound.h"
#include "sound/CSound.h"
#include "sprite/CSpriteLoader.h"
#include "support/DemoFolderTest.h"
#include "support/ListReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string DemoSource(const std::string& rel)
{
    return std::string(VMO_SOURCE_DIR) + "/demo/src/" + rel;
}

std::string ReadDisk(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file's contents as the kit reads it (disk or archive, unscrambled).
bool ReadKit(const std::string& name, std::string* text)
{
    CFile file;
    if (file.Read(name) != 0) return false;
    text->assign(static_cast<const char*>(file.GetMemory()), file.GetSize());
    return true;
}

// The entries of a list's UTF-8 source: every line that is not empty and does
// not begin with "//", its first word and the number after it (0 without).
std::vector<std::pair<std::string, int>> SourceEntries(const std::string& list)
{
    std::ifstream in(DemoSource("interface/" + list));
    std::vector<std::pair<std::string, int>> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        const std::size_t blank = line.find(' ');
        const std::string level = blank == std::string::npos ? "" : line.substr(blank + 1);
        entries.emplace_back(line.substr(0, blank), level.empty() ? 0 : std::stoi(level));
    }
    return entries;
}

const char* const kPictureLists[] = {"bg_define.txt",   "sc_define.txt",     "face_define.txt",
                                     "name_define.txt", "button_define.txt", "sam_define.txt",
                                     "data_define.txt"};
const char* const kSoundLists[] = {"bgm_define.txt", "se_define.txt", "voice_define.txt", "sound_define.txt"};
const char* const kAllLists[] = {
    "bg_define.txt",    "sc_define.txt",     "face_define.txt",       "name_define.txt", "button_define.txt",
    "sam_define.txt",   "data_define.txt",   "bgm_define.txt",        "se_define.txt",   "voice_define.txt",
    "sound_define.txt", "sprite_define.txt", "demo_sprite_define.txt"};

std::string ListPath(const std::string& list)
{
    return "data/interface/" + list;
}

std::string LowerSuffix(const std::string& name)
{
    std::string s = name.substr(name.rfind('.') + 1);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Magenta as a 5-6-5 screen keeps it: the low bits of each channel dropped.
constexpr COLORREF kKey565 = RGB(0xF8, 0x00, 0xF8);

class DemoData : public DemoFolderTest
{
  protected:
    std::vector<std::pair<std::string, int>> Entries(const std::string& list)
    {
        ListReader reader;
        EXPECT_EQ(reader.LoadListFile(ListPath(list)), 0) << list;
        return reader.Entries();
    }
};

TEST_F(DemoData, EveryListNamesTheEntriesOfItsSource)
{
    for (const char* list : kAllLists) {
        SCOPED_TRACE(list);
        const auto expected = SourceEntries(list);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Entries(list), expected);
    }
    // The button list holds the images of the three window buttons and of the
    // next mark, four each.
    EXPECT_EQ(Entries("button_define.txt").size(), 16u);
}

TEST_F(DemoData, EveryPictureLoadsIntoAPlane)
{
    for (const char* list : kPictureLists) {
        CPlaneLoaderBase<CFastPlane> loader;
        ASSERT_EQ(loader.LoadListFile(ListPath(list)), 0);
        const auto entries = Entries(list);
        ASSERT_EQ(loader.GetSize(), static_cast<int>(entries.size()));
        for (int i = 0; i < loader.GetSize(); ++i) {
            SCOPED_TRACE(std::string(list) + ": " + entries[i].first);
            auto* plane = dynamic_cast<CFastPlane*>(loader.GetPlane(i));
            ASSERT_NE(plane, nullptr);
            ASSERT_TRUE(plane->IsLoaded());
            int w = 0, h = 0;
            plane->GetSize(&w, &h);
            EXPECT_TRUE(w > 0 && w <= 1280 && h > 0 && h <= 480) << w << "x" << h;
            const bool screen = w == 640 && h == 480;
            const bool keyed =
                std::string(list) != "sam_define.txt" && std::string(list) != "data_define.txt";
            if (LowerSuffix(entries[i].first) == "kzb") {
                // Alpha pictures: clear at the corner, opaque somewhere inside,
                // and soft edges in between.
                EXPECT_EQ(plane->GetAlphaAt(0, 0), 0);
                EXPECT_GT(plane->GetAlphaAt(w / 2, h / 2), 0);
                bool partial = false;
                for (int y = 0; y < h && !partial; y += 2)
                    for (int x = 0; x < w && !partial; ++x) {
                        const int a = plane->GetAlphaAt(x, y);
                        partial = a > 0 && a < 255;
                    }
                EXPECT_TRUE(partial);
            } else if (keyed && !screen) {
                // Pictures drawn over others carry the key colour at the pixel
                // their key is taken from, and show something elsewhere.
                EXPECT_EQ(plane->GetPixelColor(0, 0), kKey565);
                int visible = 0;
                for (int y = 0; y < h; y += 4)
                    for (int x = 0; x < w; x += 4)
                        visible += plane->GetAlphaAt(x, y) != 0;
                EXPECT_GT(visible, w * h / 16 / 10);
                // A button takes clicks only on its visible pixels.
                if (std::string(list) == "button_define.txt") {
                    EXPECT_NE(plane->GetAlphaAt(w / 2, h / 2), 0);
                }
            }
        }
    }
}

TEST_F(DemoData, WindowPartsAndThePointerLoad)
{
    struct Case
    {
        const char* name;
        int keyX;
        int w, h;
    } cases[] = {
        {"data/images/window/mes_window.bmp", 0, 640, 150},
        {"data/images/window/balloon.bmp", 0, 600, 170},
        {"data/images/window/mes_tab.bmp", -1, 96, 6},
        // The cursor layer takes the key from pixel (1, 0); (0, 0) is the tip.
        {"data/images/pointer.bmp", 1, 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFastPlane plane;
        ASSERT_EQ(plane.Load(c.name, false), 0);
        int w = 0, h = 0;
        plane.GetSize(&w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        if (c.keyX < 0) {
            EXPECT_NE(plane.GetPixelColor(0, 0), kKey565);
            continue;
        }
        EXPECT_EQ(plane.GetPixelColor(c.keyX, 0), kKey565);
        if (c.keyX == 1) {
            EXPECT_NE(plane.GetPixelColor(0, 0), kKey565);
        }
    }
}

TEST_F(DemoData, EverySpriteFileLoads)
{
    // The game's sets 0 to 7 and the demo player's own list.
    for (const char* list : {"sprite_define.txt", "demo_sprite_define.txt"}) {
        CSpriteLoader loader;
        ASSERT_EQ(loader.LoadListFile(ListPath(list)), 0);
        ASSERT_GT(loader.GetSize(), 0);
        for (int i = 0; i < loader.GetSize(); ++i) {
            SCOPED_TRACE(std::string(list) + " " + std::to_string(i));
            ASSERT_NE(loader.GetSprite(i), nullptr);
            CSpriteChara* set = loader.GetChara(i);
            ASSERT_GT(set->GetSpriteMax(), 0);
            for (int m = 0; m < set->GetSpriteMax(); ++m) {
                CSpriteBase& motion = set->m_aSpriteBase[m];
                ASSERT_GT(motion.GetFrameCount(), 0) << "motion " << m;
                for (int f = 0; f < motion.GetFrameCount(); ++f) {
                    const SSpriteFrame* frame = motion.GetFrame(f);
                    ASSERT_NE(frame->lpPlane, nullptr);
                    ASSERT_TRUE(frame->lpPlane->IsLoaded());
                    int w = 0, h = 0;
                    frame->lpPlane->GetSize(&w, &h);
                    const RECT& r = frame->rcRect;
                    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
                                r.right <= w && r.bottom <= h)
                        << "motion " << m << " frame " << f;
                }
            }
        }
        // Reading wrote nothing to the error log: no unknown keyword, no missing
        // picture, no rectangle outside its plane.
        EXPECT_TRUE(LogMessages().empty()) << LogMessages().front();
        if (std::string(list) == "sprite_define.txt") continue;
        // The gaiji set (entry 0): one 24 x 24 glyph per motion.
        CSpriteChara* gaiji = loader.GetChara(0);
        for (int m = 0; m < gaiji->GetSpriteMax(); ++m) {
            const RECT& r = gaiji->m_aSpriteBase[m].GetFrame(0)->rcRect;
            EXPECT_EQ(r.right - r.left, 24);
            EXPECT_EQ(r.bottom - r.top, 24);
        }
    }
}

TEST_F(DemoData, EverySoundOpens)
{
    for (const char* list : kSoundLists) {
        for (const auto& [name, level] : Entries(list)) {
            SCOPED_TRACE(name);
            if (LowerSuffix(name) == "mid") {
                std::string data;
                ASSERT_TRUE(ReadKit(name, &data));
                platform::MidiFile midi;
                std::string error;
                ASSERT_TRUE(midi.Parse(reinterpret_cast<const BYTE*>(data.data()), data.size(), &error))
                    << error;
                EXPECT_GT(midi.LengthMs(), 10000u);
                continue;
            }
            CSound sound;
            ASSERT_EQ(sound.Load(name), 0);
            EXPECT_GT(sound.GetLength(), 0);
        }
    }
    EXPECT_EQ(CDirectSound::GetUserCount(), 0);
}

TEST_F(DemoData, MovieHasPictureAndSound)
{
    std::string error;
    auto movie = platform::MovieFile::Open(DemoOut() + "/movie/dorvmovie_high.mpg", &error);
    ASSERT_TRUE(movie) << error;
    EXPECT_TRUE(movie->HasVideo());
    EXPECT_TRUE(movie->HasAudio());
    EXPECT_EQ(movie->VideoInfo().width, 320);
    EXPECT_EQ(movie->VideoInfo().height, 240);
}

TEST_F(DemoData, ArchivesAndTheScrambledFileReadBack)
{
    // Folders that exist only as archives beside them, and the magic of what
    // their entries hold.
    const struct
    {
        const char* list;
        const char* archive;
        const char* magic;
        const char* archiveMagic;
    } cases[] = {
        {"se_define.txt", "sound/se.dat", "RIFF", "vemopack"},
        {"face_define.txt", "data/images/face.dat", "BM", "vemopkEx"},
        {"button_define.txt", "data/images/button.dat", "BM", "vemopkDx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        EXPECT_EQ(ReadDisk(DemoOut() + "/" + c.archive).substr(0, 8), c.archiveMagic);
        for (const auto& entry : Entries(c.list)) {
            const std::string& name = entry.first;
            EXPECT_FALSE(fs::exists(DemoOut() + "/" + name)) << name;
            std::string data;
            ASSERT_TRUE(ReadKit(name, &data)) << name;
            EXPECT_EQ(data.rfind(c.magic, 0), 0u) << name;
        }
    }
    // The name list lies scrambled on disk and reads back as its source.
    EXPECT_EQ(ReadDisk(DemoOut() + "/data/interface/name_define.txt").substr(0, 4), "VPK1");
    std::string text;
    ASSERT_TRUE(ReadKit("data/interface/name_define.txt", &text));
    std::string source = ReadDisk(DemoSource("interface/name_define.txt"));
    std::string expected;
    for (char ch : source)
        expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(platform::SjisToUtf8(text), expected);
}

// Every text file: valid Shift-JIS whose every character maps, CR LF line
// ends and nothing else, the same text as its UTF-8 source; the kit's line
// readers take lines of at most 254 bytes.
TEST_F(DemoData, TextsAreShiftJisWithCrLf)
{
    const std::string src = std::string(VMO_SOURCE_DIR) + "/demo/src";
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), src).generic_string();
        const std::string kitName = "data/" + rel;
        SCOPED_TRACE(kitName);
        std::string text;
        ASSERT_TRUE(ReadKit(kitName, &text));
        ++files;
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const BYTE b = static_cast<BYTE>(text[i]);
            if (b == '\r') {
                ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
                if (rel.rfind("scenario/", 0) != 0) {
                    EXPECT_LE(i - lineStart, 254u) << "long line at " << i;
                }
                lineStart = i + 2;
                ++i;
            } else if (b == '\n') {
                FAIL() << "bare LF at " << i;
            } else if (platform::IsSjisLeadByte(b)) {
                ASSERT_LT(i + 1, text.size());
                const int code = b + 256 * static_cast<BYTE>(text[i + 1]);
                EXPECT_NE(platform::SjisCharToUnicode(code), 0u) << "unmapped character at " << i;
                ++i;
            } else {
                EXPECT_TRUE((b >= 0x20 && b < 0x7F) || (b >= 0xA1 && b <= 0xDF) || b == '\t')
                    << "byte " << int(b);
            }
        }
        std::string expected;
        for (char ch : ReadDisk(e.path().string()))
            expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        EXPECT_EQ(platform::SjisToUtf8(text), expected);
    }
    EXPECT_GT(files, 15);
}

// ---- the scenario and the configuration file

struct Tag
{
    std::string word; // as written, without "<"
    std::vector<int> numbers;
};

// Every tag of a text: its leading word (letters, "/", "=", "_") and the
// numbers after it up to ">" (blanks, commas and quotes between them).
std::vector<Tag> Tags(const std::string& text)
{
    std::vector<Tag> tags;
    for (std::size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1)) {
        Tag tag;
        std::size_t p = i + 1;
        while (p < text.size() && (std::isalpha(static_cast<unsigned char>(text[p])) || text[p] == '/' ||
                                   text[p] == '!' || text[p] == '-' || text[p] == '='))
            tag.word += text[p++];
        while (p < text.size() && text[p] != '>' && text[p] != '<') {
            if (std::isdigit(static_cast<unsigned char>(text[p])) ||
                (text[p] == '-' && p + 1 < text.size() &&
                 std::isdigit(static_cast<unsigned char>(text[p + 1])))) {
                std::size_t used = 0;
                tag.numbers.push_back(std::stoi(text.substr(p), &used));
                p += used;
            } else if (text[p] == ' ' || text[p] == ',' || text[p] == '"') {
                ++p;
            } else {
                break; // names, colours and conditions: no numbers to check
            }
        }
        tags.push_back(tag);
    }
    return tags;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The scenario names only pictures, sounds, slots, layers and gaiji that
// exist, and uses every page command word.
TEST_F(DemoData, ScenarioNamesWhatTheListsHold)
{
    std::string scenario;
    ASSERT_TRUE(ReadKit("data/scenario/demo.html", &scenario));
    std::string strings;
    ASSERT_TRUE(ReadKit("data/scenario/demo_strings.txt", &strings));
    const int replacements = static_cast<int>(std::count(strings.begin(), strings.end(), '\n'));

    CSpriteLoader sprites;
    ASSERT_EQ(sprites.LoadListFile(ListPath("demo_sprite_define.txt")), 0);
    ASSERT_NE(sprites.GetSprite(0), nullptr);
    const int gaiji = sprites.GetChara(0)->GetSpriteMax();

    const auto size = [&](const char* list) { return static_cast<int>(Entries(list).size()); };
    const int bg = size("bg_define.txt"), sc = size("sc_define.txt"), face = size("face_define.txt"),
              name = size("name_define.txt"), se = size("se_define.txt"), bgm = size("bgm_define.txt"),
              voice = size("voice_define.txt");
    // word -> the limit of each number that names something (0: not checked)
    const std::map<std::string, std::vector<int>> limits = {
        {"bgcg", {bg}},          {"fgcg", {bg}},
        {"layercg", {16, bg}},   {"standcharain", {sc, 3}},
        {"standcharaout", {3}},  {"nameplate", {name}},
        {"facemark", {3, face}}, {"seplay", {se}},
        {"sestop", {se}},        {"bgmplay", {bgm}},
        {"bgmstop", {}},         {"voiceplay", {voice}},
        {"/autoplay", {}},       {"autoplay", {}},
        {"/demoplay", {}},       {"demoplay", {}},
        {"effecton", {16}},      {"effectchange", {16}},
        {"effectoff", {16}},     {"effectbg", {16, bg}},
        {"gameoption", {}},      {"setreadposition", {}},
        {"/typewriter", {}},     {"typewriter", {se}},
        {"gaiji", {gaiji}},      {"replacestring", {replacements}},
    };
    std::set<std::string> used;
    for (const Tag& tag : Tags(scenario)) {
        const auto it = limits.find(Lower(tag.word));
        if (it == limits.end()) continue;
        used.insert(it->first);
        for (std::size_t k = 0; k < tag.numbers.size() && k < it->second.size(); ++k) {
            const int n = tag.numbers[k];
            // -1 stops every effect
            if (it->first == "sestop" && n == -1) continue;
            EXPECT_TRUE(n >= 0 && n < it->second[k]) << "<" << tag.word << "> number " << k << " is " << n;
        }
    }
    EXPECT_EQ(used.size(), limits.size());
    for (const auto& [word, unused] : limits)
        EXPECT_TRUE(used.count(word)) << word << " is not used";
}

// Every row of the tag markup appears in the scenario (matched the way the
// reader does, ignoring case), with a selection branched on "result".
TEST_F(DemoData, ScenarioUsesEveryTag)
{
    std::string scenario;
    ASSERT_TRUE(ReadKit("data/scenario/demo.html", &scenario));
    const std::string lower = Lower(scenario);
    const char* const rows[] = {
        "<br>",        "</p>",
        "<hr>",        "&lt;",
        "&gt;",        "&amp;",
        "<!--",        "<head>",
        "<html>",      "</html>",
        "<body>",      "</body>",
        "<b>",         "</b>",
        "<font",       "</font>",
        "<u>",         "</u>",
        "<s>",         "</s>",
        "<i>",         "</i>",
        "<p>",         "<p ",
        "<vdata=\"",   "<indentforbracket",
        "<gaiji ",     "<replacestring ",
        "<bottom>",    "<middle>",
        "<top>",       "<select ",
        "</select ",   "<if ",
        "<else>",      "<endif>",
        "<jumplabel ", "<if result == ",
        "size=\"",     "color=\"",
        "face=\"",     "align=\"",
    };
    for (const char* row : rows)
        EXPECT_NE(lower.find(row), std::string::npos) << row;
    // "</head>" closes the head exactly as written.
    EXPECT_NE(scenario.find("</head>"), std::string::npos);
    // An empty page: two page breaks with only blanks between them.
    bool empty = false;
    for (std::size_t p = lower.find("<hr>"); p != std::string::npos && !empty;
         p = lower.find("<hr>", p + 4)) {
        std::size_t q = p + 4;
        while (q < lower.size() && (lower[q] == '\r' || lower[q] == '\n' || lower[q] == ' '))
            ++q;
        empty = lower.compare(q, 4, "<hr>") == 0;
    }
    EXPECT_TRUE(empty);
}

// The demo player's layout (the game's own layouts leave the sound lists,
// which the game loads once, to the game).
TEST_F(DemoData, ConfigurationUsesEveryKey)
{
    std::string config;
    ASSERT_TRUE(ReadKit("data/interface/layout/layout_define_demo.txt", &config));
    const char* const keys[] = {
        "#mes_width",   "#mes_xy",         "#mes_fontsize", "#mes_space",   "#mes_Height",
        "#mes_parts",   "#ProhibitString", "#NamePlate",    "#FaceMark",    "#BG_DEFINE",
        "#SE_DEFINE",   "#VOICE_DEFINE",   "#BGM_DEFINE",   "#SC_DEFINE",   "#FACE_DEFINE",
        "#NAME_DEFINE", "#BUTTON_DEFINE",  "#mes_buttonX",  "#mes_buttonB", "#mes_buttonP",
        "#mes_next",    "#backlog_color",
    };
    for (const char* key : keys)
        EXPECT_NE(config.find(std::string("\r\n") + key + " "), std::string::npos) << key;
    // The lists it names are the demo's lists.
    for (const char* list : {"bg", "se", "voice", "bgm", "sc", "face", "name", "button"})
        EXPECT_NE(config.find(std::string("data/interface/") + list + "_define.txt"), std::string::npos)
            << list;
}

} // namespace
