#pragma once

// A plane that draws nothing and writes down every call made on it: the
// operation, the point, the source rectangle, the destination size, the
// ratio (for the mosaic: its step) and the clip, one line per call in the
// form "<op> <x> <y> <l,t,r,b> <w,h> <ratio> <clip>" with "-" for none.
#include "fakes/RecordingPlane.h"

#include <cstring>
#include <string>
#include <vector>

namespace transitiontest {

class RecordingPlane : public fakes::RecordingPlane
{
  public:
    RecordingPlane(int width = 0, int height = 0) : fakes::RecordingPlane(width, height) {}

    std::vector<std::string> calls;
    // What every drawing operation answers.
    int result = 0;
    int sizeQueries = 0;
    // The source and clip pointers of the last call, to check they are passed through.
    CPlaneBase* lastSource = nullptr;
    const RECT* lastClip = nullptr;

    void GetSize(int* w, int* h) override
    {
        ++sizeQueries;
        fakes::RecordingPlane::GetSize(w, h);
    }
    // Never used by the code under test: the interface's own rule.
    int AlphaBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size, const RECT* clip) override
    {
        return CPlaneBase::AlphaBlt(src, x, y, rc, size, clip);
    }

    static std::string Rect(const RECT* rc) { return fakes::RectString(rc); }

  protected:
    int OnCall(const fakes::PlaneCall& c) override
    {
        // The operations the code under test draws with, by the names the
        // tests compare ("CopyBlt" is "Copy").
        static const char* const kDrawn[] = {
            "CopyBlt",  "ColorKeyBlt",      "AlphaBlendBlt",      "TransparentBlt",
            "BlendBlt", "ColorKeyBlendBlt", "TransparentBlendBlt"};
        const std::string op = c.op;
        if (op == "MosaicBlt") {
            calls.push_back("Mosaic - - " + Rect(c.rect) + " - " + std::to_string(c.ratio) + " -");
            return result;
        }
        if (op == "FlushBlt") {
            calls.push_back("Flush - - " + Rect(c.rect) + " - - -");
            return result;
        }
        for (const char* drawn : kDrawn) {
            if (op != drawn) continue;
            lastSource = c.src;
            lastClip = c.clip;
            std::string line = op.substr(0, op.size() - 3) + " " + std::to_string(c.x) + " " +
                               std::to_string(c.y) + " " + Rect(c.rect) + " ";
            line += c.size ? std::to_string(c.size->cx) + "," + std::to_string(c.size->cy) : std::string("-");
            line += " " + (c.hasRatio ? std::to_string(c.ratio) : std::string("-")) + " " + Rect(c.clip);
            calls.push_back(line);
            return result;
        }
        // The rest of the interface is never used by the code under test.
        calls.push_back("unexpected " + op);
        return -100;
    }
};

} // namespace transitiontest
