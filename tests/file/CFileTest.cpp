/*
 * Tests CFile's reading, line splitting, registered memory blocks, writing, stream mode, scrambled
 * files and temporary copies. Each test works in its own temporary tree, set as the current
 * directory. Results are checked as small integers, case by case. For ReadLine, 0 is a line, 2 is
 * a line cut by a full buffer, and 1 is the end of the data. Read gives -1 for an empty name, 1
 * for a missing file and 6 for a bad memory name. AllLines drives ReadLine to the end, so a whole
 * sequence can be compared at once.
 */
#include "file/CFile.h"
#include "file/FilePath.h"
#include "file/TempTree.h"
#include "file/Vpk1.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test works in its own tree, which is also the kit's current directory.
class FileTest : public ::testing::Test
{
  protected:
    FileTest() : tree(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
    void SetUp() override
    {
        m_saved = GetCurrentDir();
        // Relative names resolve in the kit directory. The previous directory is restored in
        // TearDown.
        SetCurrentDir(tree.Kit());
    }
    void TearDown() override { SetCurrentDir(m_saved); }

    // Every line ReadLine gives with a buffer of n bytes, with its result.
    static std::vector<std::pair<int, std::string>> AllLines(CFile& f, int n)
    {
        std::vector<std::pair<int, std::string>> out;
        std::vector<char> buffer(n);
        // The guard caps the loop at 100 calls, so a ReadLine that never gives 1 or 3 fails the
        // comparison instead of hanging.
        for (int guard = 0; guard < 100; ++guard) {
            const int r = f.ReadLine(buffer.data(), n);
            // Buffer text is kept only for 0 and 2, the results that fill it.
            out.emplace_back(r, r == 0 || r == 2 ? std::string(buffer.data()) : std::string());
            if (r == 1 || r == 3) break;
        }
        return out;
    }

    TempTree tree;
    std::string m_saved;
};

using Lines = std::vector<std::pair<int, std::string>>;

} // namespace

TEST_F(FileTest, OnlyCrLfEndsALine)
{
    struct Case
    {
        const char* name;
        std::string text;
        Lines expected;
    } const cases[] = {
        {"last line without break", "ab\r\ncd", {{0, "ab"}, {0, "cd"}, {1, ""}}},
        {"ending with a break", "ab\r\ncd\r\n", {{0, "ab"}, {0, "cd"}, {1, ""}}},
        {"empty line", "ab\r\n\r\ncd", {{0, "ab"}, {0, ""}, {0, "cd"}, {1, ""}}},
        {"lone CR and LF are characters", "a\rb\nc\r\n", {{0, "a\rb\nc"}, {1, ""}}},
        {"CR at the very end", "ab\r", {{0, "ab\r"}, {1, ""}}},
        {"empty file", "", {{1, ""}}},
        {"Shift-JIS text", "表示\r\nソ", {{0, "表示"}, {0, "ソ"}, {1, ""}}},
    };
    for (const Case& c : cases) {
        tree.Put(u8"lines.txt", c.text);
        CFile f;
        ASSERT_EQ(f.Read("lines.txt"), 0) << c.name;
        EXPECT_EQ(AllLines(f, 256), c.expected) << c.name;
    }
}

TEST_F(FileTest, ReadLineHoldsUpTo254CharactersInA256ByteBuffer)
{
    const std::string l254(254, 'a'), l255(255, 'b'), l300(300, 'c');
    tree.Put(u8"long.txt", l254 + "\r\n" + l255 + "\r\n" + l300 + "\r\nz");
    CFile f;
    ASSERT_EQ(f.Read("long.txt"), 0);
    // With 256 bytes, 254 characters and a zero fit. 255 b's fill the buffer and give 2, then the
    // CR LF left behind comes back as an empty line. 300 c's split into 255, then 300 - 255 = 45
    // with their line end.
    const Lines expected = {
        {0, l254}, {2, l255}, {0, ""}, {2, std::string(255, 'c')}, {0, std::string(45, 'c')},
        {0, "z"},  {1, ""},
    };
    EXPECT_EQ(AllLines(f, 256), expected);
}

