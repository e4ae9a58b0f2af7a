#pragma once

#include "platform/Types.h"

// A key device: polled once per frame into a table of 256 key states, then
// asked whether key k is down and whether it was pushed in this poll (down
// now, up in the poll before). Two buffers alternate with every poll.
// Key numbers outside 0-255 are never down.
class CKeyBase
{
  public:
    CKeyBase();
    virtual ~CKeyBase() = default;

    // Polls the device into the buffers; 0 on success.
    virtual int GetKeyState() = 0;
    virtual bool IsKeyDown(int key);
    virtual bool IsKeyPushed(int key);
    // The 256 bytes of the newest poll.
    virtual BYTE* GetKeyBuffer();

  protected:
    static bool IsKeyNumber(int key) { return key >= 0 && key < 256; }
    void ClearBuffers();
    BYTE* CurrentBuffer() { return m_byKey[m_nCurrent]; }
    BYTE* PreviousBuffer() { return m_byKey[m_nCurrent ^ 1]; }
    // Makes the other buffer the current one.
    void SwitchBuffer() { m_nCurrent ^= 1; }

    int m_nCurrent;
    BYTE m_byKey[2][256];
};
