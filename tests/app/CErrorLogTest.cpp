/*
 * Checks the error log's file format and its failure cases: each line carries a date and time and
 * ends in CR LF. Mode 0 only remembers the message and writes nothing. Long messages stay whole,
 * and an unwritable path returns 1. Lines from two threads stay whole. Each test starts from a
 * removed scratch file set as the log's target, and reads it back in binary.
 */
#include "log/CErrorLog.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
// Binary mode keeps each CR LF as two bytes for the checks that split on them.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ErrorLogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        path = ScratchPath("errorlog-under-test.txt");
        std::remove(path.c_str());
        log.SetFileName(path);
    }
    void TearDown() override { std::remove(path.c_str()); }
    std::string path;
    CErrorLog log;
};
} // namespace

TEST_F(ErrorLogTest, LinesCarryDateTimeAndEndInCrLf)
{
    EXPECT_EQ(log.Out("CFoo::Bar failed %d times", 3), 0);
    EXPECT_EQ(log.OutInt(-5), 0);
    EXPECT_EQ(log.OutString("\x82\xC9"), 0); // Shift-JIS bytes go through unchanged
    const std::string text = ReadAll(path);
    // Each line: "MM/DD/YY HH:MM:SS : message" and CR LF.
    std::vector<std::string> messages;
    std::size_t start = 0;
    // Each pass cuts one line before a CR LF and moves past both bytes. When the text ends in CR
    // LF, start ends up equal to its size.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        ASSERT_GE(line.size(), 20u) << line;
        // Digit positions in a prefix such as "01/02/03 04:05:06 : ": two digits each for month,
        // day, year, hour, minute and second.
        for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 9u, 10u, 12u, 13u, 15u, 16u})
            EXPECT_TRUE(line[i] >= '0' && line[i] <= '9') << line;
        // The separators at 2, 5, 8, 11 and 14, plus " : " at 17, joined into one string to
        // compare at once.
        EXPECT_EQ(line.substr(2, 1) + line.substr(5, 1) + line.substr(8, 1) + line.substr(11, 1) +
                      line.substr(14, 1) + line.substr(17, 3),
                  "// :: : ")
            << line;
        messages.push_back(line.substr(20));
    }
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    ASSERT_EQ(messages.size(), 3u) << text;
    EXPECT_EQ(messages[0], "CFoo::Bar failed 3 times");
    EXPECT_EQ(messages[1], "-5");
    EXPECT_EQ(messages[2], "\x82\xC9");
    EXPECT_EQ(log.GetLastMessage(), "\x82\xC9");
}

TEST_F(ErrorLogTest, ModeZeroOnlyRemembers)
{
    log.SetMode(0);
    EXPECT_EQ(log.OutString("kept"), 0);
    EXPECT_EQ(log.GetLastMessage(), "kept");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // Mode 0 must not even create the file.
    EXPECT_EQ(f, nullptr);
    if (f) std::fclose(f);
}

TEST_F(ErrorLogTest, LongMessagesAreWrittenWhole)
{
    const std::string longText(3000, 'x');
    // 3000 bytes plus "|end" must reach both the memory copy and the file without being cut.
    EXPECT_EQ(log.Out("%s|end", longText.c_str()), 0);
    EXPECT_EQ(log.GetLastMessage(), longText + "|end");
    EXPECT_NE(ReadAll(path).find(longText + "|end\r\n"), std::string::npos);
}

TEST_F(ErrorLogTest, UnwritableFileReturnsOneAndStillRemembers)
{
    // The directory does not exist, so the write fails and Out returns 1, yet the message is still
    // kept in memory.
    log.SetFileName(ScratchPath("no-such-directory/ErrorLog.txt"));
    EXPECT_EQ(log.OutString("lost"), 1);
    EXPECT_EQ(log.GetLastMessage(), "lost");
}

TEST_F(ErrorLogTest, ThreadsNeverInterleaveInsideALine)
{
    // Two threads write 100 lines each. Every line read back must hold exactly one 200-byte
    // message, and the count must come to 200.
    const std::string a(200, 'a'), b(200, 'b');
    std::thread t1([&] {
        for (int i = 0; i < 100; ++i)
            log.OutString(a);
    });
    std::thread t2([&] {
        for (int i = 0; i < 100; ++i)
            log.OutString(b);
    });
    t1.join();
    t2.join();
    std::istringstream in(ReadAll(path));
    std::string l;
    int count = 0;
    while (std::getline(in, l)) {
        ASSERT_TRUE(l.size() > 1 && l.back() == '\r');
        // Skips the 20-byte prefix and the trailing CR, which is why 21 bytes are taken off the
        // length.
        const std::string msg = l.substr(20, l.size() - 21);
        EXPECT_TRUE(msg == a || msg == b) << l;
        ++count;
    }
    EXPECT_EQ(count, 200);
}
