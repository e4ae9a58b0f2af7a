// The demo trial the adventure scene plays: every game command and page
// command appears, string arguments are quoted, every label the game builds
// or a script names exists, the mask holds the twelve inspection colours and
// the files the scene opens are there. Read straight from the generated demo
// folder, independently of the engine.
#include "AdventureCommands.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string DemoPath(const std::string& rel)
{
    return BuildPath("demo-out") + "/" + rel;
}

bool ReadBytes(const std::string& rel, std::string* out)
{
    std::ifstream f(DemoPath(rel), std::ios::binary);
    if (!f) return false;
    out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

using adventuretest::kGameCommands;

// Commands whose (last) argument is a string.
const std::set<std::string> kStringCommands = {"Goto",       "OrderCursorBackLabel", "AddSelectItem",
                                               "SetScene",   "AddDestination",       "AddSpeaking",
                                               "AddShowItem"};
// The engine's page commands (a closing form before its opening form).
const char* const kPageCommands[] = {
    "BGCG",      "FGCG",     "LayerCG",    "StandCharaIn",    "StandCharaOut", "NamePlate",
    "FaceMark",  "SEPLAY",   "SESTOP",     "BGMPLAY",         "BGMSTOP",       "VOICEPLAY",
    "/AUTOPLAY", "AUTOPLAY", "/DEMOPLAY",  "DEMOPLAY",        "EFFECTON",      "EFFECTCHANGE",
    "EFFECTOFF", "EFFECTBG", "GAMEOPTION", "SetReadPosition", "/TypeWriter",   "TypeWriter",
    "JUMPLABEL",
};
// The text tags of the tag reader that the game's text uses.
const char* const kTags[] = {"<BR>",
                             "<HR>",
                             "<P>",
                             "<P ",
                             "</P>",
                             "<FONT",
                             "</FONT>",
                             "<B>",
                             "</B>",
                             "<I>",
                             "</I>",
                             "<U>",
                             "</U>",
                             "<S>",
                             "</S>",
                             "<Bottom>",
                             "<Middle>",
                             "<Top>",
                             "<IndentForBracket>",
                             "<if ",
                             "<else>",
                             "<endif>",
                             "<!--",
                             "&lt;",
                             "&gt;",
                             "&amp;"};

bool StartsNoCase(const std::string& s, const std::string& prefix)
{
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// One tag's text between "<" and ">", skipping comments.
std::vector<std::string> Tags(const std::string& text)
{
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", i);
            if (end == std::string::npos) break;
            i = end + 2;
            continue;
        }
        if (text[i] != '<') continue;
        const std::size_t end = text.find('>', i);
        if (end == std::string::npos) break;
        tags.push_back(text.substr(i + 1, end - i - 1));
        i = end;
    }
    return tags;
}

// The quoted strings of a tag, in order.
std::vector<std::string> Quoted(const std::string& tag)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while ((i = tag.find('"', i)) != std::string::npos) {
        const std::size_t end = tag.find('"', i + 1);
        if (end == std::string::npos) break;
        out.push_back(tag.substr(i + 1, end - i - 1));
        i = end + 1;
    }
    return out;
}

// The game's keyword a tag runs, or empty.
std::string GameKeyword(const std::string& tag)
{
    const std::size_t start = tag.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    for (const char* k : kGameCommands)
        if (StartsNoCase(tag.substr(start), k)) return k;
    return {};
}

class AdventureDemoData : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::is_directory(DemoPath("data"))) << "the demo data was not made";
        ASSERT_TRUE(ReadBytes("data/scenario/dorvenka_trial.html", &m_text));
        // The test's own literals are compiled to Shift-JIS too, so the bytes compare as they are.
        m_tags = Tags(m_text);
        for (const std::string& tag : m_tags)
            if (StartsNoCase(tag, "JUMPLABEL")) {
                const auto q = Quoted(tag);
                if (!q.empty()) m_labels.insert(q[0]);
            }
    }

    // The quoted arguments of every use of a command.
    std::vector<std::vector<std::string>> Uses(const std::string& keyword) const
    {
        std::vector<std::vector<std::string>> uses;
        for (const std::string& tag : m_tags)
            if (GameKeyword(tag) == keyword) uses.push_back(Quoted(tag));
        return uses;
    }

    std::string m_text;
    std::vector<std::string> m_tags;
    std::set<std::string> m_labels;
};

