// Loads an arbitrary file (held in memory, read through CFile) with
// CSerialize::Load, then reads it back as a random generator's state and every
// value form. Every read must stay inside the loaded bytes.
#include "file/CFile.h"
#include "file/CSerialize.h"
#include "file/CRand.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> block(data, data + size);
    const std::string name = CFile::RegisterMemoryBlock(block.data(), static_cast<DWORD>(block.size()));
    CSerialize s;
    if (s.Load(name) == 0) {
        s.StartLoad();
        CRand rand;
        s.Serialize(rand);
        rand.Get();
        int i;
        std::string str;
        std::vector<int> iv;
        std::vector<unsigned char> bv;
        std::vector<std::string> sv;
        std::vector<short> shv;
        s.SerializeInt(i).SerializeString(str).SerializeIntVector(iv).SerializeByteVector(bv);
        s.SerializeStringVector(sv).SerializeShortVector(shv);
    }
    CFile::UnregisterMemoryBlock(block.data());
    return 0;
}
