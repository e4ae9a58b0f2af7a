// Reads arbitrary bytes as a font's glyph substitution table for vertical
// writing. Nothing may read outside the buffer, and the work stays bounded.
#include "platform/font/VerticalForms.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto forms = platform::ReadVerticalForms(data, size);
    for (const auto& f : forms)
        (void)platform::VerticalForm(forms, f.first);
    return 0;
}
