#include "file/Lzss.h"
#include "tools/PackWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;

namespace {

// The decoder exactly as written down: a 4096-byte ring of zeros, writing from
// 4078, a flag byte per group used from its low bit, references copied byte
// by byte through the ring. Stops when the output is complete or the input
// runs out.
Bytes RingDecode(const Bytes& src, std::size_t outSize)
{
    BYTE ring[4096] = {};
    unsigned r = 4078;
    unsigned flags = 0;
    std::size_t in = 0;
    Bytes out;
    while (out.size() < outSize) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in >= src.size()) break;
            flags = src[in++] | 0xFF00u;
        }
        if (flags & 1) {
            if (in >= src.size()) break;
            const BYTE c = src[in++];
            out.push_back(c);
            ring[r] = c;
            r = (r + 1) & 4095;
        } else {
            if (in + 1 >= src.size()) break;
            const unsigned b0 = src[in], b1 = src[in + 1];
            in += 2;
            const unsigned position = b0 + (b1 & 0xF0) * 16;
            const unsigned length = (b1 & 0x0F) + 3;
            for (unsigned k = 0; k < length && out.size() < outSize; ++k) {
                const BYTE c = ring[(position + k) & 4095];
                out.push_back(c);
                ring[r] = c;
                r = (r + 1) & 4095;
            }
        }
    }
    return out;
}

// Decodes from a heap copy of exactly the packed bytes, so that AddressSanitizer
// sees any read past them.
std::pair<int, Bytes> Decode(const Bytes& src, DWORD outSize)
{
    std::unique_ptr<BYTE[]> exact(new BYTE[src.size() ? src.size() : 1]);
    std::copy(src.begin(), src.end(), exact.get());
    std::unique_ptr<BYTE[]> out(new BYTE[outSize ? outSize : 1]);
    const int r = LzssDecode(exact.get(), static_cast<DWORD>(src.size()), out.get(), outSize);
    return {r, Bytes(out.get(), out.get() + outSize)};
}

} // namespace

TEST(Lzss, WorkedVectors)
{
    struct Case
    {
        const char* name;
        Bytes src;
        DWORD outSize;
        Bytes expected;
    } const cases[] = {
        {"literal then a reference to it of length 18", {0x01, 0x41, 0xEE, 0xFF}, 19, Bytes(19, 'A')},
        {"stops inside the reference", {0x01, 0x41, 0xEE, 0xFF}, 5, Bytes(5, 'A')},
        {"a reference into the zero ring", {0x00, 0x00, 0x00}, 3, Bytes(3, 0)},
        {"zeros then literals", {0x06, 0x10, 0x01, 'x', 'y'}, 6, {0, 0, 0, 0, 'x', 'y'}},
        // "ab" then a reference to 4078 (the 'a') of length 5 overlapping its
        // own output: a b a b a b a.
        {"overlapping copy", {0x03, 'a', 'b', 0xEE, 0xF2}, 7, {'a', 'b', 'a', 'b', 'a', 'b', 'a'}},
        // Eight literals, then a new flag byte.
        {"second group",
         {0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, '9'},
         9,
         {'1', '2', '3', '4', '5', '6', '7', '8', '9'}},
        // Position 4095 wraps to 0 while copying: the ring's zeros there.
        {"reference across the ring's end", {0x01, 'z', 0xFF, 0xF0}, 4, {'z', 0, 0, 0}},
        {"leftover packed bytes ignored", {0x01, 'q', 0x55, 0x66, 0x77}, 1, {'q'}},
    };
    for (const Case& c : cases) {
        const auto [result, out] = Decode(c.src, c.outSize);
        EXPECT_EQ(result, LZSS_OK) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_EQ(RingDecode(c.src, c.outSize), c.expected) << c.name << " (reference model)";
    }
}

TEST(Lzss, NothingToDoForAnEmptyOutput)
{
    EXPECT_EQ(Decode({0x01, 0x41}, 0).first, LZSS_EMPTY_OUTPUT);
    smart_array<BYTE> holder;
    EXPECT_EQ(LzssDecode(nullptr, 0, holder, 0), LZSS_EMPTY_OUTPUT);
    EXPECT_EQ(holder.get(), nullptr);
}

