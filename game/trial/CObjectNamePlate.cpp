/*
 * Holds names read from a list file and shows one on a plate: the name number set from outside is
 * laid out into the object's own text drawer on the next move step, or at draw time if drawing
 * comes first, and only when it differs from the number last handled; then shadow, plate and text
 * are drawn at fixed offsets from the position.
 */
#include "game/trial/CObjectNamePlate.h"

#include "draw/CFastPlane.h"
#include "effect/quad/ScreenPlane.h"
#include "sprite/SpriteDraw.h"
#include "file/CFile.h"
#include "game/trial/TrialDraw.h"
#include "text/CTextDrawBase.h"
#include "text/CTextDrawContext.h"

#include <algorithm>

namespace {
// Bytes 0x81 to 0x9F and 0xE0 to 0xFC count as the first byte of a two-byte character.
bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The text cut to at most n bytes without splitting a double-byte character.
std::string CutText(const std::string& text, std::size_t n)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t step = IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        // A character that would end past n stops the cut: for n = 3 and "ab" followed by a
        // two-byte character, i stops at 2 and the result is "ab".
        if (i + step > n) break;
        i += step;
    }
    // The min covers a lead byte in the last position, which steps i one past the end.
    return text.substr(0, std::min(i, text.size()));
}
} // namespace

CObjectNamePlate::CObjectNamePlate() : nameNo(-1), lastNameNo(-1) {}

CObjectNamePlate::~CObjectNamePlate() {}

void CObjectNamePlate::OnInit()
{
    CObjectSimple::OnInit();
    SetSpriteSet(trial::kSetFixWindow);
    IObjectOwner* owner = GetOutClass();
    trial::CheckSpriteSet(owner, trial::kSetFixWindow, "CObjectNamePlate", "SPRITE_FIXWINDOW");
    trial::BindMotion(plate, owner, trial::kSetFixWindow, 2);
    trial::BindMotion(plateShadow, owner, trial::kSetFixWindow, 3);
    SetDestroyOffScreen(false);
    layerKey = 2;
    visible = false;
    nameNo = lastNameNo = -1;
    ReadNames(kNameList);
}

void CObjectNamePlate::ReadNames(const std::string& file)
{
    names.clear();
    CFile list;
    // A list that cannot be read leaves no names, so HasName is false for every number.
    if (list.Read(file) != 0) return;
    std::string line;
    while (list.ReadLineString(line) == 0)
        names.push_back(CutText(line, kMaxName));
}

void CObjectNamePlate::SetTextDrawContext(smart_ptr<CTextDrawContext> context)
{
    textContext = context;
}

void CObjectNamePlate::SetTextDraw(smart_ptr<CTextDrawBase> draw)
{
    textDraw = draw;
}

void CObjectNamePlate::SetNameNo(int n)
{
    nameNo = n;
}

void CObjectNamePlate::SetPos(int px, int py)
{
    CGameObject::SetPos(px, py);
}

void CObjectNamePlate::SetVisible(bool v)
{
    visible = v;
}

bool CObjectNamePlate::IsVisible()
{
    return visible;
}

bool CObjectNamePlate::HasName() const
{
    return nameNo >= 0 && static_cast<std::size_t>(nameNo) < names.size();
}

void CObjectNamePlate::OnMove()
{
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    LayOutName();
}

void CObjectNamePlate::LayOutName()
{
    if (nameNo == lastNameNo) return;
    // The number is marked handled before the checks, so an out-of-range number, or one set before
    // the context and drawer exist, is not laid out again until the number changes; set both
    // before the number.
    lastNameNo = nameNo;
    if (!HasName()) return;
    buffer = names[static_cast<std::size_t>(nameNo)] + "<hr>";
    if (textContext.isNull() || textDraw.isNull()) return;
    textContext->SetFontSize(24);
    textContext->SetText(buffer.c_str());
    textDraw->SetPageContext(*textContext);
    textDraw->LayoutPage(true);
}

void CObjectNamePlate::OnDraw()
{
    if (!visible || !HasName()) return;
    // A name given since the last move step is laid out now, so the plate
    // never shows the name it had before.
    LayOutName();
    // The shadow goes first, half blended, 8 right and 10 down, with its animation stepped once
    // per draw.
    DrawSpriteBlend(&plateShadow, x + 8, y + 10, 128);
    plateShadow.StepFrame();
    trial::DrawBody(plate, x, y);
    CPlaneBase* text = textDraw.isNull() ? nullptr : textDraw->GetPlane();
    if (text != nullptr && g_screenPlane != nullptr) g_screenPlane->TransparentBlt(text, x + 24, y + 10);
}
