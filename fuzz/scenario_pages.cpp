// Runs arbitrary bytes as a scenario file through the scenario engine: opens
// it, plays frames (drawing, moving, input) and turns every page, so that each
// page's commands run with whatever numbers the text holds; then searches a
// label, seeks into the text, saves and restores the display state and
// releases the resources. Pictures are planes without pixels whose blits
// check that no position reaches the int limits. Every page must end and
// nothing may read outside the text.
#include "log/CErrorLog.h"
#include "fuzz/support/ScenarioFakes.h"
#include "file/CFile.h"
#include "fakes/FakeFonts.h"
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

using fuzzfakes::Plane;
using fuzzfakes::Text;

// Eight pictures of assorted sizes; the last does not load.
fuzzfakes::Loader* NewLoader()
{
    return new fuzzfakes::Loader(
        8, [](int i) { return std::make_unique<Plane>(80 * (i + 1), 60 * (i + 1), i != 7); });
}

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
    fakes::UseFakeFontsAndNoLogFile();

    if (size < 2) return 0;
    const std::uint8_t speed = data[0], label = data[1];
    std::vector<std::uint8_t> text(data + 2, data + size);
    text.push_back(0);
    const std::string name = CFile::RegisterMemoryBlock(text.data(), static_cast<DWORD>(text.size() - 1));

    {
        CScenarioDraw engine;
        fuzzfakes::Loader* bg = NewLoader();
        engine.SetTextDraw(smart_ptr<CTextDrawBase>(new Text));
        engine.SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(bg));
        engine.SetSCLoader(smart_ptr<CPlaneLoaderBasePre>(NewLoader()));
        engine.SetFaceLoader(smart_ptr<CPlaneLoaderBasePre>(NewLoader()));
        engine.SetNameLoader(smart_ptr<CPlaneLoaderBasePre>(NewLoader()));
        engine.SetButtonLoader(smart_ptr<CPlaneLoaderBasePre>(NewLoader()));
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