TEST(Lzss, TheAllocatingFormFillsItsHolder)
{
    const Bytes src = {0x01, 0x41, 0xEE, 0xFF};
    smart_array<BYTE> holder;
    ASSERT_EQ(LzssDecode(src.data(), 4, holder, 19), LZSS_OK);
    ASSERT_EQ(holder.GetSize(), 19);
    EXPECT_EQ(Bytes(holder.get(), holder.get() + 19), Bytes(19, 'A'));
}

TEST(Lzss, TruncatedInputStopsAtItsEnd)
{
    const Bytes full = {0x02, 'a', 0xEE, 0xF3, 'b'};
    // Every cut of the stream: the decoder reads nothing past it, reports the
    // truncation and gives what the reference model gives, then zeros.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        const Bytes src(full.begin(), full.begin() + cut);
        const auto [result, out] = Decode(src, 40);
        EXPECT_EQ(result, LZSS_TRUNCATED) << cut;
        Bytes expected = RingDecode(src, 40);
        expected.resize(40, 0);
        EXPECT_EQ(out, expected) << cut;
    }
}

TEST(Lzss, AgreesWithTheRingModelOnRandomStreams)
{
    unsigned v = 12345;
    auto next = [&v] {
        v = v * 1103515245u + 12345u;
        return (v >> 16) & 0xFF;
    };
    for (int round = 0; round < 300; ++round) {
        // Groups of random flags and literals; references mostly a few bytes
        // back (runs and overlaps), sometimes anywhere up to a full ring back
        // (also into the ring's initial zeros).
        Bytes src;
        std::size_t produced = 0;
        const std::size_t target = 1 + next() * 4;
        while (src.size() < target) {
            const unsigned flag = next();
            src.push_back(static_cast<BYTE>(flag));
            for (int bit = 0; bit < 8; ++bit) {
                if (flag >> bit & 1) {
                    src.push_back(static_cast<BYTE>(next()));
                    ++produced;
                    continue;
                }
                const unsigned length = next() % 16;
                const unsigned distance = (next() & 3) ? 1 + next() % 24 : 1 + (next() * 256 + next()) % 4096;
                const unsigned position = static_cast<unsigned>(4078 + produced - distance) & 4095;
                src.push_back(static_cast<BYTE>(position & 0xFF));
                src.push_back(static_cast<BYTE>(((position >> 4) & 0xF0) | length));
                produced += length + 3;
            }
        }
        // Sometimes more output than the stream holds (truncated), sometimes
        // less (stops inside an item), sometimes a few bytes cut off the end.
        const unsigned pick = next() % 3;
        const DWORD outSize =
            static_cast<DWORD>(pick == 0 ? produced + 1 + next() % 50 : 1 + next() * produced / 256);
        if (pick == 2 && src.size() > 3) src.resize(src.size() - 1 - next() % 3);
        const auto [result, out] = Decode(src, outSize);
        Bytes expected = RingDecode(src, outSize);
        const bool complete = expected.size() == outSize;
        EXPECT_EQ(result, complete ? LZSS_OK : LZSS_TRUNCATED) << round;
        expected.resize(outSize, 0);
        EXPECT_EQ(out, expected) << round;
    }
}

TEST(Lzss, TheWriterRoundTrips)
{
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "表示テキスト " + std::to_string(i % 13) + "\r\n";
    Bytes picture(64 * 64 * 4);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<BYTE>((i % 4 == 3) ? 255 : (i / 256) ^ (i % 7));
    Bytes noise(5000);
    unsigned v = 7;
    for (BYTE& b : noise)
        b = static_cast<BYTE>((v = v * 1103515245u + 12345u) >> 16);
    const Bytes samples[] = {
        Bytes(text.begin(), text.end()), picture, noise, Bytes(10000, 0), Bytes{'x'}, Bytes{}};
    for (const Bytes& data : samples) {
        const Bytes packed = vmo_tools::LzssEncode(data);
        if (data.empty()) {
            EXPECT_TRUE(packed.empty());
            continue;
        }
        EXPECT_EQ(RingDecode(packed, data.size()), data) << data.size();
        const auto [result, out] = Decode(packed, static_cast<DWORD>(data.size()));
        EXPECT_EQ(result, LZSS_OK);
        EXPECT_EQ(out, data) << data.size();
    }
}
