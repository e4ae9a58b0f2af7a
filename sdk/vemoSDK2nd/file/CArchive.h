#pragma once

class CSerialize;

// An object that can be stored in and loaded from a CSerialize stream. Its one
// Serialize operation visits the fields in a fixed order and serves both
// directions.
class CArchive
{
  public:
    virtual ~CArchive() {}
    virtual void Serialize(CSerialize& s) = 0;
};
