#include "effect/transition/ShuffledByteTable.h"

#include "platform/Rand.h"
#include "util/CosTable.h"
#include "util/SOwnedPtr.h"

#include <new>

namespace {

// An object without data whose construction fills the cosine table.
struct CosTableUser
{
    CosTableUser() { InitCosTable(); }
};

struct ShuffledBytes
{
    BYTE bytes[256];
};

// Both made on first use and deleted at exit.
SOwnedPtr<CosTableUser> g_cosTableUser;
SOwnedPtr<ShuffledBytes> g_shuffledBytes;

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
    if (!g_cosTableUser.get()) {
        CosTableUser* user = new (std::nothrow) CosTableUser;
        if (!user) InitCosTable();
        g_cosTableUser = SOwnedPtr<CosTableUser>(user, user != nullptr);
    }
    if (!g_shuffledBytes.get()) {
        ShuffledBytes* table = new (std::nothrow) ShuffledBytes;
        if (table) BuildShuffledBytes(table->bytes);
        g_shuffledBytes = SOwnedPtr<ShuffledBytes>(table, table != nullptr);
    }
    return g_shuffledBytes.get() ? g_shuffledBytes->bytes : nullptr;
}

void ReleaseShuffledByteTable()
{
    g_shuffledBytes.Free();
    g_cosTableUser.Free();
}
