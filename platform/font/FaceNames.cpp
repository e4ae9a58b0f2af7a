#include "platform/text/TextCodec.h"
#include "platform/font/FontBackend.h"

#include <array>

namespace platform {
namespace {

struct NamedFace
{
    const char* utf8;
    FaceKind kind;
};

// The names the kit gives its faces, and the Latin names of the same faces.
constexpr NamedFace kNames[] = {
    {"ＭＳ ゴシック", FaceKind::Gothic}, {"ＭＳ Ｐゴシック", FaceKind::PGothic},
    {"ＭＳ 明朝", FaceKind::Mincho},     {"ＭＳ Ｐ明朝", FaceKind::PMincho},
    {"MS Gothic", FaceKind::Gothic},     {"MS PGothic", FaceKind::PGothic},
    {"MS Mincho", FaceKind::Mincho},     {"MS PMincho", FaceKind::PMincho},
};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];

// The names in the kit's encoding, made once, so that choosing a face is a
// byte comparison.
const std::array<std::string, kNameCount>& SjisNames()
{
    static const std::array<std::string, kNameCount> names = [] {
        std::array<std::string, kNameCount> out;
        for (std::size_t i = 0; i < kNameCount; ++i)
            out[i] = Utf8ToSjis(kNames[i].utf8);
        return out;
    }();
    return names;
}

} // namespace

FaceChoice ChooseFace(std::string_view sjisFaceName)
{
    FaceChoice choice;
    if (!sjisFaceName.empty() && sjisFaceName.front() == '@') {
        choice.vertical = true;
        sjisFaceName.remove_prefix(1);
    }
    const auto& names = SjisNames();
    for (std::size_t i = 0; i < kNameCount; ++i) {
        if (sjisFaceName == names[i]) {
            choice.kind = kNames[i].kind;
            break;
        }
    }
    return choice;
}

const char* FaceFamily(FaceKind kind)
{
    switch (kind) {
    case FaceKind::Gothic:
        return "IPAGothic";
    case FaceKind::PGothic:
        return "IPAPGothic";
    case FaceKind::Mincho:
        return "IPAMincho";
    case FaceKind::PMincho:
        return "IPAPMincho";
    }
    return "IPAGothic";
}

} // namespace platform