TEST_F(FileTest, ReadLineStringHasNoLimit)
{
    const std::string l300(300, 'c');
    tree.Put(u8"long.txt", l300 + "\r\n\r\nx\ry");
    CFile f;
    std::string line;
    // Before any Read, ReadLineString answers 3.
    EXPECT_EQ(f.ReadLineString(line), 3);
    ASSERT_EQ(f.Read("long.txt"), 0);
    const Lines expected = {{0, l300}, {0, ""}, {0, "x\ry"}, {1, ""}};
    Lines got;
    // Loops until 1. Only a result of 0 carries a line.
    for (int r = 0; r != 1;) {
        r = f.ReadLineString(line);
        got.emplace_back(r, r == 0 ? line : "");
    }
    EXPECT_EQ(got, expected);
}

TEST_F(FileTest, ReadLineOnAMemoryBlockStopsAtItsLastByte)
{
    // The block is exactly as long as its text: no terminating zero after it,
    // and its last byte is a CR whose LF would lie outside.
    struct Case
    {
        std::string text;
        Lines expected;
    } const cases[] = {
        {"ab\r", {{0, "ab\r"}, {1, ""}}},
        {"ab\r\nc", {{0, "ab"}, {0, "c"}, {1, ""}}},
        {"x", {{0, "x"}, {1, ""}}},
    };
    for (const Case& c : cases) {
        // The vector holds exactly the text, so any read past its last byte would leave the block.
        std::vector<char> block(c.text.begin(), c.text.end());
        // The returned name is what Read accepts. GetMemory pointing at the block shows that its
        // data is not copied.
        const std::string name = CFile::RegisterMemoryBlock(block.data(), static_cast<DWORD>(block.size()));
        CFile f;
        ASSERT_EQ(f.Read(name), 0);
        EXPECT_EQ(f.GetMemory(), block.data());
        EXPECT_EQ(AllLines(f, 256), c.expected) << c.text;
        std::string line;
        // Rewind puts the position back at the start, so ReadLineString sees the first line again.
        f.Rewind();
        EXPECT_EQ(f.ReadLineString(line), 0);
        f.Close();
        CFile::UnregisterMemoryBlock(block.data());
    }
}

TEST_F(FileTest, ReadResults)
{
    tree.Put(u8"Data/Plain.TXT", "hello");
    tree.Put(u8"表示/ソフト.Txt", "sjis"); // UTF-8 on disk; both names hold a 5C second byte
    std::vector<char> block = {'m', 'e', 'm'};
    const std::string registered = CFile::RegisterMemoryBlock(block.data(), 3);
    // Names of the form "!" + hex address + "," + hex length refer to registered memory. part asks
    // for the block's second byte with length 2. tooLong asks for 4 bytes of a 3-byte block.
    char part[48];
    std::snprintf(part, sizeof part, "!%llx,%x",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(block.data() + 1)), 2);
    char tooLong[48];
    std::snprintf(tooLong, sizeof tooLong, "!%llx,%x",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(block.data())), 4);
    struct Case
    {
        std::string name;
        int result;
        std::string data;
    } const cases[] = {
        {"", -1, ""},
        {"data\\plain.txt", 0, "hello"},
        {"DATA/PLAIN.txt", 0, "hello"},
        {"data\\missing.txt", 1, ""},
        {"表示\\ソフト.txt", 0, "sjis"},
        {"表示/ソフト.TXT", 0, "sjis"},
        {"data", 1, ""}, // a directory is not a file
        {registered, 0, "mem"},
        {part, 0, "em"},  // a part of a registered block
        {tooLong, 6, ""}, // runs past the registered block
        {"!", 6, ""},
        {"!12", 6, ""},
        {"!zz,3", 6, ""},
        {"!1000,10", 6, ""}, // well formed, but nobody offered that memory
    };
    for (const Case& c : cases) {
        CFile f;
        EXPECT_EQ(f.Read(c.name), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(std::string(static_cast<char*>(f.GetMemory()), f.GetSize()), c.data) << c.name;
        } else {
            // On failure no memory is held. GetName keeps the name as it was passed.
            EXPECT_EQ(f.GetMemory(), nullptr) << c.name;
        }
        if (!c.name.empty()) {
            EXPECT_EQ(f.GetName(), c.name);
        }
    }
    // After UnregisterMemoryBlock the same name answers 6.
    CFile::UnregisterMemoryBlock(block.data());
    CFile f;
    EXPECT_EQ(f.Read(registered), 6); // no longer offered
}

