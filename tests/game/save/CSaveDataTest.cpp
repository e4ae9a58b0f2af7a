// Clearing the progress, and the options and progress in the user's value
// store.
#include "game/save/CSaveData.h"
#include "game/save/CRegistryStore.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// ClearProgress resets the progress arrays and lists. Every option and position field set here
// must survive it.
TEST(CSaveData, ClearProgressZeroesTheArraysAndEmptiesTheListsOnly)
{
    CSaveData data;
    data.Version = 0;
    data.BGMVolume = 4;
    data.CG = {1, 1};
    data.CONTEXT = std::vector<int>(300, 7);
    data.FLAG = {1};
    data.Story = 2;
    data.Line = 40;
    data.sceneName = "x";
    data.maskNo = 3;
    data.kuraeItems = {1};
    data.selectItems = {"a"};
    data.destination = {"b"};
    data.speaking = {"c"};
    data.showNo = {2};
    data.showLabel = {"d"};
    data.heardTopics = {5};
    data.highestStory = 3;
    data.DisplayMode = 16;
    data.selectMode = 1;

    data.ClearProgress();
    // The arrays come back at their fixed sizes whatever they held: CG goes from 2 to 200 zeros,
    // CONTEXT from 300 to 256, and the never-set DATA gets 256.
    EXPECT_EQ(data.CG, std::vector<unsigned char>(200, 0));
    EXPECT_EQ(data.CONTEXT, std::vector<int>(256, 0));
    EXPECT_EQ(data.FLAG, std::vector<unsigned char>(32, 0));
    EXPECT_EQ(data.DATA, std::vector<unsigned char>(256, 0));
    for (std::size_t size :
         {data.kuraeItems.size(), data.selectItems.size(), data.destination.size(), data.speaking.size(),
          data.showNo.size(), data.showLabel.size(), data.heardTopics.size()})
        EXPECT_EQ(size, 0u);
    // Options and the other snapshot fields stay.
    EXPECT_EQ(data.Version, 0);
    EXPECT_EQ(data.BGMVolume, 4);
    EXPECT_EQ(data.Story, 2);
    EXPECT_EQ(data.Line, 40);
    EXPECT_EQ(data.sceneName, "x");
    EXPECT_EQ(data.maskNo, 3);
    EXPECT_EQ(data.highestStory, 3);
    EXPECT_EQ(data.DisplayMode, 16);
    EXPECT_EQ(data.selectMode, 1);

    // Reset puts Version back to 2, but the play position Line stays at 40.
    data.Reset();
    EXPECT_EQ(data.Version, 2);
    EXPECT_EQ(data.Line, 40);
}

namespace {

// The user's configuration folder pointed at a scratch folder while the
// object lives.
class ConfigHome
{
  public:
    // Any leftover scratch folder is removed first, so each test starts with no store file. Both
    // variables are recorded before anything is changed, because one test also rewrites HOME.
    explicit ConfigHome(const std::string& name) : m_root(ScratchPath("config-" + name))
    {
        std::filesystem::remove_all(m_root);
        for (const char* var : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* v = std::getenv(var);
            // nullopt marks a variable that was unset, so the destructor unsets it again rather
            // than setting it to an empty string.
            m_saved.emplace_back(var, v != nullptr ? std::optional<std::string>(v) : std::nullopt);
        }
        setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    }
    ~ConfigHome()
    {
        // Restoring every recorded variable undoes both this constructor's change and any change a
        // test made to HOME.
        for (const auto& [var, value] : m_saved) {
            if (value)
                setenv(var.c_str(), value->c_str(), 1);
            else
                unsetenv(var.c_str());
        }
        std::filesystem::remove_all(m_root);
    }
    const std::string& Root() const { return m_root; }
    // The store's place under the XDG_CONFIG_HOME root that the constructor sets.
    std::string StoreFile() const { return m_root + "/QVX/qestrovinal2/registry.txt"; }

