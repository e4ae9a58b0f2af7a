#pragma once

#include <string>

// One court record: a piece of evidence or a person.
struct SCourtRecordData
{
    // 0 "item", 1 "man"; -1 for any other kind word (an empty line
    // included): such a record belongs to neither page of the court record.
    int kind = -1;
    int defineIndex = -1; // the record's picture in the data define list, -1 none
    bool held = false;    // the player holds the record
    std::string name;     // the first word of the record's line
};
