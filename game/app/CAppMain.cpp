/*
 * Main application object. The constructor loads the save file, writing defaults when it could not
 * be read, and copies options, CG flags and the story position into members. Run calls RunSetUp to
 * build the screen, pointer plane, definition lists, keys and scene control, then repeats RunFrame
 * until escape, a draw result, scene end or the message pump stops it. RunTearDown always runs
 * after the loop and releases what setup made. The destructor writes the CG flags and display mode
 * back. RunSetUp sets m_lpBackPlane and the global g_screenPlane, and RunTearDown clears them.
 */
#include "game/app/CAppMain.h"

#include "app/AppWindow.h"
#include "app/CAppBase.h"
#include "app/CDebugWindow.h"
#include "log/CErrorLog.h"
#include "app/TimeBase.h"
#include "text/CFPSLayer.h"
#include "effect/quad/ScreenPlane.h"
#include "game/object/CMyObjectFactory.h"
#include "game/object/GameObjects.h"
#include "game/scene/CMySceneFactory.h"
#include "game/scene/CSceneControl.h"
#include "text/CTextFastPlane.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kScreenBpp = 16;
constexpr const char* kReaderPlugin = "sound/plugin/sound.dll";
constexpr int kDebugTextX = 400;
constexpr int kDebugTextY = 0;
// Frames the mouse reports nothing after a box or dialog closed.
constexpr int kModalMouseGuard = 15;

// Copies up to `count` elements of a list into an array, the rest left as is.
template <class T, class U> void CopyInto(T* to, int count, const std::vector<U>& from)
{
    // Copies the shorter of the two lengths. With count 64 and 10 saved elements, 10 are copied
    // and 54 are left as is; a longer saved list is cut to count.
    const int n = std::min(count, static_cast<int>(from.size()));
    std::copy(from.begin(), from.begin() + n, to);
}

} // namespace

// If this allocation fails, m_lpScreen is empty and RunSetUp returns false.
CAppMain::CAppMain() : m_lpScreen(new (std::nothrow) CFastDraw), m_Menu(this)
{
    ClearGameState();
    // Options are read only after the save data has been loaded or reset to defaults.
    LoadSaveFile();
    m_nTimeMode = m_SaveData.TimeMode;
    m_nFpsMode = m_SaveData.FpsMode;
    m_nPadType = m_SaveData.PadType;
    SAudioOptions audio;
    audio.nBGMMode = m_SaveData.UseBGM;
    audio.bUseSE = m_SaveData.UseSE != 0;
    audio.nBGMVolume = m_SaveData.BGMVolume;
    audio.nSEVolume = m_SaveData.SEVolume;
    audio.nCDDADrive = m_SaveData.CDDADrive;
    audio.bUseVoice = m_SaveData.UseVoice != 0;
    audio.nVoiceVolume = m_SaveData.VoiceVolume;
    m_Audio.SetOptions(audio);
    m_nDisplayMode = m_SaveData.DisplayMode;
    CopyInto(m_abyCG, kCGCount, m_SaveData.CG);
    RestoreGameState();
}

CAppMain::~CAppMain()
{
    WriteSaveFile();
}

void CAppMain::LoadSaveFile()
{
    // Only eLoad_Read keeps the loaded data. Any other result resets it to defaults.
    if (m_SaveFile.Load(m_SaveData) == CSaveFile::eLoad_Read) return;
    m_SaveData.Reset();
    // A file that is there but could not be read is never written over.
    if (m_SaveFile.IsWritable()) m_SaveFile.Save(m_SaveData);
}

int CAppMain::WriteSaveFile()
{
    // Only the CG flags and display mode are refreshed here; every other field keeps what was
    // loaded or set elsewhere.
    m_SaveData.CG.assign(m_abyCG, m_abyCG + kCGCount);
    m_SaveData.DisplayMode = m_nDisplayMode;
    return m_SaveFile.Save(m_SaveData);
}

void CAppMain::QuitGame()
{
    if (m_lpApp) m_lpApp->Invalidate();
}

void CAppMain::AfterModalUi()
{
    // The keys held when the box closed read as held, not as pushed, and
    // the click that closed it does not reach the scene.
    if (m_lpKeys) m_lpKeys->Input();
    // The mouse reports nothing for 15 frames.
    m_Mouse.SetGuardTime(kModalMouseGuard);
}

void CAppMain::ClearGameState()
{
    // Sizes the lists to their counts, all zero.
    m_FLAG.assign(kFlagCount, 0);
    m_DATA.assign(kDataCount, 0);
    m_heardTopics.clear();
}

