#pragma once

#include <string>
#include <string_view>

// Conversion between the kit's Shift-JIS text (CP932: 0x5C and 0x7E stay ASCII)
// and the UTF-8 that the system's files, window titles and fonts use.
namespace platform {

// Invalid or incomplete sequences become '?'.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);

// One character code of the kit (a single byte, or lead + 256 * trail) to a
// Unicode code point; 0 when the code does not map.
char32_t SjisCharToUnicode(int code);

} // namespace platform