TEST_F(AdventureDemoData, TheTrialIsShiftJisWithCrLfLines)
{
    ASSERT_FALSE(m_text.empty());
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] != '\n') continue;
        ASSERT_TRUE(i > 0 && m_text[i - 1] == '\r') << "bare LF at byte " << i;
    }
    // "止まった時計" in CP932, from the code page's table.
    EXPECT_NE(m_text.find("\x8E\x7E\x82\xDC\x82\xC1\x82\xBD\x8E\x9E\x8C\x76"), std::string::npos);
}

TEST_F(AdventureDemoData, EveryGameCommandIsUsed)
{
    std::map<std::string, int> used;
    for (const std::string& tag : m_tags) {
        const std::string k = GameKeyword(tag);
        if (!k.empty()) ++used[k];
    }
    for (const char* k : kGameCommands)
        EXPECT_GT(used[k], 0) << k;
}

TEST_F(AdventureDemoData, EveryPageCommandAndTagIsUsed)
{
    for (const char* k : kPageCommands) {
        const bool found = std::any_of(m_tags.begin(), m_tags.end(),
                                       [&](const std::string& tag) { return StartsNoCase(tag, k); });
        EXPECT_TRUE(found) << k;
    }
    for (const char* t : kTags)
        EXPECT_NE(m_text.find(t), std::string::npos) << t;
}

TEST_F(AdventureDemoData, StringArgumentsAndLabelsAreQuoted)
{
    for (const std::string& tag : m_tags) {
        const std::string k = GameKeyword(tag);
        if (kStringCommands.count(k) || StartsNoCase(tag, "JUMPLABEL")) {
            EXPECT_FALSE(Quoted(tag).empty()) << "<" << tag << ">";
        }
    }
}

TEST_F(AdventureDemoData, EveryLabelTheGameBuildsOrAScriptNamesExists)
{
    std::vector<std::string> wanted;
    for (const auto& q : Uses("Goto"))
        wanted.push_back(q.at(0));
    for (const auto& q : Uses("OrderCursorBackLabel"))
        wanted.push_back(q.at(0));
    // A destination's text is its own label.
    for (const auto& q : Uses("AddDestination"))
        wanted.push_back(q.at(0));
    const auto scenes = Uses("SetScene");
    ASSERT_FALSE(scenes.empty());
    for (const auto& s : scenes) {
        const std::string scene = s.at(0);
        for (const auto& q : Uses("AddSpeaking"))
            wanted.push_back("SPEAKING_" + scene + "_" + q.at(0));
        for (const auto& q : Uses("AddShowItem"))
            wanted.push_back("SHOW_" + scene + "_" + q.at(0));
        wanted.push_back("SPEAKING_" + scene + "_その他");
        wanted.push_back("SHOW_" + scene + "_その他");
        // The six digits of the twelve inspection colours.
        for (const char* digits : {"FF0000", "00FF00", "0000FF", "FFFF00", "00FFFF", "FF00FF", "FF8800",
                                   "FF0088", "0088FF", "FF8000", "0080FF", "FF0080"})
            wanted.push_back("INSPECT_" + scene + "_" + digits);
    }
    for (const std::string& label : wanted)
        EXPECT_TRUE(m_labels.count(label)) << label;
}

// A 24-bit bottom-up BMP's pixel (r, g, b), read by hand.
struct Bmp
{
    int width = 0, height = 0;
    std::string bytes;
    std::uint32_t Pixel(int x, int y) const
    {
        const int stride = (width * 3 + 3) & ~3;
        const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * stride + x * 3;
        const auto b = static_cast<unsigned char>(bytes[at]), g = static_cast<unsigned char>(bytes[at + 1]),
                   r = static_cast<unsigned char>(bytes[at + 2]);
        return (r << 16) | (g << 8) | b;
    }
};