void CAppMain::RestoreGameState()
{
    // The story number comes from highestStory; the chapter comes from Story.
    m_nStoryNo = m_SaveData.highestStory;
    m_nChapter = m_SaveData.Story;
    m_nPart = m_SaveData.Scenario;
    m_nLine = m_SaveData.Line;
    CopyInto(m_anContext, kContextCount, m_SaveData.CONTEXT);
    // Zeroed first, so a short saved list leaves the rest zero. For example, 3 saved flags leave
    // flags 3 and up at 0.
    m_FLAG.assign(kFlagCount, 0);
    CopyInto(m_FLAG.data(), kFlagCount, m_SaveData.FLAG);
    m_DATA.assign(kDataCount, 0);
    CopyInto(m_DATA.data(), kDataCount, m_SaveData.DATA);
    m_heardTopics = m_SaveData.heardTopics;
}

// The counts must match, because the arrays are handed to SAdventureState by position.
static_assert(SAdventureState::kContextCount == CAppMain::kContextCount);
static_assert(SAdventureState::kCGCount == CAppMain::kCGCount);

SAdventureState CAppMain::GetAdventureState()
{
    // The aggregate's fields are filled in declaration order, so this order must follow
    // SAdventureState's members.
    return SAdventureState{m_nChapter,      m_nPart,         m_nLine,      m_nStoryNo,    m_anContext,
                           m_FLAG,          m_DATA,          m_abyCG,      m_heardTopics, m_byTitleRequest,
                           m_bySaveRequest, m_byLoadRequest, m_byDebugFlag};
}

CGameObject* CAppMain::CreateObject(int type)
{
    return m_lpObjectFactory ? m_lpObjectFactory->CreateObject(type) : nullptr;
}

CGameObject* CAppMain::GetObjectValue(int i)
{
    // An index outside 0 to kTargetObjects-1 gives null.
    return i >= 0 && i < kTargetObjects ? m_lpTargetObject[i] : nullptr;
}

CSceneFactory* CAppMain::CreateSceneFactory()
{
    auto* factory = new (std::nothrow) CMySceneFactory;
    // A failed allocation returns null, which goes on to CSceneControl.
    if (factory) factory->SetOutClass(this);
    return factory;
}

void CAppMain::Run()
{
    // Teardown also runs when setup failed partway.
    if (RunSetUp()) {
        while (RunFrame()) {
        }
    }
    RunTearDown();
}

bool CAppMain::RunSetUp()
{
    m_FrameTimer.SetFPS(m_nFrameRate);
    if (!m_lpScreen) return false;
    // A non-zero display mode passes true.
    m_lpScreen->ChangeDisplay(m_nDisplayMode != 0, kScreenWidth, kScreenHeight, kScreenBpp);
    if (!m_lpScreen->GetDirectDraw()) {
        ShowMessageBox("DirectDrawが見つかりません",
                       "DirectDrawが見つからないの（：：）\nDirectX5以上をインストールしてくださいな。");
        return false;
    }
    // A refused emulation is only logged; setup goes on.
    if (m_lpScreen->IsEmulationRefused()) Err.Out("CAppMainで、DirectDrawのエミュレーションに失敗");
    m_lpBackPlane = m_lpScreen->GetSecondary();
    // Published globally; RunTearDown clears it.
    g_screenPlane = m_lpBackPlane;

    auto* pointer = new (std::nothrow) CFastPlane;
    // A failed allocation counts as load error 1 and takes the same failure path.
    const int loaded = pointer ? pointer->Load(kPointerFile, false) : 1;
    if (loaded != 0) {
        delete pointer;
        DebugWindowOut("CAppMainで、%sの読み込みに失敗しました。:%d", kPointerFile, loaded);
        return false;
    }
    pointer->SetColorKeyPos(1, 0);
    m_lpPointerPlane = smart_ptr<CPlaneBase>(pointer);
    m_MouseLayer.SetPlane(m_lpPointerPlane, 0, 0);

    LoadDefinitionLists();

    m_lpDebugText = smart_ptr<CTextFastPlane>(new (std::nothrow) CTextFastPlane);
    if (m_lpDebugText) {
        m_lpDebugText->GetFont()->SetText("デバッグモード");
        m_lpDebugText->GetFont()->SetSize(32);
        m_lpDebugText->UpdateTextDIB();
    }
    m_lpFPSLayer = smart_ptr<CFPSLayer>(new (std::nothrow) CFPSLayer(&m_FrameTimer));
    if (m_lpFPSLayer) m_lpFPSLayer->SetEnable(m_byDebugFlag != 0);

    m_lpKeys = smart_ptr<CMyKey>(new (std::nothrow) CMyKey(0, 0));
    // Must come after m_lpKeys is made.
    m_Demonstration.key = GetKey();
    m_Demonstration.mouse = &m_Mouse;

    m_lpObjectFactory = smart_ptr<CObjectFactory>(new (std::nothrow) CMyObjectFactory(&m_ObjectOwner));
    m_lpSceneControl = smart_ptr<CSceneControl>(
        new (std::nothrow) CSceneControl(smart_ptr<CSceneFactory>(CreateSceneFactory())));
    // Only a missing scene control stops setup; other failed allocations leave empty holders that
    // later code checks.
    if (!m_lpSceneControl) return false;
    m_lpSceneControl->JumpScene(0);
    m_Transiter.SetSceneControl(m_lpSceneControl);

    m_Rand.SetSeed(TimeBaseNow());
    // The first message pump decides whether the loop starts.
    return PumpMessage();
}

