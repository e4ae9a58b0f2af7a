#pragma once

#include "file/CArchive.h"

#include <vector>

class CMouseEx;
class CMyKey;

// A record of recorded input: the game's keys and mouse to record from (given
// by the application object), a few counters and two lists of 16-bit values.
// Serialize writes or reads, in order: head, the six values, valuesFlag, the
// two tail values, the first list, the second list (each an int count and its
// 16-bit elements). headFlag and the three work values are not part of the
// stream. Nothing in the game fills, saves or loads a demonstration yet.
class CDemonstration : public CArchive
{
  public:
    CDemonstration();
    ~CDemonstration() override;

    void Serialize(CSerialize& s) override;

    int head;
    unsigned char headFlag;
    CMyKey* key;
    CMouseEx* mouse;
    int work[3];
    int values[6];
    unsigned char valuesFlag;
    int tail[2];
    std::vector<short> firstList;
    std::vector<short> secondList;
};
