#include "game/scene/CSceneLogo.h"

#include "app/CErrorLog.h"
#include "game/CDemoPlayer.h"
#include "game/scene/CSceneControl.h"
#include "input/CDirectInput.h"
#include "input/CMouseEx.h"
#include "input/CVirtualKey.h"

#include <new>

namespace {

// Scan codes of the demo's keys.
constexpr int kEnter = 28, kSpace = 57, kZ = 44, kBackspace = 14, kX = 45;

} // namespace

CSceneLogo::CSceneLogo() = default;

CSceneLogo::~CSceneLogo()
{
    // The player holds the mouse and the keys; it goes before them.
    m_lpPlayer.reset();
}

void CSceneLogo::OnInit()
{
    m_lpKeyboard.reset(new (std::nothrow) CDirectInput);
    m_lpMouse = smart_ptr<CMouseEx>(new (std::nothrow) CMouseEx);
    m_lpKeys = smart_ptr<CVirtualKey>(new (std::nothrow) CVirtualKey);
    m_lpPlayer.reset(new (std::nothrow) CDemoPlayer);
    if (!m_lpKeyboard || !m_lpMouse || !m_lpKeys || !m_lpPlayer) return;
    // The keyboard is the first device: the engine asks it for the Ctrl keys.
    m_lpKeys->AddDevice(m_lpKeyboard.get());
    for (int key : {kEnter, kSpace, kZ})
        m_lpKeys->AddKey(5, m_lpKeyboard.get(), key);
    for (int key : {kBackspace, kX})
        m_lpKeys->AddKey(6, m_lpKeyboard.get(), key);
    m_bPlaying = m_lpPlayer->Open(m_lpMouse, m_lpKeys) == 0;
    if (!m_bPlaying) Err.Out("デモのデータがありません");
}

int CSceneLogo::OnMove(CPlaneBase* plane)
{
    if (!m_bPlaying) return 0;
    m_lpMouse->Update();
    m_lpKeys->Input();
    const int ended = m_lpPlayer->Frame(plane);
    m_lpPlayer->StepSound();
    if (ended != 0 && GetSceneControl()) GetSceneControl()->ExitScene();
    return 0;
}
