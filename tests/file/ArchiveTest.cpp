/*
 * Tests how CFile::Read finds a relative path such as data\images\a.bmp. Starting in each test's
 * game directory, the disk file is tried first. After that comes an archive named after each
 * enclosing directory, innermost first, walking upwards. Archives are built in memory with
 * BuildArchive in the Pack, PackEx and PackDx layouts, then damaged with Set32 or resize. The
 * tests check that unreadable archives are skipped, that bad records never read outside their
 * archive, and when a broken one is logged. Load turns Read's result and data into a comparable
 * pair.
 */
#include "file/CFile.h"
#include "file/FilePath.h"
#include "fakes/LogCapture.h"
#include "file/TempTree.h"
#include "tools/PackWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using vmo_tools::ArchiveEntry;
using vmo_tools::ArchiveFormat;
using vmo_tools::BuildArchive;

namespace {

// Copies the string's bytes without a terminating zero, so embedded zero bytes survive.
std::vector<BYTE> Bytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

// A text long and repetitive enough that its LZSS form is much shorter.
std::string Repetitive(const std::string& seed)
{
    std::string s;
    // Forty lines cycling through seven suffixes. For example, the seed "x " gives "x 0\r\n"
    // through "x 6\r\n", then "x 0\r\n" again. These repeats are what let the packer shrink it.
    for (int i = 0; i < 40; ++i)
        s += seed + std::to_string(i % 7) + "\r\n";
    return s;
}

// Writes value little-endian into four bytes, so 0x7FFFFFF0 becomes F0 FF FF 7F. at + 4 must not
// exceed v.size(), because operator[] does no bounds check.
void Set32(std::vector<BYTE>& v, std::size_t at, DWORD value)
{
    for (int k = 0; k < 4; ++k)
        v[at + k] = static_cast<BYTE>(value >> (8 * k));
}

class ArchiveTest : public ::testing::Test
{
  protected:
    // The temporary tree is named after the running test.
    ArchiveTest() : tree(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
    void SetUp() override
    {
        // The current directory is saved before moving into the game directory, and TearDown
        // restores it so that later tests resolve names as before.
        m_saved = GetCurrentDir();
        SetCurrentDir(tree.Kit() + "game\\");
        std::filesystem::create_directories(tree.Path(u8"game"));
    }
    void TearDown() override { SetCurrentDir(m_saved); }

    // Read's result and the data it loaded.
    std::pair<int, std::string> Load(const std::string& name)
    {
        CFile f;
        const int r = f.Read(name);
        // A nonzero result comes back with an empty string. On success the bytes are copied out by
        // GetSize before f is destroyed, so embedded zeros are kept.
        if (r != 0) return {r, ""};
        return {0, std::string(static_cast<char*>(f.GetMemory()), f.GetSize())};
    }

    TempTree tree;
    std::string m_saved;
};

} // namespace

TEST_F(ArchiveTest, TheLookupWalksUpFromTheFilesOwnDirectory)
{
    // images.dat lacks b.bmp and c.bmp; data.dat lacks c.bmp; game.dat has all.
    tree.Put(u8"game/data/images.dat",
             BuildArchive(ArchiveFormat::Pack, {{"a.bmp", Bytes("images a"), false}}));
    // data.dat stands for the data directory, so its entries are relative to it and begin with
    // images\.
    tree.Put(u8"game/data.dat",
             BuildArchive(ArchiveFormat::PackEx, {{"images\\a.bmp", Bytes("data a"), false},
                                                  {"images\\b.bmp", Bytes("data b"), false}}));
    // game.dat sits beside the game directory, so its entries start from data\.
    tree.Put(u8"game.dat",
             BuildArchive(ArchiveFormat::PackDx, {{"data\\images\\a.bmp", Bytes("game a"), false},
                                                  {"data\\images\\b.bmp", Bytes("game b"), false},
                                                  {"data\\images\\c.bmp", Bytes("game c"), false}}));
    tree.Put(u8"game/data/images/d.bmp", "disk d");
    // Each expected value names the archive that answered. The innermost archive holding the name
    // wins. Case and slash direction do not matter. A name in no archive, or under another
    // directory, gives 1.
    struct Case
    {
        const char* name;
        int result;
        const char* data;
    } const cases[] = {
        {"data\\images\\a.bmp", 0, "images a"}, {"data\\images\\b.bmp", 0, "data b"},
        {"data\\images\\c.bmp", 0, "game c"},   {"data\\images\\d.bmp", 0, "disk d"}, // the disk comes first
        {"DATA\\Images\\A.BMP", 0, "images a"}, {"data/images/b.bmp", 0, "data b"},
        {"data\\images\\e.bmp", 1, ""},         {"data\\other\\a.bmp", 1, ""},
    };
    for (const Case& c : cases) {
        const auto [result, data] = Load(c.name);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
    }
}

TEST_F(ArchiveTest, FirstMatchingRecordWinsAndCaseDoesNotMatter)
{
    // Two records differ only in case, so the first one is expected to answer both spellings of
    // the name.
    tree.Put(u8"game/data.dat",
             BuildArchive(ArchiveFormat::Pack, {{"Sub\\File.TXT", Bytes("first"), false},
                                                {"sub\\file.txt", Bytes("second"), false},
                                                {"slash/name.txt", Bytes("slash"), false},
                                                {"表\\ソ.txt", Bytes("sjis"), false},
                                                {"\x83\x41.txt", Bytes("A-kana"), false}}));
    struct Case
    {
        const char* name;
        int result;
        const char* data;
    } const cases[] = {
        {"data\\sub\\file.txt", 0, "first"}, {"data\\SUB\\FILE.txt", 0, "first"},
        {"data\\slash\\name.txt", 1, ""}, // names with slashes never match
        {"data\\表\\ソ.TXT", 0, "sjis"},     {"data\\\x83\x41.txt", 0, "A-kana"},
        {"data\\\x83\x61.txt", 1, ""}, // the second byte of a character is not a letter
    };
    for (const Case& c : cases) {
        const auto [result, data] = Load(c.name);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
    }
}

TEST_F(ArchiveTest, UnreadableArchivesArePassedOver)
{
    tree.Put(u8"game.dat", BuildArchive(ArchiveFormat::Pack, {{"data\\sub\\x.txt", Bytes("outer"), false}}));
    // Every damaged middle archive must be passed over, so that the lookup still reaches game.dat
    // and returns "outer" instead of failing.
    struct Case
    {
        const char* name;
        std::vector<BYTE> middle; // game/data.dat
    };
    std::vector<BYTE> unknownMagic =
        BuildArchive(ArchiveFormat::Pack, {{"sub\\x.txt", Bytes("inner"), false}});
    // Overwriting the first eight bytes replaces the magic.
    std::memcpy(unknownMagic.data(), "VEMOPACK", 8);
    std::vector<BYTE> zeroCount = BuildArchive(ArchiveFormat::Pack, {{"sub\\x.txt", Bytes("inner"), false}});
    // The four bytes at offset 8 are set to zero for the "zero count" case.
    Set32(zeroCount, 8, 0);
    // Only five bytes: too short to hold the whole magic.
    std::vector<BYTE> shortMagic(unknownMagic.begin(), unknownMagic.begin() + 5);
    std::vector<BYTE> magicWithZero =
        BuildArchive(ArchiveFormat::Pack, {{"sub\\x.txt", Bytes("inner"), false}});
    magicWithZero[7] = 0; // "vemopac" and a zero: not one of the magics
    std::vector<BYTE> truncatedRecords =
        BuildArchive(ArchiveFormat::PackEx, {{"sub\\x.txt", Bytes("inner"), false}});
    // A 12-byte header plus 30 bytes ends the file inside the first record's name field, since the
    // record's numbers start at 12 + 32 in PackEx.
    truncatedRecords.resize(12 + 30);
    std::vector<BYTE> hugeCount = BuildArchive(ArchiveFormat::Pack, {{"other.txt", Bytes("inner"), false}});
    // A count of 0xFFFFFFFF claims far more records than the file holds.
    Set32(hugeCount, 8, 0xFFFFFFFFu);
    const Case cases[] = {
        {"unknown magic", unknownMagic},
        {"zero count", zeroCount},
        {"short file", shortMagic},
        {"magic with a zero", magicWithZero},
        {"records cut short", truncatedRecords},
        {"count beyond the file", hugeCount},
    };
    for (const Case& c : cases) {
        // The same path is rewritten in each round, so each case sees only its own damaged
        // archive.
        tree.Put(u8"game/data.dat", c.middle);
        const auto [result, data] = Load("data\\sub\\x.txt");
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(data, "outer") << c.name;
    }
}

// A broken archive is logged only when no archive further up holds the file:
// where an outer one reads it, the lookup is quiet.
TEST_F(ArchiveTest, ABrokenArchiveIsLoggedOnlyWhenNoOtherArchiveHoldsTheFile)
{
    std::vector<BYTE> unknownMagic =
        BuildArchive(ArchiveFormat::Pack, {{"sub\\x.txt", Bytes("inner"), false}});
    std::memcpy(unknownMagic.data(), "VEMOPACK", 8);
    std::vector<BYTE> outside = BuildArchive(ArchiveFormat::PackEx, {{"sub\\x.txt", Bytes("inner"), false}});
    // 12 + 32 is the first record's offset field in the PackEx layout, the same position the
    // malformed-record test patches.
    Set32(outside, 12 + 32, 0x7FFFFFF0u); // the record's data offset past the end
    std::vector<BYTE> cut = BuildArchive(ArchiveFormat::PackEx, {{"sub\\x.txt", Bytes("inner"), false}});
    cut.resize(12 + 30);
    struct Case
    {
        const char* name;
        std::vector<BYTE> middle; // game/data.dat
    };
    const Case cases[] = {
        {"unknown magic", unknownMagic}, {"data outside", outside}, {"records cut short", cut}};
    for (const Case& c : cases) {
        tree.Put(u8"game/data.dat", c.middle);
        // While game.dat holds the name, the broken data.dat must be skipped with no log line.
        tree.Put(u8"game.dat",
                 BuildArchive(ArchiveFormat::Pack, {{"data\\sub\\x.txt", Bytes("outer"), false}}));
        {
            LogCapture log("archive-read-elsewhere");
            EXPECT_EQ(Load("data\\sub\\x.txt").second, "outer") << c.name;
            EXPECT_TRUE(log.Lines().empty()) << c.name << ": " << log.Lines().front();
        }
        // Now game.dat lacks the name, so the lookup fails with 1. Exactly one line must be
        // logged, naming both the broken archive and the wanted file.
        tree.Put(u8"game.dat",
                 BuildArchive(ArchiveFormat::Pack, {{"data\\other.txt", Bytes("outer"), false}}));
        LogCapture log("archive-broken");
        EXPECT_EQ(Load("data\\sub\\x.txt").first, 1) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_NE(log.Lines()[0].find("data.dat"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("x.txt"), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(ArchiveTest, AllThreeLayoutsWithStoredAndPackedEntries)
{
    const std::string text = Repetitive("line of text ");
    // 31 characters is the name used in the Pack and PackEx cases. name255 is 251 + 4 = 255
    // characters and is used only with PackDx.
    const std::string name31(31, 'n');
    const std::string name255 = std::string(251, 'd') + ".txt";
    struct Case
    {
        ArchiveFormat format;
        std::vector<ArchiveEntry> entries;
    } const cases[] = {
        {ArchiveFormat::Pack, {{"a.txt", Bytes(text), true}, {name31, Bytes("long name"), false}}},
        {ArchiveFormat::PackEx, {{"a.txt", Bytes(text), true}, {name31, Bytes("long name"), false}}},
        {ArchiveFormat::PackDx, {{"a.txt", Bytes(text), true}, {name255, Bytes("long name"), false}}},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> archive = BuildArchive(c.format, c.entries);
        // Each record follows the 12-byte header and its name field. The word four bytes after the
        // name is the unpacked size, and the word eight bytes after it is the stored size.
        if (c.format != ArchiveFormat::Pack) {
            // The packed entry really is packed: its stored size is smaller.
            const std::size_t nameSize = vmo_tools::ArchiveNameSize(c.format);
            DWORD size = 0, stored = 0;
            std::memcpy(&size, &archive[12 + nameSize + 4], 4);
            std::memcpy(&stored, &archive[12 + nameSize + 8], 4);
            EXPECT_EQ(size, text.size());
            // A stored size below half the unpacked size shows that the entry was compressed, not
            // copied.
            EXPECT_LT(stored, size / 2);
        }
        tree.Put(u8"game/data.dat", archive);
        EXPECT_EQ(Load("data\\a.txt"), std::make_pair(0, text)) << vmo_tools::ArchiveMagic(c.format);
        EXPECT_EQ(Load("data\\" + c.entries[1].name), std::make_pair(0, std::string("long name")));
    }
}

TEST_F(ArchiveTest, AnExEntryWithEqualSizesIsReadPlain)
{
    // Data that happens to look like an LZSS stream stays as it is.
    const std::string raw("\x01\x41\xEE\xFF", 4);
    // Stored unpacked, the record's two sizes are equal, so Read must hand back the four bytes
    // unchanged.
    tree.Put(u8"game/data.dat", BuildArchive(ArchiveFormat::PackEx, {{"raw.bin", Bytes(raw), false}}));
    EXPECT_EQ(Load("data\\raw.bin"), std::make_pair(0, raw));
}

TEST_F(ArchiveTest, ScrambledEntriesAreUnscrambledAfterUnpacking)
{
    const std::string text = Repetitive("scrambled ");
    // The same scrambled image is stored once packed and once plain. Both must come back as the
    // original text.
    const std::vector<BYTE> image = vmo_tools::Vpk1Scramble(Bytes(text));
    tree.Put(u8"game/data.dat",
             BuildArchive(ArchiveFormat::PackEx, {{"s.txt", image, true}, {"p.txt", image, false}}));
    EXPECT_EQ(Load("data\\s.txt"), std::make_pair(0, text));
    EXPECT_EQ(Load("data\\p.txt"), std::make_pair(0, text));
}

TEST_F(ArchiveTest, MalformedRecordsNeverReachOutsideTheArchive)
{
    tree.Put(u8"game.dat", BuildArchive(ArchiveFormat::PackEx, {{"data\\x.txt", Bytes("outer"), false}}));
    // Part repetitive, part noise, so that half of its packed bytes could still
    // make the whole size.
    std::string text = Repetitive("packed ");
    // A fixed linear congruential step makes the noise the same on every run. (v >> 16) % 26 picks
    // a lowercase letter.
    for (unsigned v = 1, i = 0; i < 300; ++i) {
        v = v * 1103515245u + 12345u;
        text += static_cast<char>('a' + (v >> 16) % 26);
    }
    const std::vector<BYTE> good = BuildArchive(ArchiveFormat::PackEx, {{"x.txt", Bytes(text), true}});
    // The first record's numbers: the offset at +0, the size at +4 and the stored size at +8.
    const std::size_t numbers = 12 + 32;
    DWORD offset = 0, stored = 0;
    std::memcpy(&offset, &good[numbers], 4);
    std::memcpy(&stored, &good[numbers + 8], 4);
    struct Case
    {
        const char* name;
        std::size_t at;
        DWORD value;
        int result;
        const char* data; // nullptr: the archive's text
    } const cases[] = {
        // A bad record makes the archive unusable; the walk goes on upwards.
        {"offset past the end", numbers, static_cast<DWORD>(good.size()), 0, "outer"},
        {"stored bytes past the end", numbers + 8, stored + 1, 0, "outer"},
        {"offset that wraps", numbers, 0xFFFFFFF0u, 0, "outer"},
        {"size that wraps size + 1", numbers + 4, 0xFFFFFFFFu, 0, "outer"},
        {"more than the packed bytes can give", numbers + 4, (stored / 17 + 2) * 144, 0, "outer"},
        // Packed data that ends too soon fails cleanly.
        {"packed data cut short", numbers + 8, stored / 2, 4, ""},
        {"the record as written", numbers, offset, 0, nullptr},
    };
    // Each case changes one word of a good archive. A null data expects the whole text when the
    // result is 0, and an empty string otherwise.
    for (const Case& c : cases) {
        std::vector<BYTE> archive = good;
        Set32(archive, c.at, c.value);
        tree.Put(u8"game/data.dat", archive);
        const auto [result, data] = Load("data\\x.txt");
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(data, c.data ? std::string(c.data) : (c.result == 0 ? text : "")) << c.name;
    }
}

TEST_F(ArchiveTest, NamesAreBoundToTheirField)
{
    // A 32-byte name with no terminating zero: the name is the 32 bytes, and
    // the bytes after the field (the offset) are not part of it.
    const std::string name32(32, 'q');
    std::vector<BYTE> archive =
        BuildArchive(ArchiveFormat::Pack, {{std::string(31, 'q'), Bytes("full"), false}});
    // Overwriting the zero after 31 q's leaves a 32-byte name with no terminator. The lookup by 32
    // q's succeeds, and the lookup by 31 fails with 1.
    archive[12 + 31] = 'q';
    tree.Put(u8"game/data.dat", archive);
    EXPECT_EQ(Load("data\\" + name32), std::make_pair(0, std::string("full")));
    EXPECT_EQ(Load("data\\" + std::string(31, 'q')).first, 1);
}

TEST_F(ArchiveTest, RootsAreNeverSearched)
{
    // An archive of the root would be "Z:.dat"; the walk stops below the root.
    SetCurrentDir("Z:\\");
    CFile f;
    EXPECT_EQ(f.Read("no-such-file-at-the-root.vmo"), 1);
    EXPECT_EQ(f.Read("no-such-dir-at-the-root\\x.vmo"), 1);
}
