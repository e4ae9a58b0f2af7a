// Reads arbitrary bytes as a sprite definition file, then plays and draws
// every motion of the set. Planes come from a factory of stand-in planes
// (no screen, no image files): "loading" one gives it a size made from the
// file name. Every frame must refer to a plane of the set or to none, every
// rectangle line must stay inside the frame table, and drawing must hand the
// blit only the set's planes.
#include "log/CErrorLog.h"
#include "draw/CPlaneBase.h"
#include "fakes/RecordingPlane.h"
#include "draw/CPlaneBaseFactory.h"
#include "file/CFile.h"
#include "sprite/CSprite.h"
#include "sprite/CSpriteChara.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A plane whose size comes from its file name's length (no name: no
// picture); a blit from a plane the sprite set does not hold is a fault.
class StandInPlane : public fakes::RecordingPlane
{
  public:
    StandInPlane() : fakes::RecordingPlane(0, 0) {}
    bool IsLoaded() override
    {
        int w = 0, h = 0;
        GetSize(&w, &h);
        return w > 0;
    }

    // The planes a drawn frame may name.
    const CSpriteChara* m_lpSet = nullptr;

  protected:
    int OnCall(const fakes::PlaneCall& c) override
    {
        const std::string op = c.op;
        if (op == "ColorKeyBlt" || op == "CopyBlt") return Check(c.src);
        if (op == "Load") return Load(c.file);
        if (op == "LoadByDepth") return Load(c.otherFile);
        if (op == "Release") {
            SetSize(0, 0);
            return 0;
        }
        return InterfaceRule(c);
    }

  private:
    int Load(const std::string& fileName)
    {
        if (fileName.empty()) return 1;
        SetSize(static_cast<int>(fileName.size() % 7) * 16, static_cast<int>(fileName.size() % 5) * 16);
        return 0;
    }
    int Check(CPlaneBase* src)
    {
        if (m_lpSet == nullptr) return 0;
        for (int i = 0; i < m_lpSet->GetPlaneCount(); ++i)
            if (m_lpSet->GetPlane(i) == src && src != nullptr) return 0;
        __builtin_trap();
    }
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
