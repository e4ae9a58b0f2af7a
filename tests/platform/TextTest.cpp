/*
 * Checks Shift JIS handling: which bytes open a two-byte character, that literals compile to those
 * bytes, conversion to and from UTF-8, and what broken input becomes.
 */
#include "platform/text/ShiftJis.h"
#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The cast keeps values above 0x7F as the same byte.
std::string Bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}
} // namespace

TEST(ShiftJis, LeadByteRanges)
{
    struct
    {
        int byte;
        bool lead;
    } const cases[] = {{0x00, false}, {0x5C, false}, {0x7F, false}, {0x80, false}, {0x81, true},
                       {0x9F, true},  {0xA0, false}, {0xB1, false}, {0xDF, false}, {0xE0, true},
                       {0xFC, true},  {0xFD, false}, {0xFF, false}};
    // Both edges of each lead range, 0x81-0x9F and 0xE0-0xFC, and the bytes beside them; 0x5C
    // appears as a trail byte below but is never a lead.
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsSjisLeadByte(static_cast<unsigned char>(c.byte)), c.lead) << c.byte;
}

// The program's literals are compiled to CP932, so they are the bytes the
// data files and messages use.
TEST(ShiftJis, LiteralsAreCompiledToCp932)
{
    EXPECT_EQ(std::string("表"), Bytes({0x95, 0x5C}));
    EXPECT_EQ(std::string("ソ"), Bytes({0x83, 0x5C}));
    EXPECT_EQ(std::string("に失敗"), Bytes({0x82, 0xC9, 0x8E, 0xB8, 0x94, 0x73}));
    EXPECT_EQ(std::string("ＭＳ ゴシック"),
              Bytes({0x82, 0x6C, 0x82, 0x72, 0x20, 0x83, 0x53, 0x83, 0x56, 0x83, 0x62, 0x83, 0x4E}));
}

TEST(TextCodec, ConvertsBothWaysKeepingBackslashAndTilde)
{
    // The first character's trail byte equals the backslash after it; the lone backslash and tilde
    // must come through unchanged both ways.
    const std::string sjis = Bytes({0x95, 0x5C, 0x5C, 0x7E, 0x41}); // 表 \ ~ A
    const std::string utf8 = "\xE8\xA1\xA8\\~A";
    EXPECT_EQ(platform::SjisToUtf8(sjis), utf8);
    EXPECT_EQ(platform::Utf8ToSjis(utf8), sjis);
    // The lead byte goes in the low 8 bits, the trail byte in the next 8.
    EXPECT_EQ(platform::SjisCharToUnicode(0x95 | (0x5C << 8)), U'\u8868');
    EXPECT_EQ(platform::SjisCharToUnicode('A'), U'A');
    EXPECT_EQ(platform::SjisCharToUnicode('?'), U'?');
}

TEST(TextCodec, BrokenSequencesBecomeQuestionMarks)
{
    // A lead byte at the end of the text has no trail byte.
    EXPECT_EQ(platform::SjisToUtf8(Bytes({0x41, 0x95})), "A?");
    // A pair whose second byte is not taken as a trail converts to 0.
    EXPECT_EQ(platform::SjisCharToUnicode(0x81 | (0x20 << 8)), 0u);
}
