#pragma once

// A plane of a given size without pixels that hands every call made on it to
// one function, OnCall, as a PlaneCall: which operation, with what. Tests
// derive from it and write the calls down in the form they compare; fuzz
// targets check the values. By default OnCall keeps nothing and answers 0.
//
// The operations that go to OnCall are the drawing operations (ColorKeyBlt,
// CopyBlt, ColorKeyBlendBlt, ColorKeyBlendBltRGB, BlendBlt, BlendBltRGB,
// AlphaBlendBlt, AlphaBlt, RatioBlt, TransparentBlt, TransparentBlendBlt,
// MosaicBlt, FlushBlt, Clear) and the loading and colour key operations (Load,
// LoadByDepth, Release, SetColorKeyRGB, SetColorKeyPos). A derived fake that
// wants the interface's own rule for one of them (CPlaneBase's forwarding)
// overrides it with a call to CPlaneBase's, or answers the call with
// InterfaceRule.
#include "draw/CPlaneBase.h"

#include <string>

namespace fakes {

struct PlaneCall
{
    const char* op;            // the operation's name, "CopyBlt", "Clear", ...
    CPlaneBase* src = nullptr; // the source plane of a blit
    int x = 0;                 // the destination point (SetColorKeyPos: the point)
    int y = 0;
    const RECT* rect = nullptr; // the source rectangle (Clear, FlushBlt, MosaicBlt: the rectangle)
    const SIZE* size = nullptr; // the destination size of a stretching blit
    const RECT* clip = nullptr;
    int ratio = 0; // the ratio (MosaicBlt: the step) when hasRatio
    bool hasRatio = false;
    DWORD dstRGB = 0; // the RGB blits' colours (SetColorKeyRGB: r, g, b in x, y, ratio)
    DWORD srcRGB = 0;
    std::string file;      // Load: the file name; LoadByDepth: the one for 8 bits
    std::string otherFile; // LoadByDepth: the file for the other depths
};

// "l,t,r,b" of a rectangle, or "-" for none.
std::string RectString(const RECT* rc);

class RecordingPlane : public CPlaneBase
{
  public:
    explicit RecordingPlane(int width = 0, int height = 0, bool loaded = true)
        : m_nWidth(width), m_nHeight(height), m_bLoaded(loaded)
    {
    }

    void SetSize(int w, int h)
    {
        m_nWidth = w;
        m_nHeight = h;
    }
    void SetLoaded(bool loaded) { m_bLoaded = loaded; }

    void GetSize(int* w, int* h) override
    {
        *w = m_nWidth;
        *h = m_nHeight;
    }
    bool IsLoaded() override { return m_bLoaded; }

    int ColorKeyBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size,
                    const RECT* clip) override;
    int CopyBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size, const RECT* clip) override;
    int ColorKeyBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc, const SIZE* size,
                         const RECT* clip) override;
    int ColorKeyBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* rc,
                            const SIZE* size, const RECT* clip) override;
    int BlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc, const SIZE* size,
                 const RECT* clip) override;
    int BlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* rc,
                    const SIZE* size, const RECT* clip) override;
    int AlphaBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc, const SIZE* size,
                      const RECT* clip) override;
    int AlphaBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size, const RECT* clip) override;
    int RatioBlt(CPlaneBase* src, int x, int y, int ratio) override;
    int TransparentBlt(CPlaneBase* src, int x, int y, const RECT* rc, const SIZE* size,
                       const RECT* clip) override;
    int TransparentBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* rc, const SIZE* size,
                            const RECT* clip) override;
    int MosaicBlt(int step, const RECT* rc) override;
    int FlushBlt(const RECT* rc) override;
    int Clear(const RECT* rc) override;
    int Load(std::string fileName, bool flag) override;
    int LoadByDepth(std::string fileFor8Bit, std::string fileForOthers, bool flag) override;
    int Release() override;
    int SetColorKeyRGB(int r, int g, int b) override;
    int SetColorKeyPos(int x, int y) override;

  protected:
    // What CPlaneBase itself does with the call: ColorKeyBlendBlt, BlendBlt,
    // AlphaBlendBlt, TransparentBlt and TransparentBlendBlt forward to other
    // operations of this plane; AlphaBlt and the rest answer 0.
    int InterfaceRule(const PlaneCall& call);

    virtual int OnCall(const PlaneCall& call)
    {
        (void)call;
        return 0;
    }

  private:
    int m_nWidth;
    int m_nHeight;
    bool m_bLoaded;
};

} // namespace fakes
