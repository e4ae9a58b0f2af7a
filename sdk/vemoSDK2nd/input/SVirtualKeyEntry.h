#pragma once

class CKeyBase;

// One binding of a virtual key: a key of a key device (not owned).
struct SVirtualKeyEntry
{
    CKeyBase* device;
    int key; // the device's key number, 0 ... 255
};
