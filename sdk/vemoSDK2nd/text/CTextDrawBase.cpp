#include "text/CTextDrawBase.h"

#include "text/CFont.h"
#include "text/CTextDrawContext.h"

int CTextDrawBase::DrawGaiji(SSpriteFrame*, int, int)
{
    return 0;
}

void CTextDrawBase::SetupFont(CFont& font, const CTextDrawContext& context, const std::string& text) const
{
    font.SetText(text);
    font.SetWeight(context.m_bBold ? 700 : 400);
    font.SetSize(context.m_nFontSize);
    font.SetFace(context.m_nFace);
    if (m_bBackLogMode) {
        font.SetColor(m_nBackLogColor);
        font.SetShadowColor(m_nBackLogShadowColor);
    } else {
        font.SetColor(context.m_nColor);
        font.SetShadowColor(context.m_nShadowColor);
    }
    font.SetItalic(context.m_bItalic);
    font.SetUnderline(context.m_bUnderline);
    font.SetStrikeOut(context.m_bStrike);
    font.SetQuality(4);
}
