/*
 * Serialises a demonstration record's counters, flag and two lists in one fixed order for both
 * reading and writing.
 */
#include "game/save/CDemonstration.h"

#include "file/CSerialize.h"

CDemonstration::CDemonstration()
    : head(0), headFlag(0), key(nullptr), mouse(nullptr), work{}, values{}, valuesFlag(0), tail{}
{
}

CDemonstration::~CDemonstration() {}

void CDemonstration::Serialize(CSerialize& s)
{
    s.SerializeInt(head);
    for (int& v : values)
        s.SerializeInt(v);
    // valuesFlag goes through a char copy for SerializeChar; on read, the byte is stored back into
    // valuesFlag.
    char flag = static_cast<char>(valuesFlag);
    s.SerializeChar(flag);
    valuesFlag = static_cast<unsigned char>(flag);
    s.SerializeInt(tail[0]).SerializeInt(tail[1]);
    s.SerializeShortVector(firstList).SerializeShortVector(secondList);
}
