#pragma once

#include "dib/CDIB32Base.h"
#include "draw/CPlaneBase.h"
#include "util/SOwnedPtr.h"

#include <string>

// The plane kind 2: pixels as 32-bit words 0xAARRGGBB in ordinary memory (see
// CDIB32Base). The plane holds no pixels itself: it owns one implementation
// object, chosen in the constructor from the processor class (GetCpuClass: 1
// or 2 CDIB32P5, 3 CDIB32PMMX, 4 CDIB32P6), and forwards every operation to it
// unchanged. The sources of its blits are DIB planes (kind 2); the
// implementation reads the source's implementation directly. When the
// implementation cannot be allocated every operation fails with 1 and the
// plane stays empty.
class CDIB32 : public CPlaneBase
{
  public:
    CDIB32();
    ~CDIB32() override;
    CDIB32(const CDIB32&) = delete;
    CDIB32& operator=(const CDIB32&) = delete;

    // 2.
    int GetPlaneKind() override;
    int ColorKeyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr,
                    const SIZE* dstSize = nullptr, const RECT* clip = nullptr) override;
    int CopyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                const RECT* clip = nullptr) override;
    int ColorKeyBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                            const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                            const RECT* clip = nullptr) override;
    int BlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect = nullptr,
                    const SIZE* dstSize = nullptr, const RECT* clip = nullptr) override;
    int AlphaBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                         const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                         const RECT* clip = nullptr) override;
    int AlphaBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                 const RECT* clip = nullptr) override;
    // This plane's AlphaBlendBltRGB of the whole source with the destination
    // ratios 0xFFFFFF - n x 0x010101 and the source ratios n x 0x010101 (n is
    // not cut to a byte).
    int RatioBlt(CPlaneBase* src, int x, int y, int ratio) override;
    int MosaicBlt(int step, const RECT* rect = nullptr) override;
    int FlushBlt(const RECT* rect = nullptr) override;
    void GetSize(int* width, int* height) override;
    bool IsLoaded() override;
    bool IsAlpha() override;
    // Fills with the fill colour.
    int Clear(const RECT* rect = nullptr) override;
    int TransparentBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                            const SIZE* dstSize = nullptr, const RECT* clip = nullptr) override;
    int TransparentBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr,
                       const SIZE* dstSize = nullptr, const RECT* clip = nullptr) override;
    int Load(std::string fileName, bool flag) override;
    // Not supported: 1, nothing changes.
    int LoadByDepth(std::string fileFor8Bit, std::string fileForOthers, bool flag) override;
    int Release() override;
    int SetColorKeyRGB(int r, int g, int b) override;
    int SetColorKeyPos(int x, int y) override;
    // The alpha argument is ignored.
    int Create(int width, int height, bool alpha = false) override;
    int GetAlphaAt(int x, int y) override;

    // ---- the DIB plane's own operations
    virtual int MakeAlphaFromGrey(CDIB32* src, int t1, int t2, int a, int b, const RECT* rect = nullptr);
    virtual int FadeAlphaRect(int ratio, const RECT* rect = nullptr);
    virtual int CopyWithAlphaRatio(CDIB32* src, int ratio, const RECT* rect = nullptr);
    virtual int FadeRect(int ratio, const RECT* rect = nullptr);
    virtual int FlushAlpha(const RECT* rect = nullptr);

    // The implementation (null only when it could not be allocated).
    CDIB32Base* GetDIB32BasePtr() const { return m_lpDIB32Base.get(); }

  protected:
    SOwnedPtr<CDIB32Base> m_lpDIB32Base;
};
