/*
 * Encodes 8-bit RGB pixels as PNG bytes without a compression library and saves them to a file.
 * Encode writes the signature and then IHDR, IDAT and IEND chunks, each framed by Chunk with a
 * big-endian length and a CRC-32. The IDAT chunk holds a zlib stream of stored deflate blocks that
 * ends in an Adler-32. Write saves Encode's output to the given path.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A small PNG writer for pictures that tests leave in the build folder: 8-bit
// RGB, the image data in stored (uncompressed) deflate blocks.
namespace png {

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::uint32_t Adler32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

inline void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the four type bytes and the data, but not the length written just before
    // them.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

// The bytes of a PNG file for width x height pixels given as R, G, B bytes.
inline std::vector<std::uint8_t> Encode(int width, int height, const std::vector<std::uint8_t>& rgb)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(out, "IHDR", header);

    std::vector<std::uint8_t> raw; // each row: filter byte 0, then the pixels
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // rgb must hold width * height * 3 bytes, with rows back to back and no padding.
        const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * 3;
        raw.insert(raw.end(), row, row + width * 3);
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // The at == 0 test emits one empty final block when raw is empty (height 0), so the stream is
    // still valid. For example, 300 rows of 100 pixels give 300 * 301 = 90300 bytes, sent as
    // blocks of 65535 and 24765.
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        // LEN and then its ones' complement NLEN, both little-endian, unlike the big-endian
        // numbers in the rest of the file.
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
        if (last) break;
    }
    Put32(z, Adler32(raw.data(), raw.size()));
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

inline bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb)
{
    const std::vector<std::uint8_t> bytes = Encode(width, height, rgb);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even when the write fell short, and a failed close also counts as
    // failure.
    return std::fclose(f) == 0 && ok;
}

} // namespace png
