/*
 * Checks the path helpers against the kit's own current directory: resolving names to full paths,
 * cutting one parent level, setting the directory, splitting file names and suffixes,
 * lower-casing, and creating temporary files. Many cases use Shift-JIS names whose second byte is
 * 0x5C, which must never be taken for a separator. The fixture saves the current directory before
 * each test and restores it after, since most cases change it.
 */
#include "file/CFile.h"
#include "file/FilePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Restores the kit's current directory after each test.
class FilePath : public ::testing::Test
{
  protected:
    void SetUp() override { m_saved = GetCurrentDir(); }
    void TearDown() override { SetCurrentDir(m_saved); }
    std::string m_saved;
};
} // namespace

TEST_F(FilePath, MakeFullPathResolvesAgainstTheCurrentDirectory)
{
    // The current directory is set with its trailing separator, the form SetCurrentDir is shown to
    // keep below.
    SetCurrentDir("C:\\a\\b\\");
    // Forward slashes become backslashes, a leading single slash resolves under the current
    // directory rather than the drive root, going up past the root stops at C:\, and a drive
    // letter or server prefix is kept.
    struct Case
    {
        const char* name;
        const char* expected;
    } const cases[] = {
        {"..\\x.txt", "C:\\a\\x.txt"},
        {"./sub/y.txt", "C:\\a\\b\\sub\\y.txt"},
        {"D:/z.txt", "D:\\z.txt"},
        {"/top.txt", "C:\\a\\b\\top.txt"},
        {"..\\..\\..\\up.txt", "C:\\up.txt"},
        {".\\..\\w.txt", "C:\\a\\w.txt"},
        {"\\\\server\\share/f", "\\\\server\\share\\f"},
        {"data\\bg.bmp", "C:\\a\\b\\data\\bg.bmp"},
        // A name beginning with a two-byte character stops the folding; the
        // second byte of ソ (0x5C) is not turned into anything.
        {"ソ/x", "C:\\a\\b\\ソ\\x"},
        {"表/..\\x", "C:\\a\\b\\表\\..\\x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeFullPath(c.name), c.expected) << c.name;
}

TEST_F(FilePath, SlashAfterALeadByteIsNotASeparator)
{
    // "表" is 95 5C in Shift-JIS; "ソ" is 83 5C. Their second bytes stay.
    EXPECT_EQ(std::string("表"), "\x95\x5C");
    EXPECT_EQ(std::string("ソ"), "\x83\x5C");
    SetCurrentDir("C:\\d\\");
    // The slashes become backslashes while the 5C inside 表 is kept.
    EXPECT_EQ(MakeFullPath("a/表/b"), "C:\\d\\a\\\x95\x5C\\b");
}

TEST_F(FilePath, GetParentDirCutsOneLevel)
{
    // Result 1 means no level could be cut and the path is left as it was: a drive root, the empty
    // string, a server share root or a bare double backslash; a bare name gets a separator
    // appended and returns 0.
    struct Case
    {
        const char* path;
        int result;
        const char* expected;
    } const cases[] = {
        {"C:\\a\\b\\", 0, "C:\\a\\"},
        {"C:\\", 1, "C:\\"},
        {"C:\\a\\b.txt", 0, "C:\\a\\"},
        {"n", 0, "n\\"},
        {"", 1, ""},
        {"\\\\server\\share\\", 1, "\\\\server\\share\\"},
        {"\\\\server\\share\\dir\\", 0, "\\\\server\\share\\"},
        {"\\\\", 1, "\\\\"},
        {"C:/a/b/", 0, "C:/a/"},
        // 表 ends in 5C: the path does not end with a separator.
        {"C:\\a\\表", 0, "C:\\a\\"},
        {"C:\\表\\", 0, "C:\\"},
        {"C:\\ソ\\x\\", 0, "C:\\ソ\\"},
    };
    for (const Case& c : cases) {
        std::string p = c.path;
        EXPECT_EQ(GetParentDir(p), c.result) << c.path;
        EXPECT_EQ(p, c.expected) << c.path;
    }
}

TEST_F(FilePath, SetCurrentDirEndsWithASeparator)
{
    struct Case
    {
        const char* path;
        const char* expected;
    } const cases[] = {
        {"C:\\games", "C:\\games\\"},   {"C:\\games\\", "C:\\games\\"},
        {"C:/games/", "C:/games/"},     {"\"C:\\games\\prog.exe\"", "C:\\games\\"},
        {"\"C:\\games", "C:\\games\\"}, {"C:\\表", "C:\\表\\"},
    };
    for (const Case& c : cases) {
        SetCurrentDir(c.path);
        EXPECT_EQ(GetCurrentDir(), c.expected) << c.path;
    }
    // An empty path leaves the directory from the last case unchanged.
    SetCurrentDir("");
    EXPECT_EQ(GetCurrentDir(), "C:\\表\\");
}

TEST_F(FilePath, FileNamePartAndSuffix)
{
    struct Case
    {
        // The pure name is what follows the last separator; the suffix comes from the last dot of
        // that name only, so a dotted folder name gives none.
        const char* path;
        const char* pure;
        const char* suffix;
    } const cases[] = {
        {"dir.old\\file", "file", ""},
        {"a.b.wav", "a.b.wav", "wav"},
        {"C:\\x\\bg.BMP", "bg.BMP", "BMP"},
        {"C:/x/y/", "", ""},
        {"", "", ""},
        {"d\\表", "表", ""},
        {"d\\ソ.txt", "ソ.txt", "txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFile::GetPureFileNameOf(c.path), c.pure) << c.path;
        EXPECT_EQ(CFile::GetSuffixOf(c.path), c.suffix) << c.path;
    }
}

TEST_F(FilePath, ToLowerMbcsLeavesTwoByteCharactersAlone)
{
    // "Ａ" (82 60) and the second byte 0x41 of "ア" (83 41) must not change.
    std::string s = "DATA\\BG.Bmp\x83\x41Z";
    // Only single-byte letters change; the 0x41 after the lead byte 0x83 stays upper case.
    ToLowerMbcs(s);
    EXPECT_EQ(s, "data\\bg.bmp\x83\x41z");
}

TEST_F(FilePath, TemporaryFileNamesAreNewFilesWithThePrefix)
{
    std::string a, b;
    // Each call returns a distinct name whose file already exists and is empty, so both must be
    // deleted at the end.
    ASSERT_EQ(MakeTempFileName(a), 0);
    ASSERT_EQ(MakeTempFileName(b), 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(CFile::GetPureFileNameOf(a).substr(0, 3), "VMO");
    CFile f;
    EXPECT_EQ(f.Read(a), 0); // it exists, empty
    EXPECT_EQ(f.GetSize(), 0u);
    EXPECT_EQ(f.Delete(a), 0);
    EXPECT_EQ(f.Delete(b), 0);
}