TEST_F(FileTest, DiskDataEndsWithAZeroByte)
{
    tree.Put(u8"t.txt", "abc");
    CFile f;
    ASSERT_EQ(f.Read("t.txt"), 0);
    ASSERT_EQ(f.GetSize(), 3u);
    // A disk read leaves a zero after the data, so the memory works as a C string. GetSize does
    // not count that zero.
    EXPECT_EQ(static_cast<char*>(f.GetMemory())[3], 0);
    EXPECT_STREQ(static_cast<char*>(f.GetMemory()), "abc");
}

TEST_F(FileTest, CloseKeepsTheCallersMemoryBlock)
{
    std::vector<char> block = {'k', 'e', 'e', 'p'};
    const std::string name = CFile::RegisterMemoryBlock(block.data(), 4);
    {
        CFile f;
        ASSERT_EQ(f.Read(name), 0);
        // Close drops the pointer but keeps the name, and the same block can be read again.
        EXPECT_EQ(f.Close(), 0);
        EXPECT_EQ(f.GetMemory(), nullptr);
        EXPECT_EQ(f.GetName(), name);
        ASSERT_EQ(f.Read(name), 0);
    } // the destructor does not free it either (ASan would see a bad free)
    EXPECT_EQ(std::string(block.begin(), block.end()), "keep");
    CFile::UnregisterMemoryBlock(block.data());
}

TEST_F(FileTest, ReadBytesNeverRunsPastTheEnd)
{
    tree.Put(u8"b.bin", std::string("\x01\x02\x03\x04\x05", 5));
    CFile f;
    BYTE out[8] = {};
    // Before any Read, ReadBytes answers 2.
    EXPECT_EQ(f.ReadBytes(out, 1), 2);
    ASSERT_EQ(f.Read("b.bin"), 0);
    struct Step
    {
        DWORD count;
        int result;
        std::vector<BYTE> got;
    } const steps[] = {
        {2, 0, {1, 2}}, {4, 1, {}}, {0, 0, {}}, {3, 0, {3, 4, 5}}, {0, 1, {}}, {1, 1, {}},
    };
    for (const Step& s : steps) {
        std::memset(out, 0xEE, sizeof out);
        EXPECT_EQ(f.ReadBytes(out, s.count), s.result) << s.count;
        if (s.result == 0) {
            EXPECT_EQ(std::vector<BYTE>(out, out + s.count), s.got);
        } else
            EXPECT_EQ(out[0], 0xEE) << "nothing copied";
    }
    // Rewind returns the start of the data and resets the position, so all five bytes can be read
    // again.
    EXPECT_EQ(f.Rewind(), f.GetMemory());
    EXPECT_EQ(f.ReadBytes(out, 5), 0);
}

TEST_F(FileTest, ReadQuotedTextJoinsLinesAndRespectsTheBuffer)
{
    tree.Put(u8"q.txt", "\"one\"\r\n\"two\r\nlines\"\r\n\"END\"\r\n\"after\"\r\n\"open\r\n");
    CFile f;
    ASSERT_EQ(f.Read("q.txt"), 0);
    char text[64];
    // A quoted string may span lines, its CR LF becoming \n. "END" gives 1. Text too long for the
    // buffer gives 1 with an empty result. An unclosed quote gives 1, and so does the end of the
    // data.
    EXPECT_EQ(f.ReadQuotedText(text, sizeof text), 0);
    EXPECT_STREQ(text, "one");
    EXPECT_EQ(f.ReadQuotedText(text, sizeof text), 0);
    EXPECT_STREQ(text, "two\nlines");
    EXPECT_EQ(f.ReadQuotedText(text, sizeof text), 1); // the end marker
    char small[5];
    EXPECT_EQ(f.ReadQuotedText(small, sizeof small), 1); // "after" and its zero need 6 bytes
    EXPECT_STREQ(small, "");
    EXPECT_EQ(f.ReadQuotedText(text, sizeof text), 1); // never closed
    EXPECT_EQ(f.ReadQuotedText(text, sizeof text), 1); // end of data
}

