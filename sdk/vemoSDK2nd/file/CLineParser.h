#pragma once

#include <string>

// A cursor over one zero-terminated line of Shift-JIS text (the caller keeps
// the line): keywords, signed numbers and quoted strings separated by tabs,
// spaces or commas. Results are 0 on success.
class CLineParser
{
  public:
    CLineParser() : m_lpCursor(nullptr) {}
    virtual ~CLineParser() {}

    void SetLine(char* line) { m_lpCursor = line; }
    // Advances over tabs, spaces and commas; returns the character now at the
    // cursor (0 at the end or without a line).
    int SkipSeparators();
    // After the separators, compares the keyword with the text, ignoring ASCII
    // case, as a prefix. A match moves the cursor behind it; a mismatch leaves
    // it where the keyword would have begun. False without a line.
    bool MatchKeyword(const char* keyword);
    // An optional "-" and decimal digits (a lone "-" gives 0). 1 without a line
    // or when the text does not begin with "-" or a digit.
    int ReadNumber(int* out);
    // The text between two double quotes (no escapes). 1 without a line, 2 no
    // opening quote, 3 the line ends before the closing quote.
    int ReadString(std::string* out);

    char* GetCursor() const { return m_lpCursor; }

  private:
    char* m_lpCursor;
};

// Turns every backslash followed by "n" into a line feed, in place. Returns
// the terminating zero.
char* UnescapeNewlines(char* text);
