#include "effect/transition/ShuffledByteTable.h"

#include "platform/Rand.h"
#include "util/CosTable.h"

namespace {

// Static storage: making the table can never fail. The flag tells whether it
// has been built (building reseeds the shared generator, so it happens once).
BYTE g_shuffledBytes[256];
bool g_built = false;

} // namespace

BYTE* BuildShuffledBytes(BYTE* bytes)
{
    platform::SRand(0);
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<BYTE>(platform::Rand() & 255);
    return bytes;
}

const BYTE* GetShuffledByteTable()
{
    InitCosTable();
    if (!g_built) {
        BuildShuffledBytes(g_shuffledBytes);
        g_built = true;
    }
    return g_shuffledBytes;
}

void ReleaseShuffledByteTable()
{
    g_built = false;
}
