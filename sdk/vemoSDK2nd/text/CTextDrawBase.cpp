#include "text/CTextDrawBase.h"

#include "scenario/CScenarioIfListener.h"
#include "sprite/CSpriteChara.h"
#include "text/CFont.h"

CTextDrawBase::CTextDrawBase()
{
    m_aIntName.push_back("result");
    m_aIntValue.push_back(-1);
}

CTextDrawBase::~CTextDrawBase() = default;

int CTextDrawBase::DrawGaiji(SSpriteFrame*, int, int)
{
    return 0;
}

int CTextDrawBase::NextToken(int&)
{
    return kTokenEnd;
}

int CTextDrawBase::LayoutPage(bool)
{
    return kTokenEnd;
}

int CTextDrawBase::SkipPage()
{
    return kTokenEnd;
}

int CTextDrawBase::SeekReadOffset(int)
{
    return 1;
}

int CTextDrawBase::MeasureChar(RECT&)
{
    return kTokenEnd;
}

bool CTextDrawBase::IsProhibitedChar(int) const
{
    return false;
}

std::string CTextDrawBase::GetCommand(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_aCommand.size())) return std::string();
    const char* start = m_aCommand[static_cast<std::size_t>(i)];
    const char* p = start;
    while (*p != 0 && *p != '>')
        ++p;
    return std::string(start, static_cast<std::size_t>(p - start));
}

void CTextDrawBase::SetNamedInt(const std::string& name, int value)
{
    for (std::size_t i = 0; i < m_aIntName.size(); ++i) {
        if (m_aIntName[i] == name) {
            m_aIntValue[i] = value;
            return;
        }
    }
    m_aIntName.push_back(name);
    m_aIntValue.push_back(value);
}

bool CTextDrawBase::GetNamedInt(const std::string& name, int* value) const
{
    const std::size_t n = std::min(m_aIntName.size(), m_aIntValue.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (m_aIntName[i] == name) {
            if (value) *value = m_aIntValue[i];
            return true;
        }
    }
    return false;
}

std::vector<int>* CTextDrawBase::GetData(int k)
{
    if (k < 0 || k >= kDataVectorCount) return nullptr;
    return &m_aData[k];
}

void CTextDrawBase::SetReplaceString(const smart_ptr<std::vector<std::string>>& strings)
{
    m_lpReplace = strings;
    m_nReplaceIndex = -1;
}

smart_ptr<std::vector<std::string>> CTextDrawBase::GetReplaceString() const
{
    return m_lpReplace;
}

void CTextDrawBase::SetGaiji(const smart_ptr<CSpriteChara>& gaiji)
{
    m_lpGaiji = gaiji;
}

smart_ptr<CSpriteChara> CTextDrawBase::GetGaiji() const
{
    return m_lpGaiji;
}

void CTextDrawBase::SetIfListener(const smart_ptr<CScenarioIfListener>& listener)
{
    m_lpIfListener = listener;
}

smart_ptr<CScenarioIfListener> CTextDrawBase::GetIfListener() const
{
    return m_lpIfListener;
}

int CTextDrawBase::GetGaijiCount() const
{
    return 0;
}

SSpriteFrame* CTextDrawBase::GetGaijiFrame(int) const
{
    return nullptr;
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
