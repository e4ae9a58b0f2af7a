/*
 * Converts text between CP932 and UTF-8, or CP932 and UTF-32LE, through iconv. Each direction has
 * one descriptor with its own mutex, opened on first use. Each conversion resets the descriptor,
 * converts through a 256-byte buffer and flushes at the end. When a descriptor cannot be opened,
 * strings come back unchanged and single codes map to 0.
 */
#include "platform/text/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace platform {
namespace {

// iconv descriptors are not thread-safe; each conversion holds the lock for
// its own descriptor, opened once.
struct Converter
{
    iconv_t cd;
    std::mutex lock;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
};

std::string Convert(Converter& conv, std::string_view in)
{
    std::string out;
    // iconv_open failed, so the input is returned as it is.
    if (conv.cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::lock_guard<std::mutex> guard(conv.lock);
    // Clears any shift state a previous call left on the shared descriptor.
    iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[256];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = iconv(conv.cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (r == static_cast<size_t>(-1)) {
            // E2BIG only means the buffer filled. What fit was already appended, so the loop goes
            // on with an emptied buffer.
            if (errno == E2BIG) continue;
            // Invalid or truncated sequence: mark it and skip one byte.
            out.push_back('?');
            ++src;
            --srcLeft;
            // Resets the state after the skipped byte so the next sequence starts clean.
            iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    // Calling with null input writes any closing shift sequence into the buffer.
    iconv(conv.cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    return out;
}

Converter& ToUtf8()
{
    static Converter c("UTF-8", "CP932");
    return c;
}
Converter& ToUtf32()
{
    static Converter c("UTF-32LE", "CP932");
    return c;
}
Converter& ToSjis()
{
    static Converter c("CP932", "UTF-8");
    return c;
}

} // namespace

std::string SjisToUtf8(std::string_view sjis)
{
    return Convert(ToUtf8(), sjis);
}
std::string Utf8ToSjis(std::string_view utf8)
{
    return Convert(ToSjis(), utf8);
}

char32_t SjisCharToUnicode(int code)
{
    if (code < 0 || code > 0xFFFF) return 0;
    // Low byte first: code 0x9F82 gives the bytes 0x82, 0x9F, which are read as lead 0x82 and then
    // trail 0x9F.
    char bytes[2] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF)};
    // A code below 256 is a single byte.
    const size_t inLen = code < 256 ? 1 : 2;
    Converter& conv = ToUtf32();
    if (conv.cd == reinterpret_cast<iconv_t>(-1)) return 0;
    std::lock_guard<std::mutex> guard(conv.lock);
    iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    char32_t out[2] = {0, 0};
    char* src = bytes;
    size_t srcLeft = inLen;
    char* dst = reinterpret_cast<char*>(out);
    size_t dstLeft = sizeof out;
    // Exactly one character must come out of the whole code.
    if (iconv(conv.cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0 ||
        dstLeft != sizeof out - sizeof(char32_t))
        return 0;
    // Reached only when all input was consumed and exactly one four-byte code point came out.
    return out[0];
}

} // namespace platform
