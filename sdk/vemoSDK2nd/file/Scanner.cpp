/*
 * Implements the cursor scanners for zero-terminated Shift-JIS text. Each function reads at
 * *cursor and, when it accepts input, advances the caller's pointer, so calls chain along one
 * line. Searches and word scans step by CharLength, which takes a lead byte and its second byte as
 * one character but never steps over the terminating zero. ScanNumber, ScanQuotedNumber and
 * ScanNumberCsv all parse digits through ReadSignedDigits. Results are small codes, and -1 means
 * that only blanks were left.
 */
#include "file/Scanner.h"

#include "platform/text/ShiftJis.h"
#include "util/AsciiText.h"

#include <cstring>

namespace {

bool IsLead(char c)
{
    return platform::IsSjisLeadByte(static_cast<unsigned char>(c));
}

// The length of the character at p: 2 for a lead byte with its second byte,
// 1 otherwise (also for a lead byte right before the terminating zero).
std::size_t CharLength(const char* p)
{
    // Checking p[1] keeps a lead byte that ends the text from making the scan jump past the
    // terminating zero.
    return (IsLead(p[0]) && p[1] != 0) ? 2 : 1;
}

// The next occurrence of text at or after p that starts a character; null
// when there is none.
const char* FindFrom(const char* p, const char* text)
{
    const std::size_t length = std::strlen(text);
    for (;;) {
        // The match test comes before the end test, so an empty text matches at once and text is
        // also tried at the terminating zero.
        if (std::strncmp(p, text, length) == 0) return p;
        if (*p == 0) return nullptr;
        p += CharLength(p);
    }
}

// Sign and digits at p, as ScanNumber reads them after the blanks.
int ReadSignedDigits(char*& p, int* out)
{
    *out = 0;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Example: "-12" gives value 12, then 0u - 12, which converts back to -12. A sign with no
    // digits leaves the cursor behind the sign and returns 1 with *out 0.
    unsigned value = 0; // no overflow check; unsigned so that it wraps
    bool digits = false;
    while (*p >= '0' && *p <= '9') {
        value = value * 10u + static_cast<unsigned>(*p++ - '0');
        digits = true;
    }
    *out = static_cast<int>(negative ? 0u - value : value);
    return digits ? 0 : 1;
}

} // namespace

int ScanSkipBlanks(char** cursor)
{
    while (ascii::IsBlank(**cursor))
        ++*cursor;
    return **cursor == 0 ? 1 : 0;
}

int ScanSkipBlanksAndCommas(char** cursor)
{
    while (ascii::IsBlank(**cursor) || **cursor == ',')
        ++*cursor;
    return **cursor == 0 ? 1 : 0;
}

bool ScanToken(char** cursor, const char* keyword)
{
    if (keyword == nullptr) return false;
    char* p = *cursor;
    // Blanks are skipped on a copy, so a failed match leaves the caller's cursor where it was.
    ScanSkipBlanks(&p);
    char* behind = ascii::AfterKeyword(p, keyword);
    if (behind == nullptr) return false;
    *cursor = behind;
    return true;
}

int ScanSkipPast(char** cursor, const char* text)
{
    if (text == nullptr) return 1;
    const char* found = FindFrom(*cursor, text);
    if (found == nullptr) return 1;
    *cursor = const_cast<char*>(found) + std::strlen(text);
    return 0;
}

int ScanCopyUntil(char** cursor, const char* text, char* destination, int destinationSize)
{
    if (text == nullptr) return 1;
    const char* found = FindFrom(*cursor, text);
    if (found == nullptr) return 1;
    // Example: with destinationSize 4, up to 3 bytes fit with their 0; a length of 4 returns 2.
    const std::size_t length = static_cast<std::size_t>(found - *cursor);
    if (destinationSize <= 0 || length >= static_cast<std::size_t>(destinationSize)) {
        if (destinationSize > 0) destination[0] = 0;
        return 2;
    }
    std::memcpy(destination, *cursor, length);
    destination[length] = 0;
    *cursor = const_cast<char*>(found) + std::strlen(text);
    return 0;
}

int ScanNumber(char** cursor, int* out)
{
    if (ScanSkipBlanks(cursor)) return -1;
    return ReadSignedDigits(*cursor, out);
}

int ScanQuotedNumber(char** cursor, int* out)
{
    if (ScanSkipBlanks(cursor)) return -1;
    // A missing opening quote returns 3 with the cursor on that character; a missing closing quote
    // returns 3 with the cursor behind the digits.
    if (**cursor != '"') return 3;
    ++*cursor;
    const int result = ReadSignedDigits(*cursor, out);
    if (**cursor != '"') return 3;
    ++*cursor;
    return result;
}

int ScanColor(char** cursor, COLORREF* out)
{
    if (ScanSkipBlanks(cursor)) return -1;
    char* p = *cursor;
    if (p[0] != '"' || p[1] != '#') return 3;
    p += 2;
    DWORD value = 0;
    bool digits = false;
    for (;; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            break;
        // Each hex digit shifts in 4 bits, so only the last six digits reach the color. Example:
        // "#FF8000" gives 0xFF8000 and RGB(0xFF, 0x80, 0x00).
        value = (value << 4) | static_cast<DWORD>(digit);
        digits = true;
    }
    // Any other character before the closing quote leaves the cursor on it and out unchanged.
    if (*p != '"') {
        *cursor = p;
        return 3;
    }
    *cursor = p + 1;
    *out = RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
    // With no digits, "#" still sets out to black and moves the cursor, and 1 is returned.
    return digits ? 0 : 1;
}

std::string ScanWord(char** cursor)
{
    // No blanks are skipped: a cursor on a blank yields an empty word and does not move.
    const char* start = *cursor;
    const char* p = start;
    while (*p != 0 && !ascii::IsBlank(*p))
        p += CharLength(p);
    *cursor = const_cast<char*>(p);
    return std::string(start, p - start);
}

std::string ScanString(char** cursor)
{
    if (ScanSkipBlanks(cursor)) return std::string();
    if (**cursor != '"') return ScanWord(cursor);
    const char* start = *cursor + 1;
    const char* p = start;
    while (*p != 0 && *p != '"')
        p += CharLength(p);
    std::string text(start, p - start);
    *cursor = const_cast<char*>(*p == '"' ? p + 1 : p);
    return text;
}

int ScanNumberCsv(char** cursor, int* out, bool csv)
{
    if (!csv) {
        if (ScanSkipBlanksAndCommas(cursor)) return 1;
        return ScanNumber(cursor, out) == 0 ? 0 : 2;
    }
    // Example: with "5,,7" in csv mode, the first call reads 5 and eats the comma, the second sees
    // a comma and yields 0, and the third reads 7.
    if (**cursor == ',' || **cursor == '\t') {
        ++*cursor;
        *out = 0;
        return 0;
    }
    const int result = ScanNumber(cursor, out);
    // Only one separator is consumed, so a comma right behind it is read as the next, empty field.
    if (**cursor == ',' || **cursor == '\t') ++*cursor;
    return result == 0 ? 0 : 2;
}
