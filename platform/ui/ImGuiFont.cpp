/*
 * Adds the Japanese face returned by FindFaceFile to the current ImGui context's font atlas. If no
 * face can be read, it falls back to ImGui's built-in face and writes a note to standard error.
 * Either way the atlas is then set to be built by FreeType.
 */
#include "platform/ui/ImGuiFont.h"

#include <imgui_freetype.h>

#include <cstdio>

namespace platform {

void AddFaceToAtlas(FaceKind kind, float pixels, const ImWchar* ranges, unsigned int builderFlags,
                    const char* user)
{
    ImGuiIO& io = ImGui::GetIO();
    const FaceFile face = FindFaceFile(kind);
    ImFontConfig config;
    // Selects which face to use inside a collection file.
    config.FontNo = static_cast<unsigned int>(face.index);
    ImFont* font = face.path.empty()
                       ? nullptr
                       : io.Fonts->AddFontFromFileTTF(face.path.c_str(), pixels, &config, ranges);
    if (font == nullptr) {
        std::fprintf(stderr, "%s: the Japanese face could not be read; the built-in face is used\n", user);
        ImFontConfig fallback;
        fallback.SizePixels = pixels;
        io.Fonts->AddFontDefault(&fallback);
    }
    io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    io.Fonts->FontBuilderFlags = builderFlags;
}

} // namespace platform
