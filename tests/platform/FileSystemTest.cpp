/*
 * Tests how the kit's Windows-style paths (the Z: pseudo-drive, backslashes, Shift-JIS names, any
 * letter case) are mapped onto the real file system. Before each test the fixture rebuilds a small
 * tree under root with UTF-8 names, including twin.txt and TWIN.txt, which differ only in case,
 * and it removes the tree again afterwards. Each test builds its kit paths with Kit, calls the
 * platform functions and then checks the result directly through std::filesystem, so the mapping
 * is never used to check itself.
 */
#include "platform/files/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class KitPaths : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        root = BuildPath("platform-fs");
        // Anything left under root by an earlier run is cleared first, so that no stray file can
        // turn a case-insensitive lookup into a different match.
        fs::remove_all(root);
        fs::create_directories(root / fs::path(u8"Data/Images"));
        fs::create_directories(root / fs::path(u8"表示/ソフト"));
        Write(root / fs::path(u8"Data/Images/BG.bmp"), "bg");
        Write(root / fs::path(u8"表示/ソフト/Readme.TXT"), "sjis");
        // Both case variants can only exist on a case-sensitive file system, which lets the tests
        // check which of the two a lookup picks.
        Write(root / fs::path(u8"twin.txt"), "lower");
        Write(root / fs::path(u8"TWIN.txt"), "upper");
    }
    void TearDown() override { fs::remove_all(root); }
    static void Write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    static std::string Utf8ToSjis(const std::string& s) { return platform::Utf8ToSjis(s); }
    // The kit's name of a place below the root, written with backslashes.
    std::string Kit(const std::string& sjisRelative) const
    {
        // Converts the system root once and then appends the relative part as given, so
        // sjisRelative keeps its own separators, doubled or forward, for the lookup to handle.
        return platform::SystemToKitPath(root.string()) + "\\" + sjisRelative;
    }
    // Reads byte by byte up to EOF and leaves f open, so the caller still has to close it.
    static std::string Content(std::FILE* f)
    {
        std::string s;
        int c;
        while ((c = std::fgetc(f)) != EOF)
            s += static_cast<char>(c);
        return s;
    }
    fs::path root;
};

} // namespace

TEST_F(KitPaths, SystemPathsBecomeThePseudoDrive)
{
    // The system root becomes the drive itself, and every '/' after it becomes a backslash.
    EXPECT_EQ(platform::SystemToKitPath("/"), "Z:\\");
    EXPECT_EQ(platform::SystemToKitPath("/home/me/game"), "Z:\\home\\me\\game");
    // UTF-8 on disk, Shift-JIS in the kit: 表示 is 95 5C 8E A6.
    EXPECT_EQ(platform::SystemToKitPath(reinterpret_cast<const char*>(u8"/x/表示")),
              "Z:\\x\\\x95\x5C\x8E\xA6");
    const std::string cwd = platform::ProcessCurrentDir();
    // ProcessCurrentDir has to agree with converting the current directory by hand.
    EXPECT_EQ(cwd, platform::SystemToKitPath(fs::current_path().string()));
}

TEST_F(KitPaths, ComponentsMatchWithoutRegardToCase)
{
    struct Case
    {
        const char* relative; // Shift-JIS, as the kit writes it
        const char* content;  // nullptr: must not open
    } const cases[] = {
        {"data\\images\\bg.bmp", "bg"},
        {"DATA\\IMAGES\\BG.BMP", "bg"},
        {"Data/Images/BG.bmp", "bg"},
        {"data\\\\images\\bg.bmp", "bg"},
        {"表示\\ソフト\\readme.txt", "sjis"},
        {"表示/ソフト/README.txt", "sjis"},
        {"twin.txt", "lower"}, // an exact match wins
        {"TWIN.txt", "upper"},
        {"Twin.TXT", "upper"}, // otherwise the first in byte order ("TWIN" < "twin")
        {"data\\images\\missing.bmp", nullptr},
        {"data\\images", nullptr}, // directories never open as files
    };
    for (const Case& c : cases) {
        std::FILE* f = platform::OpenFile(Kit(c.relative), "rb");
        // A handle that opened when it should not have is still closed, so it cannot leak into the
        // later cases.
        if (c.content == nullptr) {
            EXPECT_EQ(f, nullptr) << c.relative;
            if (f) std::fclose(f);
            continue;
        }
        // ASSERT rather than EXPECT, so that Content is never handed a null stream.
        ASSERT_NE(f, nullptr) << c.relative;
        EXPECT_EQ(Content(f), c.content) << c.relative;
        std::fclose(f);
    }
}

