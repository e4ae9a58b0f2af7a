// Runs arbitrary bytes as a scenario file through the scenario engine: opens
// it, plays frames (drawing, moving, input) and turns every page, so that each
// page's commands run with whatever numbers the text holds; then searches a
// label, seeks into the text, saves and restores the display state and
// releases the resources. Pictures are planes without pixels whose blits
// check that no position reaches the int limits. Every page must end and
// nothing may read outside the text.
#include "app/CErrorLog.h"
#include "draw/CPlaneBase.h"
#include "file/CFile.h"
#include "file/CPlaneLoaderBasePre.h"
#include "platform/font/FakeFontBackend.h"
#include "platform/font/Font.h"
#include "scenario/CScenarioDraw.h"
#include "scenario/CScenarioEffect.h"
#include "scenario/CScenarioEffectFactory.h"
#include "scenario/SScenarioDrawState.h"
#include "text/CTextDrawBase.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void CheckPosition(int x, int y)
{
    if (x < -(1 << 25) || x > (1 << 25) || y < -(1 << 25) || y > (1 << 25)) std::abort();
}

class Plane : public CPlaneBase
{
  public:
    Plane(int w, int h, bool loaded) : m_w(w), m_h(h), m_loaded(loaded) {}
    int ColorKeyBlt(CPlaneBase*, int x, int y, const RECT*, const SIZE*, const RECT*) override
    {
        return Note(x, y);
    }
    int CopyBlt(CPlaneBase*, int x, int y, const RECT*, const SIZE*, const RECT*) override
    {
        return Note(x, y);
    }
    int ColorKeyBlendBltRGB(CPlaneBase*, int x, int y, DWORD, DWORD, const RECT*, const SIZE*,
                            const RECT*) override
    {
        return Note(x, y);
    }
    int BlendBltRGB(CPlaneBase*, int x, int y, DWORD, DWORD, const RECT*, const SIZE*, const RECT*) override
    {
        return Note(x, y);
    }
    int RatioBlt(CPlaneBase*, int x, int y, int) override { return Note(x, y); }
    int MosaicBlt(int, const RECT*) override { return 0; }
    int FlushBlt(const RECT*) override { return 0; }
    void GetSize(int* w, int* h) override
    {
        *w = m_w;
        *h = m_h;
    }
    bool IsLoaded() override { return m_loaded; }
    int Clear(const RECT*) override { return 0; }
    int TransparentBlt(CPlaneBase*, int x, int y, const RECT*, const SIZE*, const RECT*) override
    {
        return Note(x, y);
    }
    int TransparentBlendBlt(CPlaneBase*, int x, int y, int, const RECT*, const SIZE*, const RECT*) override
    {
        return Note(x, y);
    }
    int Load(std::string, bool) override { return 0; }
    int LoadByDepth(std::string, std::string, bool) override { return 0; }
    int Release() override { return 0; }
    int SetColorKeyRGB(int, int, int) override { return 0; }
    int SetColorKeyPos(int, int) override { return 0; }

  private:
    int Note(int x, int y)
    {
        CheckPosition(x, y);
        return 0;
    }
    int m_w, m_h;
    bool m_loaded;
};

// Eight pictures of assorted sizes; the last does not load.
class Loader : public CPlaneLoaderBasePre
{
  public:
    Loader() { SetSize(8); }
    ~Loader() override { m_planes.clear(); }
    CPlaneBase* GetPlane(int i) override
    {
        if (i < 0 || i >= m_nSize) return nullptr;
        Load(i, -1);
        m_anAge[i] = 0;
        return m_planes[static_cast<std::size_t>(i)].get();
    }
    void SetColorKey(int, int, int) override {}

  protected:
    int InnerLoad(int i) override
    {
        m_planes[static_cast<std::size_t>(i)] = std::make_unique<Plane>(80 * (i + 1), 60 * (i + 1), i != 7);
        return 0;
    }
    int InnerRelease(int i) override
    {
        m_planes[static_cast<std::size_t>(i)].reset();
        return 0;
    }
    void InnerResize() override { m_planes.resize(static_cast<std::size_t>(m_nSize)); }
    void InnerReleaseAll() override { m_planes.clear(); }

