// The dialogs' layouts: every label has room inside its own control, so that
// labels side by side never run together, and no two controls share pixels.
#include "game/app/MenuResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ControlKind;
using platform::DialogControl;

// Characters of a Shift-JIS text: a lead byte and its trail byte are one.
int Characters(const std::string& sjis)
{
    int n = 0;
    for (std::size_t i = 0; i < sjis.size(); ++i, ++n) {
        const unsigned char c = static_cast<unsigned char>(sjis[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ++i;
    }
    return n;
}

// The widest the text can be drawn: no character is wider than the font is
// high.
int WidestText(const std::string& sjis)
{
    return Characters(sjis) * platform::kDialogFontPixels;
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Name(const DialogControl& c)
{
    return std::to_string(c.id) + " (" + std::to_string(c.rect.left) + "," + std::to_string(c.rect.top) + ")";
}

TEST(DialogLayout, CharactersCountDoubleByteCharactersOnce)
{
    // "ボイス", "BGM", "ｷｬﾝｾﾙ" (half-width katakana are single bytes).
    EXPECT_EQ(Characters("\x83\x7B\x83\x43\x83\x58"), 3);
    EXPECT_EQ(Characters("BGM"), 3);
    EXPECT_EQ(Characters("\xB7\xAC\xDD\xBE\xD9"), 5);
}

TEST(DialogLayout, EachLabelHasRoomInItsControlAndNoControlsOverlap)
{
    const platform::DialogTemplate dialogs[] = {menu::SoundDialog(), menu::VersionDialog()};
    for (const platform::DialogTemplate& d : dialogs) {
        SCOPED_TRACE(d.caption);
        for (const DialogControl& c : d.controls) {
            SCOPED_TRACE(Name(c));
            EXPECT_GE(c.rect.left, 0);
            EXPECT_GE(c.rect.top, 0);
            EXPECT_LE(c.rect.right, d.width);
            EXPECT_LE(c.rect.bottom, d.height);
            // A check box's label follows its box, a square as tall as it.
            const int room =
                Width(c.rect) - (c.kind == ControlKind::CheckBox ? c.rect.bottom - c.rect.top : 0);
            // A group box's caption sits on its edge after an indent of 8.
            const int needed = WidestText(c.text) + (c.kind == ControlKind::GroupBox ? 16 : 0);
            EXPECT_GE(room, needed) << "the label \"" << c.text << "\" runs out of its control";
        }
        // Group boxes frame other controls; everything else stands alone.
        for (std::size_t i = 0; i < d.controls.size(); ++i)
            for (std::size_t j = i + 1; j < d.controls.size(); ++j) {
                const DialogControl& a = d.controls[i];
                const DialogControl& b = d.controls[j];
                if (a.kind == ControlKind::GroupBox || b.kind == ControlKind::GroupBox) continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << Name(a) << " and " << Name(b);
            }
    }
}

} // namespace