  private:
    std::string m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Reads the whole file in binary mode, so CR and LF bytes come back unchanged.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

// Each value is stored as a line "name=dword:" with eight lowercase hex digits. Array elements are
// named with a three-digit index, such as CG_005. CONTEXT[255] = -7 is stored in two's complement
// as fffffff9, and DisplayMode 16 as 00000010.
TEST(CSaveDataRegistry, OptionsAndProgressSurviveTheStore)
{
    ConfigHome home("roundtrip");
    CSaveData out;
    out.Reset();
    out.TimeMode = 7;
    out.UseVoice = 0;
    out.BGMVolume = 3;
    out.CDDADrive = 4;
    out.CG[5] = 1;
    out.Story = 2;
    out.Scenario = 3;
    out.Line = 1234;
    out.CONTEXT[255] = -7;
    out.FLAG[31] = 1;
    out.DATA[0] = 1;
    out.DisplayMode = 16;
    out.sceneName = "not stored";
    ASSERT_EQ(out.SaveRegistry(), 0);

    const std::string text = ReadText(home.StoreFile());
    // The leading and trailing newline make the search match a whole line, not part of a longer
    // name or value.
    EXPECT_NE(text.find("\nCG_005=dword:00000001\n"), std::string::npos);
    EXPECT_NE(text.find("\nCONTEXT_255=dword:fffffff9\n"), std::string::npos);
    EXPECT_NE(text.find("\nDisplayMode=dword:00000010\n"), std::string::npos);
    EXPECT_NE(text.find("\nFLAG_031="), std::string::npos);
    EXPECT_NE(text.find("\nDATA_255="), std::string::npos);
    // sceneName is not part of the store, so it does not appear in the text and loads back as an
    // empty string.
    EXPECT_EQ(text.find("sceneName"), std::string::npos);

    CSaveData in;
    ASSERT_EQ(in.LoadRegistry(), 0);
    EXPECT_EQ(in.TimeMode, 7);
    EXPECT_EQ(in.UseVoice, 0);
    EXPECT_EQ(in.BGMVolume, 3);
    EXPECT_EQ(in.CDDADrive, 4);
    EXPECT_EQ(in.CG, out.CG);
    EXPECT_EQ(in.Story, 2);
    EXPECT_EQ(in.Scenario, 3);
    EXPECT_EQ(in.Line, 1234);
    EXPECT_EQ(in.CONTEXT, out.CONTEXT);
    EXPECT_EQ(in.FLAG, out.FLAG);
    EXPECT_EQ(in.DATA, out.DATA);
    EXPECT_EQ(in.DisplayMode, 16);
    EXPECT_EQ(in.sceneName, "");
}

// The hand-made file uses CRLF line ends and a comment line. A string, an empty dword and a dword
// wider than 32 bits must each give that field's default, while a short dword such as
// CG_001=dword:1 still reads.
TEST(CSaveDataRegistry, MissingValuesAndValuesOfAnotherTypeReadAsTheirDefaults)
{
    ConfigHome home("defaults");
    std::filesystem::create_directories(home.Root() + "/QVX/qestrovinal2");
    {
        std::ofstream out(home.StoreFile(), std::ios::binary);
        out << "; edited by hand\r\n"
            << "BGMVolume=\"loud\"\r\n"      // a string, not a 32-bit value
            << "SEVolume=dword:\r\n"         // no digits
            << "PadType=dword:123456789\r\n" // more than 32 bits
            << "VoiceVolume=dword:00000004\r\n"
            << "CG_001=dword:1\r\n"
            << "Other=hex:01,02\r\n";
    }
    CSaveData in;
    in.TimeMode = 9; // a missing value is the default, not what the object held
    in.BGMVolume = 1;
    in.SEVolume = 1;
    in.PadType = 1;
    ASSERT_EQ(in.LoadRegistry(), 0);
    // TimeMode is absent from the file, so it reads as its default 2 and not the 9 set above.
    EXPECT_EQ(in.TimeMode, 2);
    EXPECT_EQ(in.BGMVolume, 9);
    EXPECT_EQ(in.SEVolume, 10);
    EXPECT_EQ(in.PadType, 0);
    EXPECT_EQ(in.VoiceVolume, 4);
    EXPECT_EQ(in.CG.size(), 200u);
    EXPECT_EQ(in.CG[1], 1);
    EXPECT_EQ(in.CG[0], 0);

    // Writing back keeps the value that is not ours.
    ASSERT_EQ(in.SaveRegistry(), 0);
    // The line is found with LF on both sides, so the rewritten store uses LF even though the
    // hand-made file used CRLF.
    EXPECT_NE(ReadText(home.StoreFile()).find("\nOther=hex:01,02\n"), std::string::npos);
}

TEST(CSaveDataRegistry, WithoutXdgConfigHomeTheStoreIsUnderHomeDotConfig)
{
    ConfigHome home("home");
    // With XDG_CONFIG_HOME unset, the store falls back to HOME/.config. ConfigHome restores both
    // variables afterwards.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home.Root().c_str(), 1);
    CSaveData out;
    out.Reset();
    out.FpsMode = 5;
    ASSERT_EQ(out.SaveRegistry(), 0);
    EXPECT_TRUE(std::filesystem::exists(home.Root() + "/.config/QVX/qestrovinal2/registry.txt"));
    CSaveData in;
    ASSERT_EQ(in.LoadRegistry(), 0);
    EXPECT_EQ(in.FpsMode, 5);
}
