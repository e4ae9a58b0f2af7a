// Reads arbitrary bytes as a message-window configuration file into the
// scenario engine, twice (the second read starts the window parts, buttons,
// face marks and next mark afresh), then lays out a short page with the
// settings it made and plays a few frames: window parts, face marks, buttons
// and the next mark are drawn at whatever positions the file holds. Window
// parts are planes without pixels whose blits check that no position
// reaches the int limits; definition lists are not read from disk.
#include "log/CErrorLog.h"
#include "fuzz/support/ScenarioFakes.h"
#include "draw/CPlaneBaseFactory.h"
#include "file/CFile.h"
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

using fuzzfakes::Plane;
using fuzzfakes::Text;

class Factory : public CPlaneBaseFactory
{
  public:
    CPlaneBase* CreatePlane() override { return new Plane(64, 32); }
};

// Sixteen small pictures.
fuzzfakes::Loader* NewLoader()
{
    return new fuzzfakes::Loader(16, [](int) { return std::make_unique<Plane>(32, 32); });
}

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
        engine.SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(NewLoader()));
        engine.SetSCLoader(smart_ptr<CPlaneLoaderBasePre>(NewLoader()));
        engine.SetFaceLoader(smart_ptr<CPlaneLoaderBasePre>(NewLoader()));
        engine.SetNameLoader(smart_ptr<CPlaneLoaderBasePre>(NewLoader()));
        engine.SetButtonLoader(smart_ptr<CPlaneLoaderBasePre>(NewLoader()));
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
