/*
 * Checks the byte format and round trips of the serializer, which stores into a byte buffer and,
 * after StartLoad, reads the same calls back from its start. Tests show ints as four little-endian
 * bytes, strings followed by a zero byte, and vectors preceded by a four-byte count. Cut streams
 * and impossible counts set a failure flag instead of reading past the buffer, and CArchive
 * objects write and read through one Serialize method.
 */
#include "file/CSerialize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

TEST(CSerialize, StoresLittleEndianValuesAndTerminatedStrings)
{
    struct Case
    {
        const char* name;
        void (*store)(CSerialize&);
        Bytes expected;
    } const cases[] = {
        {"int -1",
         [](CSerialize& s) {
             int v = -1;
             s.SerializeInt(v);
         },
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"int 258",
         [](CSerialize& s) {
             // 258 is 0x0102, stored low byte first as 02 01 00 00.
             int v = 258;
             s.SerializeInt(v);
         },
         {0x02, 0x01, 0x00, 0x00}},
        {"short vector 1 2 3",
         [](CSerialize& s) {
             std::vector<short> v{1, 2, 3};
             // A count of 3 in four bytes, then each short in two.
             s.SerializeShortVector(v);
         },
         {0x03, 0, 0, 0, 0x01, 0, 0x02, 0, 0x03, 0}},
        {"empty string then ab",
         [](CSerialize& s) {
             std::string a, b = "ab";
             // The empty string is just its terminator, followed by 'a', 'b' and 0.
             s.SerializeString(a).SerializeString(b);
         },
         {0x00, 0x61, 0x62, 0x00}},
        {"char and byte vector",
         [](CSerialize& s) {
             char c = 'x';
             std::vector<unsigned char> v{9, 8};
             // The char takes one byte; the byte vector takes a count of 2, then its raw bytes.
             s.SerializeChar(c).SerializeByteVector(v);
         },
         {0x78, 0x02, 0, 0, 0, 9, 8}},
        {"string vector",
         [](CSerialize& s) {
             std::vector<std::string> v{"a", ""};
             // Count 2, then "a" with its terminator and the empty string as a lone 0.
             s.SerializeStringVector(v);
         },
         {0x02, 0, 0, 0, 0x61, 0, 0}},
    };
    for (const Case& c : cases) {
        CSerialize s;
        c.store(s);
        EXPECT_EQ(s.GetBuffer(), c.expected) << c.name;
    }
}

TEST(CSerialize, LoadsBackEveryPrimitiveInOrder)
{
    int i = -123456;
    char c = 'q';
    short sh = -2;
    // A two-byte character whose second byte is 0x5C must survive unchanged.
    std::string str = "\x95\x5C path";
    std::vector<int> iv{1, -1, 0x7FFFFFFF};
    std::vector<unsigned char> bv{0, 255};
    std::vector<std::string> sv{"", "x", "yz"};
    std::vector<short> shv{-32768, 32767};
    CSerialize s;
    s.SerializeInt(i).SerializeChar(c).SerializeShort(sh).SerializeString(str);
    s.SerializeIntVector(iv).SerializeByteVector(bv).SerializeStringVector(sv).SerializeShortVector(shv);

    int i2 = 0;
    char c2 = 0;
    short sh2 = 0;
    std::string str2;
    // Loading sets a vector to the stored length, shortening this one and replacing the "old"
    // string below.
    std::vector<int> iv2(10, 5); // longer than stored: shortened
    std::vector<unsigned char> bv2;
    std::vector<std::string> sv2{"old"};
    std::vector<short> shv2;
    // Loading reads from the start of the same buffer the stores filled.
    s.StartLoad();
    s.SerializeInt(i2).SerializeChar(c2).SerializeShort(sh2).SerializeString(str2);
    s.SerializeIntVector(iv2).SerializeByteVector(bv2).SerializeStringVector(sv2).SerializeShortVector(shv2);
    EXPECT_FALSE(s.IsFailed());
    EXPECT_EQ(i2, i);
    EXPECT_EQ(c2, c);
    EXPECT_EQ(sh2, sh);
    EXPECT_EQ(str2, str);
    EXPECT_EQ(iv2, iv);
    EXPECT_EQ(bv2, bv);
    EXPECT_EQ(sv2, sv);
    EXPECT_EQ(shv2, shv);
    // Reading stops exactly at the buffer's end, so every stored byte was consumed.
    EXPECT_EQ(s.GetReadPos(), static_cast<int>(s.GetBuffer().size()));
}

// A stream cut anywhere fails cleanly: no read past the end (ASan would
// report one), the archive reports the failure, and later loads yield zeros.
TEST(CSerialize, TruncatedStreamsFailWithoutOverreading)
{
    CSerialize full;
    int i = 7;
    std::string str = "hello";
    std::vector<int> iv{1, 2, 3};
    std::vector<std::string> sv{"ab", "cd"};
    full.SerializeInt(i).SerializeString(str).SerializeIntVector(iv).SerializeStringVector(sv);
    const Bytes all = full.GetBuffer();
    // Each cut leaves at least one byte of the full stream missing, so some read must fail.
    for (std::size_t cut = 0; cut < all.size(); ++cut) {
        CSerialize s;
        s.GetBuffer().assign(all.begin(), all.begin() + cut);
        s.StartLoad();
        int i2 = -1;
        std::string str2;
        std::vector<int> iv2;
        std::vector<std::string> sv2;
        int after = -1;
        s.SerializeInt(i2)
            .SerializeString(str2)
            .SerializeIntVector(iv2)
            .SerializeStringVector(sv2)
            .SerializeInt(after);
        EXPECT_TRUE(s.IsFailed()) << "cut at " << cut;
        // After a failure later loads give zero instead of leaving the target as it was.
        EXPECT_EQ(after, 0);
        // The read position never passes the bytes present.
        EXPECT_LE(s.GetReadPos(), static_cast<int>(cut));
    }
}

TEST(CSerialize, AbsurdVectorCountsAreRefused)
{
    struct
    {
        const char* name;
        // 0xFFFFFFFF reads as -1; 0x7FFFFFFF has only four bytes after it; the count 3 has only
        // two ints behind it.
        Bytes stream;
    } const cases[] = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}},
        {"count one more than the ints present", {0x03, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CSerialize s;
        s.GetBuffer() = c.stream;
        s.StartLoad();
        std::vector<int> v{42};
        s.SerializeIntVector(v);
        EXPECT_TRUE(s.IsFailed()) << c.name;
        // A refused count leaves the target vector untouched.
        EXPECT_EQ(v, std::vector<int>{42}) << c.name; // left as it was
    }
}

namespace {
struct Pair : CArchive
{
    int a = 0;
    std::string b;
    // One method serves both directions; the serializer's state decides whether a and b are
    // written or filled.
    void Serialize(CSerialize& s) override { s.SerializeInt(a).SerializeString(b); }
};
} // namespace

TEST(CSerialize, ArchiveObjectsServeBothDirections)
{
    Pair out;
    out.a = 5;
    out.b = "five";
    CSerialize s;
    s.Serialize(out);
    Pair in;
    s.StartLoad();
    s.Serialize(in);
    EXPECT_EQ(in.a, 5);
    EXPECT_EQ(in.b, "five");
    // Clear empties the buffer and returns to storing.
    s.Clear();
    EXPECT_TRUE(s.IsStoring());
    EXPECT_TRUE(s.GetBuffer().empty());
}
