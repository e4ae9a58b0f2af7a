#pragma once

// A text object that draws nothing: it records the page plane sizes asked
// for and every glyph and gaiji handed to it, so tests can read what the
// layout did. Helpers turn a text into a token string.
#include "log/CErrorLog.h"
#include "fakes/LogCapture.h"
#include "support/TestPaths.h"
#include "text/CTextDrawBase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace texttest {

class TextDrawRecorder : public CTextDrawBase
{
  public:
    struct Drawn
    {
        int character; // the character, or -n-1 for gaiji n
        RECT rect;
        int fontSize;
        int color;
    };

    CPlaneBase* GetPlane() override { return nullptr; }
    void DrawChar(CTextDrawContext& context, int character, RECT& rect) override
    {
        drawn.push_back({character, rect, context.m_nFontSize, context.m_nColor});
    }
    int CreatePlane(int width, int height) override
    {
        planes.push_back({width, height});
        return 0;
    }
    int DrawGaiji(SSpriteFrame* frame, int x, int y) override
    {
        gaijiFrames.push_back(frame);
        drawn.push_back({-1 - static_cast<int>(gaijiFrames.size()), {x, y, x, y}, 0, 0});
        return 0;
    }

    // Points both contexts at the text (the text must outlive the reading).
    void Start(const char* text)
    {
        m_PageContext.SetText(text);
        m_Context = m_PageContext;
    }

    std::vector<SIZE> planes;
    std::vector<Drawn> drawn;
    std::vector<SSpriteFrame*> gaijiFrames;
};

// The tokens of the working context until the end, as a string: characters
// as their bytes, gaiji n as "[n]", a line break "|", a page break "#", the
// end "$3" or "$4". At most limit tokens are read.
inline std::string Tokens(CTextDrawBase& reader, int limit = 1000)
{
    std::string out;
    for (int i = 0; i < limit; ++i) {
        int value = 0x7FFF0000;
        const int code = reader.NextToken(value);
        switch (code) {
        case 0:
            if (value < 0) {
                out += "[" + std::to_string(-value - 1) + "]";
            } else {
                out += static_cast<char>(value & 0xFF);
                if (value > 0xFF) out += static_cast<char>(value >> 8);
            }
            break;
        case 1:
            out += "|";
            break;
        case 2:
            out += "#";
            break;
        default:
            return out + "$" + std::to_string(code);
        }
    }
    return out + "...";
}

} // namespace texttest