TEST_F(FileTest, WriteAndDeleteResults)
{
    CFile f;
    const std::string data = "written";
    EXPECT_EQ(f.Write("Out.bin", data.data(), static_cast<DWORD>(data.size())), 0);
    EXPECT_EQ(tree.Get(u8"Out.bin"), data);
    // Write matches an existing name case-insensitively and truncates the file. A missing
    // directory or a directory name gives 1.
    EXPECT_EQ(f.Write("out.BIN", "x", 1), 0); // the same file, truncated
    EXPECT_EQ(tree.Get(u8"Out.bin"), "x");
    EXPECT_EQ(f.Write("no-such-dir\\a.bin", "x", 1), 1);
    std::filesystem::create_directories(tree.Path(u8"adir"));
    EXPECT_EQ(f.Write("adir", "x", 1), 1);
    // Delete answers -1 for an empty name, 0 when it removes the file and 1 when nothing is there.
    EXPECT_EQ(f.Delete(""), -1);
    EXPECT_EQ(f.Delete("OUT.bin"), 0);
    EXPECT_FALSE(tree.Exists(u8"Out.bin"));
    EXPECT_EQ(f.Delete("Out.bin"), 1);
    EXPECT_EQ(f.WriteVector("v.bin", {1, 2, 0, 3}), 0);
    EXPECT_EQ(tree.Get(u8"v.bin"), std::string("\x01\x02\x00\x03", 4));
    std::vector<BYTE> back;
    EXPECT_EQ(f.ReadToVector("V.BIN", back), 0);
    EXPECT_EQ(back, (std::vector<BYTE>{1, 2, 0, 3}));
    // On failure ReadToVector leaves the vector as it was.
    EXPECT_EQ(f.ReadToVector("gone.bin", back), 1);
    EXPECT_EQ(back, (std::vector<BYTE>{1, 2, 0, 3}));
    ASSERT_EQ(f.Read("v.bin"), 0);
    // Save writes the loaded data under a new name.
    EXPECT_EQ(f.Save("copy.bin"), 0);
    EXPECT_EQ(tree.Get(u8"copy.bin"), tree.Get(u8"v.bin"));
}

TEST_F(FileTest, StreamModeAppendsText)
{
    CFile f;
    // Before Open, WriteString answers -1.
    EXPECT_EQ(f.WriteString("x"), -1);
    ASSERT_EQ(f.Open("log.txt", "aw+"), 0);
    // In stream mode GetName holds the full path.
    EXPECT_EQ(f.GetName(), tree.Kit() + "log.txt");
    EXPECT_NE(f.GetFilePtr(), nullptr);
    EXPECT_EQ(f.WriteString("first\r\n"), 0);
    EXPECT_EQ(f.Close(), 0);
    // Reopening in mode "aw+" appends, and the name matches case-insensitively.
    ASSERT_EQ(f.Open("LOG.TXT", "aw+"), 0);
    EXPECT_EQ(f.WriteString("second\r\n"), 0);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(tree.Get(u8"log.txt"), "first\r\nsecond\r\n");
    EXPECT_EQ(f.Open("missing\\log.txt", "r"), 1);
}

TEST_F(FileTest, WriteLinesWritesTheStringsAsTheyStand)
{
    CFile f;
    const std::string name = tree.Kit() + "lines.txt";
    // The strings are joined with nothing added, so the empty one writes nothing and "b" runs into
    // "c\r\n".
    EXPECT_EQ(f.WriteLines(name, {"a\r\n", "", "b", "c\r\n"}), 0);
    EXPECT_EQ(tree.Get(u8"lines.txt"), "a\r\nbc\r\n");
    EXPECT_EQ(f.WriteLines(tree.Kit() + "none\\x.txt", {"a"}), 1);
}

