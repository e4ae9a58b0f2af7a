#pragma once

// A plane that draws nothing and writes down every call made on it: the
// operation, the point, the source rectangle, the destination size, the
// ratio (for the mosaic: its step) and the clip, one line per call in the
// form "<op> <x> <y> <l,t,r,b> <w,h> <ratio> <clip>" with "-" for none.
#include "draw/CPlaneBase.h"

#include <string>
#include <vector>

namespace transitiontest {

class RecordingPlane : public CPlaneBase
{
  public:
    RecordingPlane(int width = 0, int height = 0) : m_nWidth(width), m_nHeight(height) {}

    std::vector<std::string> calls;
    // What every drawing operation answers.
    int result = 0;
    int sizeQueries = 0;
    // The source and clip pointers of the last call, to check they are passed through.
    CPlaneBase* lastSource = nullptr;
    const RECT* lastClip = nullptr;

    void SetSize(int w, int h)
    {
        m_nWidth = w;
        m_nHeight = h;
    }

    int CopyBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size, const RECT* clip) override
    {
        return Record("Copy", src, x, y, rc, size, nullptr, clip);
    }
    int ColorKeyBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size,
                    const RECT* clip) override
    {
        return Record("ColorKey", src, x, y, rc, size, nullptr, clip);
    }
    int AlphaBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc, const SIZE* size,
                      const RECT* clip) override
    {
        return Record("AlphaBlend", src, x, y, rc, size, &ratio, clip);
    }
    int TransparentBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size,
                       const RECT* clip) override
    {
        return Record("Transparent", src, x, y, rc, size, nullptr, clip);
    }
    int BlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc, const SIZE* size,
                 const RECT* clip) override
    {
        return Record("Blend", src, x, y, rc, size, &ratio, clip);
    }
    int ColorKeyBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc, const SIZE* size,
                         const RECT* clip) override
    {
        return Record("ColorKeyBlend", src, x, y, rc, size, &ratio, clip);
    }
    int TransparentBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc, const SIZE* size,
                            const RECT* clip) override
    {
        return Record("TransparentBlend", src, x, y, rc, size, &ratio, clip);
    }
    int MosaicBlt(int step, const RECT* rc) override
    {
        calls.push_back("Mosaic - - " + Rect(rc) + " - " + std::to_string(step) + " -");
        return result;
    }
    int FlushBlt(const RECT* rc) override
    {
        calls.push_back("Flush - - " + Rect(rc) + " - - -");
        return result;
    }
    void GetSize(int* w, int* h) override
    {
        ++sizeQueries;
        *w = m_nWidth;
        *h = m_nHeight;
    }

    // The rest of the interface is never used by the code under test.
    int ColorKeyBlendBltRGB(CPlaneBase*, int, int, DWORD, DWORD, const RECT*, const SIZE*,
                            const RECT*) override
    {
        return Unexpected("ColorKeyBlendBltRGB");
    }
    int BlendBltRGB(CPlaneBase*, int, int, DWORD, DWORD, const RECT*, const SIZE*, const RECT*) override
    {
        return Unexpected("BlendBltRGB");
    }
    int RatioBlt(CPlaneBase*, int, int, int) override { return Unexpected("RatioBlt"); }
    bool IsLoaded() override { return true; }
    int Clear(const RECT*) override { return Unexpected("Clear"); }
    int Load(std::string, bool) override { return Unexpected("Load"); }
    int LoadByDepth(std::string, std::string, bool) override { return Unexpected("LoadByDepth"); }
    int Release() override { return Unexpected("Release"); }
    int SetColorKeyRGB(int, int, int) override { return Unexpected("SetColorKeyRGB"); }
    int SetColorKeyPos(int, int) override { return Unexpected("SetColorKeyPos"); }

    static std::string Rect(const RECT* rc)
    {
        if (!rc) return "-";
        return std::to_string(rc->left) + "," + std::to_string(rc->top) + "," + std::to_string(rc->right) +
               "," + std::to_string(rc->bottom);
    }

  private:
    int Record(const char* op, CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size,
               const int* ratio, const RECT* clip)
    {
        lastSource = src;
        lastClip = clip;
        std::string line =
            std::string(op) + " " + std::to_string(x) + " " + std::to_string(y) + " " + Rect(rc) + " ";
        line += size ? std::to_string(size->cx) + "," + std::to_string(size->cy) : std::string("-");
        line += " " + (ratio ? std::to_string(*ratio) : std::string("-")) + " " + Rect(clip);
        calls.push_back(line);
        return result;
    }
    int Unexpected(const char* op)
    {
        calls.push_back(std::string("unexpected ") + op);
        return -100;
    }

    int m_nWidth;
    int m_nHeight;
};

} // namespace transitiontest
