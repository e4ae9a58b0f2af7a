// Reads arbitrary bytes as a sprite definition file, then plays and draws
// every motion of the set. Planes come from a factory of stand-in planes
// (no screen, no image files): "loading" one gives it a size made from the
// file name. Every frame must refer to a plane of the set or to none, every
// rectangle line must stay inside the frame table, and drawing must hand the
// blit only the set's planes.
#include "log/CErrorLog.h"
#include "draw/CPlaneBase.h"
#include "draw/CPlaneBaseFactory.h"
#include "file/CFile.h"
#include "sprite/CSprite.h"
#include "sprite/CSpriteChara.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class StandInPlane : public CPlaneBase
{
  public:
    int ColorKeyBlt(CPlaneBase* src, int, int, const RECT*, const SIZE*, const RECT*) override
    {
        return Check(src);
    }
    int CopyBlt(CPlaneBase* src, int, int, const RECT*, const SIZE*, const RECT*) override
    {
        return Check(src);
    }
    int ColorKeyBlendBltRGB(CPlaneBase*, int, int, DWORD, DWORD, const RECT*, const SIZE*,
                            const RECT*) override
    {
        return 0;
    }
    int BlendBltRGB(CPlaneBase*, int, int, DWORD, DWORD, const RECT*, const SIZE*, const RECT*) override
    {
        return 0;
    }
    int RatioBlt(CPlaneBase*, int, int, int) override { return 0; }
    int MosaicBlt(int, const RECT*) override { return 0; }
    int FlushBlt(const RECT*) override { return 0; }
    void GetSize(int* width, int* height) override
    {
        *width = m_nWidth;
        *height = m_nHeight;
    }
    bool IsLoaded() override { return m_nWidth > 0; }
    int Clear(const RECT*) override { return 0; }
    int Load(std::string fileName, bool) override
    {
        if (fileName.empty()) return 1;
        m_nWidth = static_cast<int>(fileName.size() % 7) * 16;
        m_nHeight = static_cast<int>(fileName.size() % 5) * 16;
        return 0;
    }
    int LoadByDepth(std::string, std::string other, bool flag) override { return Load(other, flag); }
    int Release() override
    {
        m_nWidth = m_nHeight = 0;
        return 0;
    }
    int SetColorKeyRGB(int, int, int) override { return 0; }
    int SetColorKeyPos(int, int) override { return 0; }

    // The planes a drawn frame may name.
    const CSpriteChara* m_lpSet = nullptr;

  private:
    int Check(CPlaneBase* src)
    {
        if (m_lpSet == nullptr) return 0;
        for (int i = 0; i < m_lpSet->GetPlaneCount(); ++i)
            if (m_lpSet->GetPlane(i) == src && src != nullptr) return 0;
        __builtin_trap();
    }

    int m_nWidth = 0;
    int m_nHeight = 0;
};

class StandInFactory : public CPlaneBaseFactory
{
  public:
    CPlaneBase* CreatePlane() override { return new StandInPlane; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        Err.SetMode(0); // remember messages only; write no log file
        PlaneBaseFactory().Add(new StandInFactory);
        return true;
    }();
    (void)ready;
    std::vector<std::uint8_t> block(data, data + size);
    const std::string name = CFile::RegisterMemoryBlock(block.data(), static_cast<DWORD>(block.size()));
    {
        CSpriteChara set;
        const int result = set.Load(name.c_str());
        if (result < 0 || result > 2) __builtin_trap();
        StandInPlane screen;
        screen.m_lpSet = &set;
        CSpriteBase* motions = set.GetSpriteBase();
        if ((motions == nullptr) != (set.m_nSpriteMax == 0)) __builtin_trap();
        CSprite sprite;
        sprite.SetSprite(motions);
        for (int m = 0; motions != nullptr && m < set.m_nSpriteMax; ++m) {
            sprite.SetMotion(m);
            const int frames = motions[m].GetFrameCount();
            for (int f = 0; f <= frames; ++f)
                sprite.DrawAndStep(&screen, f * 7 - 20, -f);
        }
        set.Clear();
    }
    CFile::UnregisterMemoryBlock(block.data());
    return 0;
}
