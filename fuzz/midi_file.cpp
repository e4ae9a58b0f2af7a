// Reads arbitrary bytes as a Standard MIDI File. A file that parses must give
// a consistent result: events in time order with times on the tempo map, no
// event after the length, system exclusive payloads inside their store.
#include "platform/midi/MidiFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::MidiFile file;
    std::string error;
    if (!file.Parse(data, size, &error)) {
        if (error.empty() || !file.Events().empty()) std::abort();
        return 0;
    }
    std::uint64_t lastTick = 0, lastMicros = 0;
    for (const platform::MidiEvent& e : file.Events()) {
        if (e.tick < lastTick || e.micros < lastMicros) std::abort();
        if (e.tick > file.EndTick() || e.micros > file.LengthMicros()) std::abort();
        if (e.micros != file.TickToMicros(e.tick)) std::abort();
        if (e.status < 0x80 || (e.status > 0xEF && e.status != 0xF0)) std::abort();
        if (e.data1 > 0x7F || e.data2 > 0x7F) std::abort();
        if (e.status == 0xF0 && (e.sysexOffset > file.SysexData().size() ||
                                 e.sysexLength > file.SysexData().size() - e.sysexOffset))
            std::abort();
        for (std::uint32_t i = 0; e.status == 0xF0 && i < e.sysexLength; ++i)
            if (file.SysexData()[e.sysexOffset + i] > 0x7F) std::abort();
        lastTick = e.tick;
        lastMicros = e.micros;
    }
    if (file.LengthMs() !=
        (file.LengthMicros() / 1000 > 0xFFFFFFFFull ? 0xFFFFFFFFu : file.LengthMicros() / 1000))
        std::abort();
    return 0;
}
