#pragma once

#include "platform/Types.h"

// 256 fixed pseudo-random bytes that the block transitions read: byte i is
// the low byte of the (i + 1)-th result of the shared generator after it was
// seeded with 0. Made on first use together with the cosine table, kept until
// exit.

// Seeds the shared generator with 0 and fills the 256 bytes from it.
BYTE* BuildShuffledBytes(BYTE* bytes);

// Makes sure the cosine table is filled and the byte table exists (building
// it reseeds the shared generator). Returns the table, or null when it could
// not be allocated (the next call tries again).
const BYTE* GetShuffledByteTable();

// Deletes the table (and the cosine-table holder), as at exit; the next
// GetShuffledByteTable builds it again. Tests use it to start afresh.
void ReleaseShuffledByteTable();