TEST_F(FileTest, ScrambledFilesReadBackAsTheirData)
{
    // T(b) written out from its definition: the nibbles swapped, then XOR with
    // the scramble byte.
    auto t = [](unsigned b) { return static_cast<char>((((b & 0x0F) << 4) | (b >> 4)) ^ kVpkScrambleByte); };
    const std::string plain = std::string("Shift-JIS 表示\r\n\x00\xFF", 18);
    // A scrambled file is "VPK1" followed by T of each byte. Read strips the marker and undoes T.
    std::string stored = "VPK1";
    for (unsigned char b : plain)
        stored += t(b);
    tree.Put(u8"s.txt", stored);
    CFile f;
    ASSERT_EQ(f.Read("s.txt"), 0);
    EXPECT_EQ(std::string(static_cast<char*>(f.GetMemory()), f.GetSize()), plain);
    char line[256];
    EXPECT_EQ(f.ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "Shift-JIS 表示");
    EXPECT_EQ(f.Scramble(), 1); // read from a scrambled file: refused

    // Scramble, Save and Read give back the data; the saved image is T's.
    tree.Put(u8"p.txt", plain);
    ASSERT_EQ(f.Read("p.txt"), 0);
    ASSERT_EQ(f.Scramble(), 0);
    // Scramble adds the four marker bytes to the size.
    EXPECT_EQ(f.GetSize(), plain.size() + 4);
    EXPECT_EQ(f.Scramble(), 1); // already begins with the marker
    ASSERT_EQ(f.Save("p.vpk"), 0);
    EXPECT_EQ(tree.Get(u8"p.vpk"), stored);
    ASSERT_EQ(f.Read("p.vpk"), 0);
    EXPECT_EQ(std::string(static_cast<char*>(f.GetMemory()), f.GetSize()), plain);

    // A marker alone reads as empty data. ReadLine then gives 1 and Scramble refuses it. An object
    // with nothing loaded refuses too.
    tree.Put(u8"empty.vpk", "VPK1");
    ASSERT_EQ(f.Read("empty.vpk"), 0);
    EXPECT_EQ(f.GetSize(), 0u);
    EXPECT_EQ(f.ReadLine(line, sizeof line), 1);
    EXPECT_EQ(f.Scramble(), 1);
    CFile none;
    EXPECT_EQ(none.Scramble(), 1);
}

TEST_F(FileTest, TemporaryCopiesLiveUntilTheNextClose)
{
    std::vector<char> block = {'t', 'm', 'p'};
    const std::string name = CFile::RegisterMemoryBlock(block.data(), 3);
    tree.Put(u8"disk.txt", "disk");
    CFile f;
    // With nothing loaded, MakeTempFile answers 1.
    EXPECT_EQ(f.MakeTempFile(), 1);
    ASSERT_EQ(f.Read(name), 0);
    ASSERT_EQ(f.MakeTempFile(), 0);
    const std::string temp = f.GetName();
    // The copy's file name starts with "VMO", and another CFile can read it back.
    EXPECT_EQ(CFile::GetPureFileNameOf(temp).substr(0, 3), "VMO");
    {
        CFile check;
        ASSERT_EQ(check.Read(temp), 0);
        EXPECT_EQ(std::string(static_cast<char*>(check.GetMemory()), check.GetSize()), "tmp");
    }
    // Reading the next file deletes the copy, and never the file being read.
    ASSERT_EQ(f.Read("disk.txt"), 0);
    {
        CFile check;
        EXPECT_EQ(check.Read(temp), 1);
    }
    EXPECT_EQ(f.MakeTempFile(), 0); // a disk file: the data is freed, the name kept
    EXPECT_EQ(f.GetName(), "disk.txt");
    EXPECT_EQ(f.GetMemory(), nullptr);
    EXPECT_EQ(tree.Get(u8"disk.txt"), "disk");
    CFile::UnregisterMemoryBlock(block.data());
}
