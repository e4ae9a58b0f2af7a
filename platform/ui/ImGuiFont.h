#pragma once

#include "platform/font/FontBackend.h"

#include <imgui.h>

// The Japanese face of an ImGui context's font atlas.
namespace platform {

// Adds the face of the kind (IPA Gothic and its relatives) at the pixel size
// for the glyph ranges to the current context's atlas, to be built by
// FreeType with the builder flags (ImGuiFreeTypeBuilderFlags). When the face
// cannot be read, ImGui's built-in face (Latin only) is used and that is told
// on standard error, the line starting with `user`.
void AddFaceToAtlas(FaceKind kind, float pixels, const ImWchar* ranges, unsigned int builderFlags,
                    const char* user);

} // namespace platform
