/*
 * Sets up and runs the demo scenario on a scenario engine. Open hands the engine a text object
 * with replacement strings and a gaiji set, fresh plane, music, voice and sound-effect loaders,
 * and the caller's mouse and keys, then reads the layout and opens the scenario. While the open
 * succeeded, Frame draws, moves and takes input, and StepSound steps the effect loader kept in
 * m_lpSELoader. The destructor takes the gaiji set off the engine's text object before the sprite
 * loader is destroyed.
 */
#include "game/CDemoPlayer.h"

#include "log/CErrorLog.h"
#include "draw/CFastPlane.h"
#include "file/CFile.h"
#include "file/CPlaneLoaderBase.h"
#include "sound/CBGMLoader.h"
#include "text/CTextDrawFastPlane.h"

#include <new>

namespace {

// Glyphs the type-writer reveals per frame.
constexpr int kMessageSpeed = 2;

// The lines of a text file (CR LF), as the kit reads it.
smart_ptr<std::vector<std::string>> ReadLines(const std::string& name)
{
    // A failed allocation returns an empty holder; a file that cannot be read returns an empty
    // list.
    smart_ptr<std::vector<std::string>> lines;
    lines.Add(new (std::nothrow) std::vector<std::string>);
    CFile file;
    if (!lines || file.Read(name) != 0) return lines;
    std::string line;
    // Reading stops at the first non-zero result, so lines after a failed read are dropped.
    while (file.ReadLineString(line) == 0)
        lines->push_back(line);
    return lines;
}

} // namespace

CDemoPlayer::CDemoPlayer(smart_ptr<CScenarioDraw> engine) : m_lpEngine(engine)
{
    // If this allocation fails, the holder stays empty and Open returns 2.
    if (!m_lpEngine) m_lpEngine.Add(new (std::nothrow) CScenarioDraw);
}

CDemoPlayer::~CDemoPlayer()
{
    // The gaiji set belongs to the sprite loader, which goes first.
    if (m_lpEngine) {
        if (smart_ptr<CTextDrawBase> text = m_lpEngine->GetTextDraw())
            text->SetGaiji(smart_ptr<CSpriteChara>());
    }
}

int CDemoPlayer::Open(smart_ptr<CMouseEx> mouse, smart_ptr<CVirtualKey> keys)
{
    // Cleared first, so a failed reopen leaves Frame doing nothing.
    m_bOpen = false;
    if (!m_lpEngine) return 2;
    CScenarioDraw& engine = *m_lpEngine;

    // If this allocation fails, the engine still gets an empty text holder below. The gaiji set is
    // used only when the list loads and sprite 0 exists; otherwise the failure is only logged.
    auto* text = new (std::nothrow) CTextDrawFastPlane;
    if (text) {
        text->SetReplaceString(ReadLines(kStringsFile));
        if (m_Sprites.LoadListFile(kSpriteList) == 0 && m_Sprites.GetSprite(0) != nullptr)
            text->SetGaiji(smart_ptr<CSpriteChara>(m_Sprites.GetChara(0), false));
        else
            Err.Out("CDemoPlayer : %s の外字が読めません", kSpriteList);
    }
    engine.SetTextDraw(smart_ptr<CTextDrawBase>(text));
    // Each role gets its own loader object. A failed allocation passes an empty holder.
    engine.SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(new (std::nothrow) CPlaneLoaderBase<CFastPlane>));
    engine.SetSCLoader(smart_ptr<CPlaneLoaderBasePre>(new (std::nothrow) CPlaneLoaderBase<CFastPlane>));
    engine.SetFaceLoader(smart_ptr<CPlaneLoaderBasePre>(new (std::nothrow) CPlaneLoaderBase<CFastPlane>));
    engine.SetNameLoader(smart_ptr<CPlaneLoaderBasePre>(new (std::nothrow) CPlaneLoaderBase<CFastPlane>));
    engine.SetButtonLoader(smart_ptr<CPlaneLoaderBasePre>(new (std::nothrow) CPlaneLoaderBase<CFastPlane>));
    engine.SetBGMLoader(smart_ptr<CBGMLoader>(new (std::nothrow) CBGMLoader));
    engine.SetVoiceLoader(smart_ptr<CBGMLoader>(new (std::nothrow) CBGMLoader));
    // Also kept in a member, so StepSound can reach it without the engine.
    m_lpSELoader.Add(new (std::nothrow) CSELoader);
    engine.SetSELoader(m_lpSELoader);
    engine.SetMouse(mouse);
    engine.SetKey(keys);
    engine.SetMessageSpeed(kMessageSpeed);

    const int config = engine.SetConfigFile(kLayoutFile);
    // Only result 1 stops Open; any other result goes on to open the scenario.
    if (config == 1) {
        Err.Out("CDemoPlayer : %s が読めません", kLayoutFile);
        return 1;
    }
    const int opened = engine.Open(kScenarioFile);
    // Any non-zero code is logged with its value and reported as 2.
    if (opened != 0) {
        Err.Out("CDemoPlayer : %s を開けません (%d)", kScenarioFile, opened);
        return 2;
    }
    m_bOpen = true;
    return 0;
}

int CDemoPlayer::Frame(CPlaneBase* plane)
{
    // Reports 0 ("not ended") when nothing is open or there is no plane.
    if (!m_bOpen || !plane) return 0;
    m_lpEngine->OnDraw(plane);
    m_lpEngine->OnMove(plane);
    return m_lpEngine->OnInput();
}

void CDemoPlayer::StepSound()
{
    // Does nothing if the loader was never made or its allocation failed.
    if (m_lpSELoader) m_lpSELoader->Step();
}
