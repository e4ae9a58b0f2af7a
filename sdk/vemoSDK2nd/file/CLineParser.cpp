/*
 * Splits one line into tokens through a single cursor that every reader moves forward. Each reader
 * first skips tabs, spaces and commas, then consumes a keyword, number or quoted string; on a
 * rejection the cursor stays just after those separators. UnescapeNewlines works on its own text,
 * apart from the cursor.
 */
#include "file/CLineParser.h"

#include "util/AsciiText.h"

namespace {
bool IsSeparator(char c)
{
    return c == '\t' || c == ' ' || c == ',';
}
} // namespace

int CLineParser::SkipSeparators()
{
    if (m_lpCursor == nullptr) return 0;
    // The terminating zero is not a separator, so the loop always stops at the end of the line.
    while (IsSeparator(*m_lpCursor))
        ++m_lpCursor;
    // The cast returns Shift-JIS lead bytes as positive codes, so only the end of the line gives
    // 0.
    return static_cast<unsigned char>(*m_lpCursor);
}

bool CLineParser::MatchKeyword(const char* keyword)
{
    if (m_lpCursor == nullptr || keyword == nullptr) return false;
    SkipSeparators();
    char* behind = ascii::AfterKeyword(m_lpCursor, keyword);
    if (behind == nullptr) return false;
    m_lpCursor = behind;
    return true;
}

int CLineParser::ReadNumber(int* out)
{
    if (m_lpCursor == nullptr) return 1;
    SkipSeparators();
    const bool negative = *m_lpCursor == '-';
    if (!negative && !(*m_lpCursor >= '0' && *m_lpCursor <= '9')) return 1;
    if (negative) ++m_lpCursor;
    // Accumulated without an overflow check; unsigned so that it wraps.
    unsigned value = 0;
    while (*m_lpCursor >= '0' && *m_lpCursor <= '9')
        value = value * 10u + static_cast<unsigned>(*m_lpCursor++ - '0');
    *out = static_cast<int>(negative ? 0u - value : value);
    return 0;
}

int CLineParser::ReadString(std::string* out)
{
    if (m_lpCursor == nullptr) return 1;
    SkipSeparators();
    if (*m_lpCursor != '"') return 2;
    const char* start = m_lpCursor + 1;
    const char* p = start;
    while (*p != 0 && *p != '"')
        ++p;
    if (*p == 0) return 3;
    out->assign(start, p - start);
    m_lpCursor = const_cast<char*>(p) + 1;
    return 0;
}

char* UnescapeNewlines(char* text)
{
    char* to = text;
    const char* from = text;
    while (*from != 0) {
        // from[1] is only read when from[0] is a backslash, so at worst it is the terminator.
        if (from[0] == '\\' && from[1] == 'n') {
            *to++ = '\n';
            from += 2;
        } else {
            *to++ = *from++;
        }
    }
    *to = 0;
    // Each step writes at most one byte and reads at least one, so the in-place rewrite never
    // overtakes its input.
    return to;
}