TEST_F(AdventureDemoData, TheMaskHoldsTheTwelveInspectionColours)
{
    // The mask is the background the trial names with "AddMask".
    const auto masks = std::count_if(m_tags.begin(), m_tags.end(),
                                     [](const std::string& t) { return GameKeyword(t) == "AddMask"; });
    ASSERT_GT(masks, 0);
    std::string list;
    ASSERT_TRUE(ReadBytes("data/interface/bg_define.txt", &list));
    std::vector<std::string> entries;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '/') continue;
        entries.push_back(line.substr(0, line.find(' ')));
    }
    int mask = -1;
    for (const std::string& tag : m_tags)
        if (GameKeyword(tag) == "AddMask") mask = std::stoi(tag.substr(tag.find(' ') + 1));
    ASSERT_GE(mask, 0);
    ASSERT_LT(mask, static_cast<int>(entries.size()));
    Bmp bmp;
    ASSERT_TRUE(ReadBytes(entries[mask], &bmp.bytes)) << entries[mask];
    ASSERT_GE(bmp.bytes.size(), 54u);
    std::memcpy(&bmp.width, bmp.bytes.data() + 18, 4);
    std::memcpy(&bmp.height, bmp.bytes.data() + 22, 4);
    ASSERT_EQ(bmp.width, 640);
    ASSERT_EQ(bmp.height, 480);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4)
            colours.insert(bmp.Pixel(x, y));
    // The inspection colours as RGB (the game's table lists them red-lowest).
    for (std::uint32_t rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x00FFFFu, 0xFF00FFu, 0xFF8800u,
                              0xFF0088u, 0x0088FFu, 0xFF8000u, 0x0080FFu, 0xFF0080u})
        EXPECT_TRUE(colours.count(rgb)) << std::hex << rgb;
}

// Every page that names its speaker on the plate shows that speaker's face
// (the name list and the face list number the people alike: 0 the judge, 1
// the lawyer, 2 the prosecutor, 3 the witness), and a page that takes the
// name away takes the face away too; the trial and its game-over pages.
// Pages that name no one keep the speaker of the page before.
TEST_F(AdventureDemoData, EveryPageWithASpeakerShowsTheSpeakersFace)
{
    std::vector<std::string> scripts = {"data/scenario/dorvenka_trial.html"};
    for (const char* over :
         {"data/scenario/gameover1.html", "data/scenario/gameover2_3.html", "data/scenario/gameover2_6.html",
          "data/scenario/gameover3.html", "data/scenario/gameover4.html"})
        scripts.push_back(over);
    for (const std::string& script : scripts) {
        std::string text;
        ASSERT_TRUE(ReadBytes(script, &text)) << script;
        int named = 0;
        std::size_t start = 0;
        for (int page = 1; start < text.size(); ++page) {
            std::size_t end = text.find("<HR>", start);
            if (end == std::string::npos) end = text.size();
            std::optional<int> plate, face; // -1: taken away
            for (const std::string& tag : Tags(text.substr(start, end - start))) {
                int n = -1;
                if (StartsNoCase(tag, "NamePlate")) {
                    plate = std::sscanf(tag.c_str() + 9, "%d", &n) == 1 ? n : -1;
                } else if (StartsNoCase(tag, "FaceMark")) {
                    int slot = -1;
                    const int read = std::sscanf(tag.c_str() + 8, "%d %d", &slot, &n);
                    if (read >= 1 && slot == 1) face = read == 2 ? n : -1;
                }
            }
            if (plate) {
                ++named;
                EXPECT_EQ(face, plate) << script << " page " << page << ": the plate names " << *plate;
            }
            start = end + 4;
        }
        EXPECT_GT(named, 0) << script;
    }
}

TEST_F(AdventureDemoData, TheScenesFilesAreThere)
{
    for (const char* rel :
         {"data/scenario/gameover1.html", "data/scenario/gameover2_3.html", "data/scenario/gameover2_6.html",
          "data/scenario/gameover3.html", "data/scenario/gameover4.html",
          "data/interface/layout/layout_define_full.txt", "data/interface/layout/layout_define_window.txt",
          "data/interface/layout/layout_define_hukidasi.txt"}) {
        std::string bytes;
        EXPECT_TRUE(ReadBytes(rel, &bytes) && !bytes.empty()) << rel;
    }
    // Each layout names the name-plate and button lists the scene's own loaders read.
    for (const char* rel :
         {"data/interface/layout/layout_define_full.txt", "data/interface/layout/layout_define_window.txt",
          "data/interface/layout/layout_define_hukidasi.txt"}) {
        std::string bytes;
        ASSERT_TRUE(ReadBytes(rel, &bytes));
        EXPECT_NE(bytes.find("#NAME_DEFINE"), std::string::npos) << rel;
        EXPECT_NE(bytes.find("#BUTTON_DEFINE"), std::string::npos) << rel;
    }
}

} // namespace
