#pragma once

#include "platform/Types.h"

// 256 fixed pseudo-random bytes that the block transitions read: byte i is
// the low byte of the (i + 1)-th result of the shared generator after it was
// seeded with 0. Built on first use (after the cosine table is filled) in
// static storage, kept until exit.

// Seeds the shared generator with 0 and fills the 256 bytes from it.
BYTE* BuildShuffledBytes(BYTE* bytes);

// Makes sure the cosine table is filled and the byte table is built (building
// it reseeds the shared generator). Returns the table; never null.
const BYTE* GetShuffledByteTable();

// Forgets that the table was built, so the next GetShuffledByteTable builds
// it again (and reseeds). Tests use it to start afresh.
void ReleaseShuffledByteTable();
