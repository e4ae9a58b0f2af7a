#pragma once

// What a reader plug-in (a shared object, "sound/plugin/sound.dll" for the
// game) exports: "CreateInstance", called with the address of a reader
// pointer (set to null before the call) and the interface name
// "AudioReaderPlugin". When it knows the name it stores a new reader there;
// the reader's Release destroys it. The function's result is not used.
#include "sound/IztPCMstream.h"

extern "C" {
typedef long AudioReaderPluginCreateInstance(zeltLib::IztPCMstream** reader, const char* interfaceName);
}

namespace zeltLib {
inline constexpr char kAudioReaderPluginEntry[] = "CreateInstance";
inline constexpr char kAudioReaderPluginInterface[] = "AudioReaderPlugin";
} // namespace zeltLib
