#pragma once

// Shift-JIS (code page 932): a lead byte 0x81-0x9F or 0xE0-0xFC and the byte
// after it form one character. Text routines take both bytes together, and a
// lead byte followed by the terminating zero ends the text.
namespace platform {

constexpr bool IsSjisLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace platform
