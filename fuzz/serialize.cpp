// Loads arbitrary bytes as a serialized stream: a random generator's state,
// then every vector and string form. Nothing may read outside the buffer.
#include "file/CSerialize.h"
#include "file/CRand.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CSerialize s;
    s.GetBuffer().assign(data, data + size);
    s.StartLoad();
    CRand rand;
    s.Serialize(rand);
    rand.Get();
    int i;
    char c;
    short sh;
    std::string str;
    std::vector<int> iv;
    std::vector<unsigned char> bv;
    std::vector<std::string> sv;
    std::vector<short> shv;
    s.SerializeInt(i).SerializeChar(c).SerializeShort(sh).SerializeString(str);
    s.SerializeIntVector(iv).SerializeByteVector(bv).SerializeStringVector(sv).SerializeShortVector(shv);
    return 0;
}