  private:
    std::vector<std::unique_ptr<Plane>> m_planes;
};

class Text : public CTextDrawBase
{
  public:
    CPlaneBase* GetPlane() override { return m_page.get(); }
    void DrawChar(CTextDrawContext&, int, RECT&) override {}
    int CreatePlane(int w, int h) override
    {
        m_page = std::make_unique<Plane>(w, h, true);
        return 0;
    }

  private:
    std::unique_ptr<Plane> m_page;
};

// An effect that reads its plane each time it draws (a released plane would
// be a use after free).
class Effect : public CScenarioEffect
{
  public:
    void OnDraw(CPlaneBase* target, int) override
    {
        if (m_plane) {
            int w = 0, h = 0;
            m_plane->GetSize(&w, &h);
            target->CopyBlt(m_plane, 0, 0);
        }
    }
    void SetPlane(CPlaneBase* plane) override { m_plane = plane; }

  private:
    CPlaneBase* m_plane = nullptr;
};

class Factory : public CScenarioEffectFactory
{
  public:
    CScenarioEffect* CreateEffect(int kind) override { return kind % 3 == 0 ? nullptr : new Effect; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::FakeFontBackend* backend = [] {
        Err.SetMode(0); // remember messages only; write no log file
        auto* b = new platform::FakeFontBackend;
        platform::SetFontBackend(b);
        return b;
    }();
    (void)backend;

    if (size < 2) return 0;
    const std::uint8_t speed = data[0], label = data[1];
    std::vector<std::uint8_t> text(data + 2, data + size);
    text.push_back(0);
    const std::string name = CFile::RegisterMemoryBlock(text.data(), static_cast<DWORD>(text.size() - 1));

    {
        CScenarioDraw engine;
        auto* bg = new Loader;
        engine.SetTextDraw(smart_ptr<CTextDrawBase>(new Text));
        engine.SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(bg));
        engine.SetSCLoader(smart_ptr<CPlaneLoaderBasePre>(new Loader));
        engine.SetFaceLoader(smart_ptr<CPlaneLoaderBasePre>(new Loader));
        engine.SetNameLoader(smart_ptr<CPlaneLoaderBasePre>(new Loader));
        engine.SetButtonLoader(smart_ptr<CPlaneLoaderBasePre>(new Loader));
        engine.SetEffectFactory(smart_ptr<CScenarioEffectFactory>(new Factory));
        engine.SetMessageSpeed(static_cast<int>(speed % 7) - 3);
        Plane screen(640, 480, true);

        int r = engine.Open(name);
        for (int page = 0; page < 64 && r == 0; ++page) {
            for (int frame = 0; frame < 3; ++frame) {
                engine.OnDraw(&screen);
                engine.OnMove(&screen);
                if (engine.OnInput() != 0) break;
            }
            if (page == 2) engine.ReleaseResources();
            r = engine.NextPage();
        }

        SScenarioDrawState state;
        engine.GetState(&state);
        BYTE bytes[SScenarioDrawState::kBytes];
        state.ToBytes(bytes);
        for (std::size_t i = 0; i + 2 < size && i < sizeof bytes; ++i)
            bytes[i] ^= data[i + 2];
        state.FromBytes(bytes);
        engine.SetState(&state);
        engine.OnDraw(&screen);
        engine.OnMove(&screen);

        engine.SeekReadPosition(0);
        engine.JumpToLabel(std::string(1, static_cast<char>('a' + label % 4)));
        engine.NextPage();
        engine.SeekReadPosition(static_cast<int>(label) * 7);
        engine.OnDraw(&screen);
        engine.OnMove(&screen);
    }
    CFile::UnregisterMemoryBlock(text.data());
    return 0;
}
