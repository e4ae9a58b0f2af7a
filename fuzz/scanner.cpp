// Runs the text scanner and the line parser over arbitrary text. Every routine
// must stop at the terminating zero, whatever lead bytes and quotes the text
// holds, and the copying ones must respect their destination's size.
#include "file/CLineParser.h"
#include "file/Scanner.h"
#include "platform/text/ShiftJis.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input has no terminating zero of its own, so each pass works on a copy with one
    // appended; every routine must stop at that zero.
    std::vector<char> text(data, data + size);
    text.push_back(0);
    char* cursor = text.data();
    // Each step runs one of twelve routines in turn (step % 12), and the 4096 cap bounds inputs
    // where the routines make little progress.
    for (unsigned step = 0; *cursor != 0 && step < 4096; ++step) {
        char* before = cursor;
        int n = 0;
        COLORREF c = 0;
        char small[8];
        switch (step % 12) {
        case 0:
            ScanNumber(&cursor, &n);
            break;
        case 1:
            ScanQuotedNumber(&cursor, &n);
            break;
        case 2:
            ScanColor(&cursor, &c);
            break;
        case 3:
            ScanWord(&cursor);
            break;
        case 4:
            ScanString(&cursor);
            break;
        case 5:
            ScanNumberCsv(&cursor, &n, true);
            break;
        case 6:
            ScanNumberCsv(&cursor, &n, false);
            break;
        case 7:
            ScanToken(&cursor, "#Rect");
            break;
        case 8:
            // small is only 8 bytes and its size is passed, so a long run before ">" must be cut
            // to fit.
            ScanCopyUntil(&cursor, ">", small, sizeof small);
            break;
        case 9:
            ScanSkipPast(&cursor, "\\n");
            break;
        case 10:
            ScanSkipBlanksAndCommas(&cursor);
            break;
        default:
            ScanSkipBlanks(&cursor);
            break;
        }
        // The cursor may rest on the appended zero but never before the copy or past that zero.
        if (cursor < text.data() || cursor >= text.data() + text.size()) __builtin_trap();
        // Without progress, step over one character (never past the zero).
        if (cursor == before && step % 12 == 11) {
            // A lead byte directly before the zero is stepped over alone, so the cursor lands on
            // the zero rather than beyond it.
            const bool lead = platform::IsSjisLeadByte(static_cast<unsigned char>(*cursor)) && cursor[1] != 0;
            cursor += lead ? 2 : 1;
        }
    }

    std::vector<char> line(data, data + size);
    line.push_back(0);
    CLineParser parser;
    parser.SetLine(line.data());
    for (unsigned step = 0; parser.SkipSeparators() != 0 && step < 4096; ++step) {
        char* before = parser.GetCursor();
        int n = 0;
        std::string s;
        parser.MatchKeyword("#Rect");
        parser.ReadNumber(&n);
        parser.ReadString(&s);
        // When none of the three reads moved the cursor, restarting the line one byte further on
        // makes sure each step consumes input.
        if (parser.GetCursor() == before) parser.SetLine(before + 1);
    }
    std::vector<char> escaped(data, data + size);
    escaped.push_back(0);
    // Unescaping can only keep or shorten the text, so the returned end must not lie past index
    // size, where the appended zero sits.
    if (UnescapeNewlines(escaped.data()) > escaped.data() + size) __builtin_trap();
    return 0;
}
