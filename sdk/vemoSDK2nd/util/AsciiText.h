#pragma once

// The ASCII rules shared by the kit's readers of text (the scanner, the line
// parser, the markup reader). Bytes outside ASCII, Shift-JIS lead and trail
// bytes included, are never blanks and never change case.

namespace ascii {

// Tab, line feed, carriage return and space.
constexpr bool IsBlank(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

constexpr char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text at p behind the keyword when the text begins with it, ASCII case
// ignored; null otherwise. The text's terminating zero never equals a keyword
// character, so nothing past it is read.
template <class Char> constexpr Char* AfterKeyword(Char* p, const char* keyword)
{
    for (; *keyword != 0; ++p, ++keyword)
        if (Upper(*p) != Upper(*keyword)) return nullptr;
    return p;
}

} // namespace ascii
