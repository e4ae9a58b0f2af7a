#pragma once

#include "platform/Types.h"

#include <string>

// The kit's text scanner: free functions that move a cursor through a
// zero-terminated Shift-JIS text. Blanks are tab, line feed, carriage return
// and space. A lead byte and the byte after it are one character, and no
// function reads past the terminating zero.

// Advances over blanks; 1 when the cursor then stands on the terminating zero.
int ScanSkipBlanks(char** cursor);
// The same over blanks and commas.
int ScanSkipBlanksAndCommas(char** cursor);
// After blanks, compares the keyword with the text, ignoring ASCII case, as a
// prefix; a match moves the cursor behind it, a mismatch (or a null keyword)
// moves nothing, not even over the blanks.
bool ScanToken(char** cursor, const char* keyword);
// Finds the next occurrence of text, starting only at the first byte of a
// character; found: the cursor moves just behind it, 0; else 1.
int ScanSkipPast(char** cursor, const char* text);
// As ScanSkipPast, and copies the characters before the occurrence into
// destination (a buffer of destinationSize bytes), zero-terminated. 2, with
// the cursor unchanged and an empty destination, when they do not fit.
int ScanCopyUntil(char** cursor, const char* text, char* destination, int destinationSize);
// After blanks, an optional sign and decimal digits. -1 at the end, 0 with
// digits, 1 without (out is then 0).
int ScanNumber(char** cursor, int* out);
// After blanks, a number in double quotes. -1 at the end, 3 a quote missing,
// 0 with digits, 1 without.
int ScanQuotedNumber(char** cursor, int* out);
// After blanks, "#RRGGBB" in double quotes, stored with red in the low byte.
// -1 at the end, 3 not of that form, 0 with digits, 1 without.
int ScanColor(char** cursor, COLORREF* out);
// The characters up to the first blank or the end; the cursor stays there.
std::string ScanWord(char** cursor);
// After blanks, a text in double quotes (blanks included; the cursor moves
// behind the closing quote) or a word.
std::string ScanString(char** cursor);
// csv false: after blanks and commas, a number (1 at the end, 2 no number).
// csv true: a comma or tab at the cursor is an empty field, read as 0;
// otherwise a number and one comma or tab behind it (2 no number).
int ScanNumberCsv(char** cursor, int* out, bool csv);