void CAppMain::LoadDefinitionLists()
{
    // Both helpers skip an empty loader.
    const auto list = [](auto loader, const char* name) {
        if (!loader) return;
        loader->LoadListFile(name);
    };
    const auto plugin = [](auto loader) {
        if (!loader) return;
        if (auto factory = loader->GetPCMReaderFactory()) factory->AddPluginFile(kReaderPlugin);
    };
    list(m_Audio.GetBGMLoader(), CAudioManager::kBGMList);
    if (auto bgm = m_Audio.GetBGMLoader()) bgm->m_bStreaming = true;
    plugin(m_Audio.GetBGMLoader());
    list(m_Audio.GetSoundLoader(), CAudioManager::kSoundList);
    plugin(m_Audio.GetSoundLoader());
    list(m_Audio.GetSELoader(), CAudioManager::kSEList);
    // One effect starts at most once in 3 frames.
    if (auto se = m_Audio.GetSELoader()) se->m_nMark = 3;
    plugin(m_Audio.GetSELoader());
    list(m_Audio.GetVoiceLoader(), CAudioManager::kVoiceList);
    plugin(m_Audio.GetVoiceLoader());
    m_SpriteLoader.LoadListFile("data/interface/sprite_define.txt");
    m_BGLoader.LoadListFile("data/interface/bg_define.txt");
    m_SCLoader.LoadListFile("data/interface/sc_define.txt");
    m_FaceLoader.LoadListFile("data/interface/face_define.txt");
    m_SampleLoader.LoadListFile("data/interface/sam_define.txt");
    m_DataLoader.LoadListFile("data/interface/data_define.txt");
}

bool CAppMain::RunFrame()
{
    // The mouse is latched and the keys polled before the escape check and the scene draw read
    // them; escape is virtual key 0.
    LatchMouse();
    PollKeys();
    if (IsEscapePushed()) return false;
    // A non-zero draw result ends the loop before the present.
    if (DrawScenes()) return false;
    if (IsSceneEnd()) return false;
    DrawDebug();
    PresentFrame();
    StepSoundEffects();
    WaitFrame();
    return PumpMessage();
}

void CAppMain::LatchMouse()
{
    m_Mouse.Update();
}

void CAppMain::PollKeys()
{
    if (!m_lpKeys) return;
    m_lpKeys->ResetKey();
    m_lpKeys->Input();
    m_lpKeys->ResetState();
}

bool CAppMain::IsEscapePushed()
{
    return m_lpKeys && m_lpKeys->IsVKeyPushed(0);
}

bool CAppMain::DrawScenes()
{
    return m_Transiter.OnDraw(m_lpBackPlane) != 0;
}

bool CAppMain::IsSceneEnd()
{
    return !m_lpSceneControl || m_lpSceneControl->IsEnd();
}

void CAppMain::DrawDebug()
{
    const bool debug = m_byDebugFlag != 0;
    // Follows the debug flag every frame, so toggling it takes effect on the next frame.
    if (m_lpFPSLayer) m_lpFPSLayer->SetEnable(debug);
    if (debug && m_lpDebugText && m_lpBackPlane)
        m_lpBackPlane->ColorKeyBlt(m_lpDebugText.get(), kDebugTextX, kDebugTextY);
}

void CAppMain::PresentFrame()
{
    m_lpScreen->Present(nullptr, true);
}

void CAppMain::StepSoundEffects()
{
    if (auto se = m_Audio.GetSELoader()) se->Step();
}

void CAppMain::WaitFrame()
{
    m_FrameTimer.WaitFrame();
}

bool CAppMain::PumpMessage()
{
    return !m_lpApp || m_lpApp->PumpMessage();
}

void CAppMain::RunTearDown()
{
    // Game objects are killed and swept before the scene control and factories they may rely on
    // are released.
    GameObjectsKillUpTo(0);
    GameObjectsSweep();
    m_lpBackPlane = nullptr;
    // The transiter lets go of the scene control before the member is released.
    m_Transiter.SetSceneControl(smart_ptr<CSceneControl>());
    m_lpSceneControl.Release();
    m_lpObjectFactory.Release();
    m_Demonstration.key = nullptr;
    m_lpKeys.Release();
    m_lpFPSLayer.Release();
    m_lpDebugText.Release();
    m_lpPointerPlane.Release();
    // Cleared only if the global still points at this screen's secondary plane.
    if (m_lpScreen && g_screenPlane == m_lpScreen->GetSecondary()) g_screenPlane = nullptr;
}
