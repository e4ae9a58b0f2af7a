#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <vector>

// What the metafile decoder and the metafile painter say to each other. The
// painter is a program of its own (platform/display/painter/; the build names
// its file VMO_METAFILE_PAINTER for the decoder), built beside every
// executable of the project, that draws one metafile with libwmf: a
// library not hardened against hostile files, so it runs where it cannot take
// the program down (platform/HelperProcess.h), under limits it puts on itself
// before it reads anything. It also asks the system to end it (SIGKILL) when
// the program that started it ends, and makes itself not dumpable: no core
// of it is written and no crash handler is given it, whatever the limit on
// core files says (a core pattern that pipes to a handler does not heed it).
//
// Its standard input: the request header, then the metafile. The metafile is
// the decoder's normalised copy: the metafile header and records the decoder
// walked, without a placeable header, the mapping given as explicit
// anisotropic window and viewport records (platform/display/MetafileRecords.h).
// Its standard output, when it drew the page: the reply header, then width *
// height pixels, rows top down, blue, green, red and 255 each; the page is
// white where nothing is drawn. Anything else ends it with one of the exit
// statuses below.
namespace platform::painter {

// The request: magic, the page's width and height in pixels (both 0: as far
// as the drawing reaches from (0, 0), measured by libwmf), the metafile's size
// in bytes, the process id of the program that asks. Five little-endian
// 32-bit words. A painter whose parent is not that program (the program ended
// before the painter could ask to end with it) draws nothing.
inline constexpr DWORD kRequestMagic = 0x51464D57; // "WMFQ"
inline constexpr std::size_t kRequestSize = 20;
// The reply: magic, width, height. Three little-endian 32-bit words.
inline constexpr DWORD kReplyMagic = 0x50464D57; // "WMFP"
inline constexpr std::size_t kReplySize = 12;

// The painter's limits: processor time just above the decoder's time limit
// (a backstop: the decoder ends it at the limit); address space for a page of
// kMaxMetafilePixels, a bitmap as large, libwmf's own work and the libraries
// (measured at its largest: about 80 MB for a full page of shapes and text,
// 225 MB with a page-sized bitmap stretched over it); a stack of the usual
// size; no core files, no files written.
inline constexpr long long kAddressSpaceBytes = 512LL << 20;
inline constexpr long long kStackBytes = 8LL << 20;
// A normalised copy larger than this is not sent: the decoder's walk stops as
// soon as its copy would pass it.
inline constexpr std::size_t kMaxMetafileBytes = 64u << 20;

// Exit statuses other than 0.
enum ExitStatus {
    kCannotLimit = 2, // a limit or guard could not be set: nothing is read
    kBadRequest = 3,  // the request is not one
    kRefused = 4,     // libwmf would not read or draw the metafile
    kNoPage = 5,      // the drawing measured has no size within the limits
    kOutOfMemory = 6, // no memory for the page
    kCannotWrite = 7, // the reply could not be written
    kOrphaned = 8,    // its parent is not the program that asked
};

// The painter beside the running program; empty when the system cannot tell
// the program's folder.
std::string PainterPath();

// The request header for a page of width x height pixels (0 x 0: measured)
// of `size` bytes of metafile, asked by this process.
std::vector<BYTE> RequestHeader(int width, int height, std::size_t size);

} // namespace platform::painter