TEST_F(KitPaths, OtherDrivesAndSharesNameNothing)
{
    std::string out;
    // Only the Z: pseudo-drive names anything; any other drive letter, or a UNC share, fails.
    EXPECT_FALSE(platform::KitToSystemPath("C:\\tmp\\x", &out));
    EXPECT_FALSE(platform::KitToSystemPath("\\\\server\\share\\x", &out));
    // The drive letter matches in either case.
    ASSERT_TRUE(platform::KitToSystemPath("z:\\tmp", &out));
    EXPECT_EQ(out, "/tmp");
    ASSERT_TRUE(platform::KitToSystemPath("Z:\\", &out));
    EXPECT_EQ(out, "/");
}

TEST_F(KitPaths, NewFilesTakeTheExistingDirectoriesAndTheirOwnName)
{
    // The directories are matched case-insensitively to Data/Images, while the new file keeps its
    // own name exactly as written.
    std::FILE* f = platform::OpenFile(Kit("DATA\\images\\新規.txt"), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(root / fs::path(u8"Data/Images/新規.txt")));
    // Writing an existing file under another case replaces it, as on Windows.
    f = platform::OpenFile(Kit("DATA\\IMAGES\\bg.BMP"), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("replaced", f);
    std::fclose(f);
    std::ifstream in(root / fs::path(u8"Data/Images/BG.bmp"));
    std::string s;
    std::getline(in, s);
    EXPECT_EQ(s, "replaced");
    EXPECT_TRUE(platform::RemoveFile(Kit("data\\images\\新規.TXT")));
    EXPECT_FALSE(fs::exists(root / fs::path(u8"Data/Images/新規.txt")));
}

TEST_F(KitPaths, AppendModesKeepTheContent)
{
    // Every mode appends one "x" to the same file, so three opens leave "xxx".
    for (const char* mode : {"a", "aw+", "ab"}) {
        std::FILE* f = platform::OpenFile(Kit("log.txt"), mode);
        ASSERT_NE(f, nullptr) << mode;
        std::fputs("x", f);
        std::fclose(f);
    }
    std::ifstream in(root / "log.txt");
    std::string s;
    std::getline(in, s);
    EXPECT_EQ(s, "xxx");
    // A mode string the mapping does not recognise gives null.
    EXPECT_EQ(platform::OpenFile(Kit("log.txt"), "q"), nullptr);
}

TEST_F(KitPaths, TemporaryFilesLiveInTheTemporaryFolder)
{
    std::string kit;
    ASSERT_TRUE(platform::MakeTempFile(&kit));
    std::string sys;
    ASSERT_TRUE(platform::KitToSystemPath(kit, &sys));
    const fs::path p(sys);
    EXPECT_TRUE(fs::is_regular_file(p));
    EXPECT_EQ(p.filename().string().substr(0, 3), "VMO");
    const char* env = std::getenv("TMPDIR");
    // TMPDIR counts only when it is an absolute path; otherwise the file must be in /tmp.
    EXPECT_EQ(p.parent_path(), fs::path(env && env[0] == '/' ? env : "/tmp"));
    EXPECT_TRUE(platform::RemoveFile(kit));
    EXPECT_FALSE(fs::exists(p));
}

TEST_F(KitPaths, ReplaceFileSwapsInTheNewContent)
{
    Write(root / "target.dat", "old");
    Write(root / "target.dat.tmp", "new");
    // The target is named in a different case and still resolves to target.dat; afterwards the
    // source is gone.
    ASSERT_TRUE(platform::ReplaceFile(Kit("target.dat.tmp"), Kit("TARGET.DAT")));
    EXPECT_FALSE(fs::exists(root / "target.dat.tmp"));
    std::ifstream in(root / "target.dat");
    std::string s;
    std::getline(in, s);
    EXPECT_EQ(s, "new");
    // A source that does not exist makes the replace fail.
    EXPECT_FALSE(platform::ReplaceFile(Kit("absent"), Kit("target.dat")));
}
