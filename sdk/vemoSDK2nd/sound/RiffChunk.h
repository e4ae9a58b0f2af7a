#pragma once

// Walking the chunks of a RIFF image in memory (a whole file read through
// CFile). Every offset and size is checked against the image: a chunk that
// claims more bytes than its parent holds is reported with the bytes that are
// really there.
#include "platform/Types.h"

#include <cstddef>

struct RiffChunk
{
    std::size_t body = 0; // offset of the first byte after the chunk header
    DWORD declared = 0;   // the size field
    std::size_t size = 0; // the bytes of the body inside the parent
    std::size_t next = 0; // offset of the following chunk (past the pad byte)
    bool IsComplete() const { return size == declared; }
};

// The first top-level "RIFF" chunk of the form type (e.g. "WAVE"), walking the
// top-level chunks from the start of the image. Its body starts after the
// form type. False when there is none.
bool FindRiffForm(const BYTE* image, std::size_t imageSize, const char formType[4], RiffChunk* out);

// The first chunk with the id among the chunks from offset `from` to `end`
// (the end of the parent's body). False when there is none.
bool FindRiffChunk(const BYTE* image, std::size_t from, std::size_t end, const char id[4], RiffChunk* out);
