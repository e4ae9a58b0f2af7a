// Reads arbitrary bytes as a message-window configuration file into the
// scenario engine, twice (the second read starts the window parts, buttons,
// face marks and next mark afresh), then lays out a short page with the
// settings it made and plays a few frames: window parts, face marks, buttons
// and the next mark are drawn at whatever positions the file holds. Window
// parts are planes without pixels whose blits check that no position
// reaches the int limits; definition lists are not read from disk.
#include "app/CErrorLog.h"
#include "draw/CPlaneBase.h"
#include "draw/CPlaneBaseFactory.h"
#include "file/CFile.h"
#include "file/CPlaneLoaderBasePre.h"
#include "platform/font/FakeFontBackend.h"
#include "platform/font/Font.h"
#include "scenario/CScenarioDraw.h"
#include "text/CTextDrawBase.h"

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
    Plane(int w, int h) : m_w(w), m_h(h) {}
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
    int FlushBlt(const RECT* rc) override
    {
        if (rc) CheckPosition(rc->left, rc->top);
        return 0;
    }
    void GetSize(int* w, int* h) override
    {
        *w = m_w;
        *h = m_h;
    }
    bool IsLoaded() override { return true; }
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
};

class Factory : public CPlaneBaseFactory
{
  public:
    CPlaneBase* CreatePlane() override { return new Plane(64, 32); }
};

// Sixteen small pictures; a definition list named by the file is not read.
class Loader : public CPlaneLoaderBasePre
{
  public:
    Loader() { SetSize(16); }
    ~Loader() override { m_planes.clear(); }
    CPlaneBase* GetPlane(int i) override
    {
        if (i < 0 || i >= m_nSize) return nullptr;
        Load(i, -1);
        m_anAge[i] = 0;
        return m_planes[static_cast<std::size_t>(i)].get();
    }
    void SetColorKey(int, int, int) override {}
    int LoadListFile(const std::string&) override { return 0; }

  protected:
    int InnerLoad(int i) override
    {
        m_planes[static_cast<std::size_t>(i)] = std::make_unique<Plane>(32, 32);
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
        m_page = std::make_unique<Plane>(w, h);
        return 0;
    }

  private:
    std::unique_ptr<Plane> m_page;
};

// A short scenario: a face mark, a selection and a page turn.
const char kScenario[] = "<FaceMark 0 1><FaceMark 2 3><Select 0>ab</Select 0>c<HR>\r\nd<HR>\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::FakeFontBackend* backend = [] {
        // A malformed number switches the log to file output: its lines go
        // nowhere.
        Err.SetFileName("/dev/null");
        Err.SetMode(0);
        auto* b = new platform::FakeFontBackend;
        platform::SetFontBackend(b);
        PlaneBaseFactory() = smart_ptr<CPlaneBaseFactory>(new Factory);
        return b;
    }();
    (void)backend;

    std::vector<std::uint8_t> config(data, data + size);
    config.push_back(0);
    const std::string name = CFile::RegisterMemoryBlock(config.data(), static_cast<DWORD>(size));
    std::vector<char> scenario(kScenario, kScenario + sizeof kScenario);
    const std::string scenarioName =
        CFile::RegisterMemoryBlock(scenario.data(), static_cast<DWORD>(scenario.size() - 1));

    {
        CScenarioDraw engine;
        engine.SetTextDraw(smart_ptr<CTextDrawBase>(new Text));
        engine.SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(new Loader));
        engine.SetSCLoader(smart_ptr<CPlaneLoaderBasePre>(new Loader));
        engine.SetFaceLoader(smart_ptr<CPlaneLoaderBasePre>(new Loader));
        engine.SetNameLoader(smart_ptr<CPlaneLoaderBasePre>(new Loader));
        engine.SetButtonLoader(smart_ptr<CPlaneLoaderBasePre>(new Loader));
        Plane screen(640, 480);

        for (int pass = 0; pass < 2; ++pass) {
            engine.SetConfigFile(name);
            if (engine.Open(scenarioName) != 0) break;
            for (int frame = 0; frame < 4; ++frame) {
                engine.OnDraw(&screen);
                engine.OnMove(&screen);
                engine.OnInput();
            }
            engine.DrawNextMark(&screen);
            engine.NextPage();
            engine.OnDraw(&screen);
            engine.ShowBackLog(0);
            engine.OnDraw(&screen);
        }
    }
    CFile::UnregisterMemoryBlock(scenario.data());
    CFile::UnregisterMemoryBlock(config.data());
    return 0;
}
