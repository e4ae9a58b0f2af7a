/*
 * Checks the raw bytes an error log writes to its file, reading the file back line by line. It
 * covers three cases: kit messages in the UTF-8 source come out as Shift-JIS, messages within one
 * second share a date-time prefix in call order, and percent signs inside an argument are kept as
 * given. Each test sets a freshly removed scratch file as the log's target and removes it
 * afterward.
 */
#include "log/CErrorLog.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opened in binary so each line keeps the CR that comes before its LF.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

class ErrorLogLines : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        path = ScratchPath("errorlog-lines-under-test.txt");
        // Removed first, so the file holds only what this test writes.
        std::remove(path.c_str());
        log.SetFileName(path);
    }
    void TearDown() override { std::remove(path.c_str()); }
    std::string path;
    CErrorLog log;
};

} // namespace

TEST_F(ErrorLogLines, KitMessagesAreWrittenAsShiftJisBytes)
{
    log.Out("CAppManager::Addするのに空きが無い");
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 1u);
    // iconv -f UTF-8 -t CP932 of the message, then CR (the LF ended getline).
    const std::string expected =
        "CAppManager::Add\x82\xb7\x82\xe9\x82\xcc\x82\xc9\x8b\xf3\x82\xab\x82\xaa\x96\xb3\x82\xa2\r";
    ASSERT_GE(lines[0].size(), 20u);
    // The first 20 bytes are the 17-byte date and time plus " : ".
    EXPECT_EQ(lines[0].substr(20), expected);
}

TEST_F(ErrorLogLines, MessagesOfOneSecondShareDateAndTimeInCallOrder)
{
    // Retried when the two writes happen to fall on both sides of a second.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::remove(path.c_str());
        log.OutString("first");
        log.OutString("second");
        const auto lines = ReadLines(path);
        ASSERT_EQ(lines.size(), 2u);
        // Compares the 17-byte "MM/DD/YY HH:MM:SS" prefixes; if they differ, the second changed
        // between the writes and the attempt is repeated.
        if (lines[0].substr(0, 17) != lines[1].substr(0, 17)) continue;
        EXPECT_EQ(lines[0].substr(17), " : first\r");
        EXPECT_EQ(lines[1].substr(17), " : second\r");
        return;
    }
    FAIL() << "the two lines never fell into one second";
}

TEST_F(ErrorLogLines, APercentSignInAnArgumentIsNotFormattedAgain)
{
    // The argument is formatted into the message once, so its "%d %s" stays as written.
    log.Out("%s", "100%d %s");
    EXPECT_EQ(log.GetLastMessage(), "100%d %s");
}
