#include "game/scene/CSceneAdventure.h"

#include "app/CFrameRateTimer.h"
#include "draw/CFastPlane.h"
#include "draw/CMouseLayer.h"
#include "file/CPlaneLoaderBase.h"
#include "game/audio/CAudioManager.h"
#include "game/effect/CMyScenarioEffectFactory.h"
#include "game/input/CMyKey.h"
#include "game/input/CMyMouse.h"
#include "game/object/CGameObject.h"
#include "game/object/GameObjects.h"
#include "game/save/CSaveData.h"
#include "game/scenario/CMyScenarioIfListener.h"
#include "game/scene/AdventureRules.h"
#include "game/scene/IAdventureOwner.h"
#include "game/scene/ISceneOwner.h"
#include "game/scene/ScenarioFileTable.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CTrialPanel.h"
#include "game/trial/ICourtRecord.h"
#include "game/trial/IMesWindow.h"
#include "game/trial/IQuest.h"
#include "game/trial/ISelect.h"
#include "game/trial/ISentiment.h"
#include "game/trial/IShake.h"
#include "game/trial/IThrust.h"
#include "log/CErrorLog.h"
#include "sound/CBGMLoader.h"
#include "sound/CSELoader.h"
#include "sound/CSoundLoader.h"
#include "sprite/CSpriteChara.h"
#include "sprite/CSpriteLoader.h"
#include "effect/quad/ScreenPlane.h"
#include "text/CTextDrawFastPlaneA.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <new>

namespace {

constexpr const char* kReaderPlugin = "sound/plugin/sound.dll";
constexpr int kSEMark = 3;
// Releases every sound effect of a loader.
constexpr int kAllLevels = 0x7FFFFFFF;

// Object types and where they start.
constexpr int kTypeMesWindow = 4;
constexpr int kTypeNamePlate = 5;
constexpr int kTypeCourtRecord = 14;
constexpr int kTypeShake = 15;
constexpr int kTypeThrust = 16;
constexpr int kTypeSentiment = 17;
constexpr int kTypeSelect = 19;
constexpr int kTypeQuest = 20;

template <class T> T* Find(int id)
{
    return id ? dynamic_cast<T*>(GameObjectFindLive(id)) : nullptr;
}

// At most `cap` entries of a list; logs the rest.
int Capped(std::size_t size, int cap, const char* what)
{
    if (size <= static_cast<std::size_t>(cap)) return static_cast<int>(size);
    Err.Out("CSceneAdventure::OnInit 保存された%sが%zu件あり、%d件までしか戻せません", what, size, cap);
    return cap;
}

std::string FlagName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "flag_%02d", i);
    return name;
}

} // namespace

CSceneAdventure::CSceneAdventure() : CSceneAdventure(ScenarioFileTable::Game()) {}

CSceneAdventure::CSceneAdventure(const ScenarioFileTable& table) : m_table(table) {}

CSceneAdventure::~CSceneAdventure()
{
    // The trial objects hold the player as a plain pointer: none may outlive it.
    KillObjects();
}

IAdventureOwner* CSceneAdventure::Owner()
{
    return dynamic_cast<IAdventureOwner*>(GetOutClass());
}

void CSceneAdventure::KillObjects()
{
    GameObjectsKillUpTo(0);
    GameObjectsSweep();
}

CMyScenarioIfListener* CSceneAdventure::Conditions()
{
    return dynamic_cast<CMyScenarioIfListener*>(draw.GetIfListener().get());
}

void CSceneAdventure::OnInit()
{
    ISceneOwner* scenes = GetOutClass();
    IAdventureOwner* owner = Owner();
    if (!scenes || !owner) {
        Err.Out("CSceneAdventure::OnInit ゲームの状態がありません");
        return;
    }
    SAdventureState s = owner->GetAdventureState();
    if (CFrameRateTimer* timer = scenes->GetFrameTimer()) timer->SetFPS(kFrameRate);
    s.titleRequest = 0;

    WirePlayer();
    CreateObjects();

    // A later part starts with the court record and the topics of the parts before it.
    if (s.line == 0 && s.part != 0) {
        adventure::HeldFlagsFromData(draw.GetCourtRecordTable(), s.data);
        draw.GetHeardTopics() = s.heardTopics;
    }
    draw.SetConfigFile(kFullLayout);
    if (!CSaveData::IsValidPosition(s.chapter, s.part))
        Err.Out("CSceneAdventure::OnInit 章%d・話%dはシナリオの表の外です", s.chapter, s.part);
    if (StartScenario(s.chapter, s.part) != 0) {
        LeaveWithoutTransition(Leave::Jump, adventure::kSceneTitle);
        return;
    }
    AddFlagVariables();
    const CSaveData* save = scenes->GetSaveData();
    CMyScenarioDraw::CheckSavedFlags(s.context, save ? save->sentimentGauge : 0);
    // A loaded game shows its saved page: one in the middle of a part (the
    // line is not 0), or one in the game-over script, the first page of
    // which is at line 0 too.
    if (s.line != 0 || CMyScenarioDraw::IsSavedInGameOverScript(s.context)) RestoreSaved(s);
    // The loaded state serves this start only: a part begun later starts
    // afresh.
    std::fill(s.context, s.context + SAdventureState::kContextCount, 0);

    if (smart_ptr<CPlaneLoaderBasePre> names = draw.GetNamePlateLoader()) names->SetColorKey(0, 255, 0);

    CSpriteLoader* sprites = scenes->GetSpriteLoader();
    CSpriteBase* set = sprites ? sprites->GetSprite(kNextMarkSet) : nullptr;
    const CSpriteChara* chara = set ? sprites->GetChara(kNextMarkSet) : nullptr;
    if (!chara || chara->GetSpriteMax() <= kNextMarkMotion) {
        Err.Out("CSceneAdventure::OnInitでSPRITE_FIXWINDOWのロードに失敗");
        set = nullptr;
    }
    nextMark.SetSprite(set);
    nextMark.SetMotion(kNextMarkMotion);
    draw.SetNextMarkSprite(&nextMark);

    if (CMouseLayer* layer = scenes->GetMouseLayer()) {
        layer->Enable(true);
        layer->SetHidden(false);
    }
    if (CMyKey* key = scenes->GetKey()) key->ResetKey();
}

void CSceneAdventure::WirePlayer()
{
    ISceneOwner* scenes = GetOutClass();
    draw.SetTextDraw(smart_ptr<CTextDrawBase>(new (std::nothrow) CTextDrawFastPlaneA));
    draw.SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(scenes->GetBGLoader(), false));
    draw.SetSCLoader(smart_ptr<CPlaneLoaderBasePre>(scenes->GetSCLoader(), false));
    draw.SetNameLoader(smart_ptr<CPlaneLoaderBasePre>(new (std::nothrow) CPlaneLoaderBase<CFastPlane>));
    draw.SetButtonLoader(smart_ptr<CPlaneLoaderBasePre>(new (std::nothrow) CPlaneLoaderBase<CFastPlane>));
    draw.SetFaceLoader(smart_ptr<CPlaneLoaderBasePre>(scenes->GetFaceLoader(), false));
    if (CAudioManager* audio = scenes->GetAudioManager()) {
        // The sound lists are the game's, read when it started: a layout that
        // names a list again must not release the music, voice and effects
        // the page has just started (a new table releases every entry).
        const auto keepList = [](CLoadCache* list) {
            if (list) list->EnableReset(false);
        };
        keepList(audio->GetBGMLoader().get());
        keepList(audio->GetVoiceLoader().get());
        keepList(audio->GetSELoader().get());
        keepList(audio->GetSoundLoader().get());
        draw.SetBGMLoader(audio->GetBGMLoader());
        draw.SetVoiceLoader(audio->GetVoiceLoader());
        smart_ptr<CSELoader> se = audio->GetSELoader();
        draw.SetSELoader(se);
        if (se) {
            if (smart_ptr<CPCMReaderFactory> factory = se->GetPCMReaderFactory())
                factory->AddPluginFile(kReaderPlugin);
            se->m_nMark = kSEMark;
        }
        draw.SetAudioManager(smart_ptr<CAudioManager>(audio, false));
    }
    draw.SetMouse(smart_ptr<CMouseEx>(scenes->GetMouse(), false));
    draw.SetKey(smart_ptr<CVirtualKey>(scenes->GetKey(), false));
    draw.SetEffectFactory(smart_ptr<CScenarioEffectFactory>(new (std::nothrow) CMyScenarioEffectFactory));
    IAdventureOwner* owner = Owner();
    const bool debug = owner && owner->GetAdventureState().debugFlag != 0;
    draw.SetIfListener(smart_ptr<CScenarioIfListener>(new (std::nothrow) CMyScenarioIfListener(debug)));
}

CGameObject* CSceneAdventure::Create(int type, int x, int y, bool visible)
{
    CGameObject* object = GetOutClass()->CreateObject(type);
    if (!object) return nullptr;
    object->SetState(eState_Start);
    object->SetPos(x, y);
    object->SetVisible(visible);
    if (auto* panel = dynamic_cast<CTrialPanel*>(object)) panel->SetScenarioDraw(&draw);
    if (auto* record = dynamic_cast<CObjectCourtRecord*>(object)) record->SetScenarioDraw(&draw);
    return object;
}

void CSceneAdventure::CreateObjects()
{
    for (int i = 0; i < CMyScenarioDraw::kWindowCount; ++i) {
        CGameObject* object = Create(kTypeMesWindow, 0, 0, false);
        auto* window = dynamic_cast<IMesWindow*>(object);
        if (!window) continue;
        window->SetWindowNo(i);
        window->SetScenarioDraw(&draw);
        draw.SetMesWindowId(i, object->GetID());
    }
    if (CGameObject* plate = Create(kTypeNamePlate, 0, 0, true)) draw.AddNamePlateId(plate->GetID());

    const auto made = [](CGameObject* object) { return object ? object->GetID() : 0; };
    courtRecordObj = made(Create(kTypeCourtRecord, 655, 316, false));
    shakeObj = made(Create(kTypeShake, 4, -76, true));
    thrustObj = made(Create(kTypeThrust, 466, -76, true));
    sentimentObj = made(Create(kTypeSentiment, 396, -76, true));
    selectObj = made(Create(kTypeSelect, 120, 100, false));
    questObj = made(Create(kTypeQuest, 4, -76, true));
    draw.SetCourtRecordId(courtRecordObj);
    draw.SetShakeId(shakeObj);
    draw.SetThrustId(thrustObj);
    draw.SetSentimentId(sentimentObj);
    draw.SetSelectId(selectObj);
    draw.SetQuestId(questObj);
}

int CSceneAdventure::StartScenario(int chapter, int part)
{
    if (smart_ptr<CBGMLoader> bgm = draw.GetBGMLoader()) bgm->Stop();
    if (smart_ptr<CSELoader> se = draw.GetSELoader()) se->ReleaseByLevel(kAllLevels);
    draw.ReleaseResources();
    draw.ClearEffects();
    const char* file = m_table.Find(chapter, part);
    if (!file) return 1;
    const int result = draw.Open(file);
    draw.SetChapter(chapter);
    draw.SetPart(part);
    return result;
}

void CSceneAdventure::AddFlagVariables()
{
    smart_ptr<CTextDrawBase> text = draw.GetTextDraw();
    if (!text) return;
    for (int i = 0; i < kFlagCount; ++i)
        text->SetNamedInt(FlagName(i), 0);
}

void CSceneAdventure::SyncFlagVariables(const SAdventureState& s)
{
    smart_ptr<CTextDrawBase> text = draw.GetTextDraw();
    if (!text) return;
    for (int i = 0; i < kFlagCount; ++i) {
        const bool set = i < static_cast<int>(s.flag.size()) && s.flag[static_cast<std::size_t>(i)] == 1;
        text->SetNamedInt(FlagName(i), set ? 1 : 0);
    }
}

void CSceneAdventure::RestoreSaved(const SAdventureState& s)
{
    SyncFlagVariables(s);
    adventure::HeldFlagsFromData(draw.GetCourtRecordTable(), s.data);
    draw.GetHeardTopics() = s.heardTopics;

    int context[SScenarioDrawState::kContextWords];
    std::copy(s.context, s.context + SAdventureState::kContextCount, context);
    // A game saved in the game-over script has that script opened again first
    // (opening a script starts the picture afresh and runs its first page),
    // so that the seek finds the saved page in it. Then the engine's state,
    // the interface with its windows as they were after it, and the seek:
    // giving the engine's state back tells the game of each standing
    // character coming in or going, which in the bubble interface makes that
    // character's bubble the current one or hides it (reading the layout
    // again drops the loaded pictures; an effect layer takes its picture
    // again as it next moves). Then the saved page itself in place of the
    // part's first page that the opening showed: laid out, its pictures,
    // sounds and commands run as when the player came to it, its branches as
    // the conditions were (so those come before it); the trial's marks after
    // it, which its commands would undo. What the save data keeps is given
    // back after it, so that the page's commands do not count twice (a
    // lowered gauge, the lists of the lobby).
    draw.OpenSavedScript(context);
    draw.SetState(context);
    draw.SetDisplayState(context);
    // The seek reads in the saved interface's text size and colour, which a
    // "<FONT ...>" on the way keeps for its "</FONT>": a span still open at
    // the saved page opened in that page's interface, whatever the part's
    // first page (which the opening laid out) had.
    if (smart_ptr<CTextDrawBase> text = draw.GetTextDraw()) text->SeekReadOffset(s.line);
    const bool trialKept = draw.SetTrialConditions(context);
    draw.ShowPageAtReadPosition();
    draw.SetTrialMarks(context);

    CSaveData* save = GetOutClass()->GetSaveData();
    if (!save) return;
    // Each object as it was saved: shown, or hidden where the page's
    // commands showed it (the quest menu that a choice had put away, say).
    // Hidden before a frame has moved it, it never comes into sight.
    const auto showAsSaved = [](auto* object, unsigned char shown) {
        if (!object) return;
        if (shown)
            object->Show();
        else if (object->IsShown())
            object->Hide();
    };
    showAsSaved(Find<ICourtRecord>(courtRecordObj), save->courtRecordShown);
    showAsSaved(Find<IShake>(shakeObj), save->shakeShown);
    showAsSaved(Find<IThrust>(thrustObj), save->thrustShown);
    showAsSaved(Find<ISentiment>(sentimentObj), save->sentimentShown);
    showAsSaved(Find<ISelect>(selectObj), save->selectShown);
    showAsSaved(Find<IQuest>(questObj), save->questShown);

    draw.SetSceneName(save->sceneName);
    draw.SetMaskNo(save->maskNo);
    if (CMyScenarioIfListener* listener = Conditions()) {
        listener->thrustExpected = save->thrustItem;
        // A save that kept the conditions gave them back already.
        if (!trialKept) listener->thrustDone = false;
        const int kurae =
            Capped(save->kuraeItems.size(), CMyScenarioIfListener::kKuraeCapacity, "くらえの証拠");
        // The list as it was saved, not after what the page's commands added.
        if (trialKept) listener->kuraeCount = 0;
        for (int i = 0; i < kurae; ++i)
            listener->AddKuraeItem(save->kuraeItems[static_cast<std::size_t>(i)]);
        if (!trialKept) listener->kuraeDone = false;
    }
    if (auto* gauge = Find<ISentiment>(sentimentObj)) gauge->Set(save->sentimentGauge);
    draw.SetStandCharaHidden(save->standCharaHidden != 0);
    if (auto* select = Find<ISelect>(selectObj)) {
        const int n = Capped(save->selectItems.size(), CSaveData::kMaxSelectItems, "選択肢");
        for (int i = 0; i < n; ++i)
            select->SetItem(i, save->selectItems[static_cast<std::size_t>(i)]);
    }
    const int destinations = Capped(save->destination.size(), CMyScenarioDraw::kListCapacity, "移動先");
    for (int i = 0; i < destinations; ++i)
        draw.SetDestination(i, save->destination[static_cast<std::size_t>(i)]);
    const int topics = Capped(save->speaking.size(), CMyScenarioDraw::kListCapacity, "話題");
    for (int i = 0; i < topics; ++i)
        draw.SetSpeaking(i, save->speaking[static_cast<std::size_t>(i)]);
    const int shows = Capped(std::min(save->showNo.size(), save->showLabel.size()),
                             CMyScenarioDraw::kShowCapacity, "つきつける証拠");
    for (int i = 0; i < shows; ++i)
        draw.SetShow(i, save->showNo[static_cast<std::size_t>(i)],
                     save->showLabel[static_cast<std::size_t>(i)]);
    if (save->inspectArmed != 0)
        draw.ArmInspection();
    else
        draw.SetInspectArmed(false);
    draw.SetSelectMode(save->selectMode);
    if (auto* record = Find<ICourtRecord>(courtRecordObj)) {
        record->SetRecordState(save->recordState);
        record->RequestWindowShow(save->recordWindowVisible != 0);
        record->RequestWindowCursorMode(save->recordWindowCursorMode);
    }
}

int CSceneAdventure::OnDraw(CPlaneBase* plane)
{
    if (!plane || !Owner()) return 0;
    if (!m_bFillSet) {
        // The fill colour of the back plane: black.
        if (auto* fast = dynamic_cast<CFastPlane*>(plane)) fast->SetFillColor(0);
        m_bFillSet = true;
    }
    g_screenPlane = dynamic_cast<CFastPlane*>(plane);
    draw.OnDraw(plane);
    GameObjectDrawLayer(3);
    GameObjectDrawLayer(4);
    return 0;
}

bool CSceneAdventure::IsOver(int id, int x, int y)
{
    CGameObject* object = id ? GameObjectFindLive(id) : nullptr;
    if (!object) return false;
    const RECT* r = object->GetRect(0);
    return r && x >= r->left && x <= r->right && y >= r->top && y <= r->bottom;
}

int CSceneAdventure::OnMove(CPlaneBase* plane)
{
    ISceneOwner* scenes = GetOutClass();
    IAdventureOwner* owner = Owner();
    if (!scenes || !owner || !plane) return 0;
    int x = 0, y = 0;
    CMyMouse* mouse = scenes->GetMouse();
    if (mouse) {
        mouse->GetXY(x, y);
        bool left = false, right = false;
        mouse->GetPushedButtons(left, right);
    }
    KeepShownPage();
    GameObjectStepStates();
    draw.OnMove(plane);
    GameObjectStepStates();
    GameObjectMoveAll();
    GameObjectsSweep();

    if (mouse && mouse->IsGuardTime()) return 0;

    if (!IsOver(courtRecordObj, x, y) && !IsOver(thrustObj, x, y) && draw.OnInput() != 0) {
        EndPart(plane);
        return 0;
    }
    SAdventureState s = owner->GetAdventureState();
    if (s.titleRequest) {
        BackToTitle(plane);
    } else if (s.saveRequest) {
        SaveState();
    } else if (s.loadRequest) {
        ReloadGame(plane);
    } else {
        SyncFlagVariables(s);
        if (smart_ptr<CSELoader> se = draw.GetSELoader()) se->Step();
    }
    return 0;
}

void CSceneAdventure::MarkPicturesSeen(const SAdventureState& s)
{
    int options[CScenarioDraw::kGameOptionCount];
    for (int k = 0; k < CScenarioDraw::kGameOptionCount; ++k)
        options[k] = draw.GetGameOption(k);
    adventure::MarkPicturesSeen(options, CScenarioDraw::kGameOptionCount, s.cg, SAdventureState::kCGCount);
}

void CSceneAdventure::KeepShownPage()
{
    IAdventureOwner* owner = Owner();
    CSaveData* save = GetOutClass() ? GetOutClass()->GetSaveData() : nullptr;
    if (!owner || !save) return;
    const SAdventureState s = owner->GetAdventureState();
    if (s.saveRequest || s.titleRequest || s.loadRequest) return;
    if (!draw.IsSkipMode()) {
        m_shownPage.reset();
        m_shownPageLeftOut.clear();
        return;
    }
    if (!m_shownPage) m_shownPage = std::make_unique<CSaveData>();
    *m_shownPage = *save;
    m_shownPageLeftOut = FillSaveData(*m_shownPage);
}

std::vector<std::string> CSceneAdventure::FillSaveData(CSaveData& save)
{
    IAdventureOwner* owner = Owner();
    if (!owner) return {};
    const SAdventureState s = owner->GetAdventureState();
    save.highestStory = std::max(save.highestStory, s.storyNo);
    save.Story = s.chapter;
    save.Scenario = s.part;
    if (smart_ptr<CTextDrawBase> text = draw.GetTextDraw())
        save.Line = text->GetPageContext().GetReadOffset();
    int context[SScenarioDrawState::kContextWords] = {};
    draw.GetState(context);
    draw.GetDisplayState(context);
    std::vector<std::string> leftOut = draw.GetTrialState(context);
    save.CONTEXT.assign(context, context + SAdventureState::kContextCount);
    save.FLAG = s.flag;
    save.DATA = s.data;
    adventure::HeldFlagsToData(draw.GetCourtRecordTable(), save.DATA);
    save.heardTopics = draw.GetHeardTopics();

    if (auto* o = Find<ICourtRecord>(courtRecordObj)) save.courtRecordShown = o->IsShown();
    if (auto* o = Find<IShake>(shakeObj)) save.shakeShown = o->IsShown();
    if (auto* o = Find<IThrust>(thrustObj)) save.thrustShown = o->IsShown();
    if (auto* o = Find<ISentiment>(sentimentObj)) save.sentimentShown = o->IsShown();
    if (auto* o = Find<ISelect>(selectObj)) save.selectShown = o->IsShown();
    if (auto* o = Find<IQuest>(questObj)) save.questShown = o->IsShown();

    save.sceneName = draw.GetSceneName();
    save.maskNo = draw.GetMaskNo();
    if (CMyScenarioIfListener* listener = Conditions()) {
        save.thrustItem = listener->thrustExpected;
        const int n = std::clamp(listener->kuraeCount, 0, CMyScenarioIfListener::kKuraeCapacity);
        save.kuraeItems.assign(listener->kuraeList, listener->kuraeList + n);
    }
    if (auto* gauge = Find<ISentiment>(sentimentObj)) save.sentimentGauge = gauge->Get();
    save.standCharaHidden = draw.IsStandCharaHidden();
    save.selectItems.clear();
    if (auto* select = Find<ISelect>(selectObj))
        for (int i = 0; i < select->GetCount(); ++i)
            save.selectItems.push_back(select->GetItemText(i));
    save.destination.clear();
    for (int i = 0; i < draw.GetDestinationCount(); ++i)
        save.destination.push_back(draw.GetDestination(i));
    save.speaking.clear();
    for (int i = 0; i < draw.GetSpeakingCount(); ++i)
        save.speaking.push_back(draw.GetSpeaking(i));
    save.showNo.clear();
    save.showLabel.clear();
    for (int i = 0; i < draw.GetShowCount(); ++i) {
        save.showNo.push_back(draw.GetShowNo(i));
        save.showLabel.push_back(draw.GetShowLabel(i));
    }
    save.inspectArmed = draw.IsInspectArmed();
    save.selectMode = draw.GetSelectMode();
    auto* record = Find<ICourtRecord>(courtRecordObj);
    save.recordState = record ? record->GetRecordState() : 0;
    save.recordWindowVisible = record ? record->IsWindowVisible() : 0;
    save.recordWindowCursorMode = record ? record->GetWindowCursorMode() : 0;
    return leftOut;
}

void CSceneAdventure::SaveState()
{
    IAdventureOwner* owner = Owner();
    CSaveData* save = GetOutClass() ? GetOutClass()->GetSaveData() : nullptr;
    if (!owner || !save) return;
    SAdventureState s = owner->GetAdventureState();
    s.saveRequest = 0;
    MarkPicturesSeen(s);
    std::vector<std::string> leftOut;
    if (m_shownPage) {
        save->SetSnapshot(*m_shownPage);
        leftOut = std::move(m_shownPageLeftOut);
    } else {
        leftOut = FillSaveData(*save);
    }
    m_shownPage.reset();
    m_shownPageLeftOut.clear();
    for (const std::string& line : leftOut)
        Err.Out("%s", line.c_str());
    // The game's state follows what was saved.
    s.line = save->Line;
    s.data = save->DATA;
    s.heardTopics = save->heardTopics;

    // The save sound says the game was saved: it plays only when the file was written.
    if (owner->WriteSaveFile() != 0) {
        Err.Out("CSceneAdventure::SaveState セーブファイルに書き込めませんでした");
        return;
    }
    if (CAudioManager* audio = GetOutClass()->GetAudioManager()) audio->PlaySE(kSaveLoadSE);
}

void CSceneAdventure::ReloadGame(CPlaneBase* plane)
{
    IAdventureOwner* owner = Owner();
    if (!owner) return;
    owner->GetAdventureState().loadRequest = 0;
    owner->RestoreGameState();
    if (CAudioManager* audio = GetOutClass()->GetAudioManager()) {
        if (smart_ptr<CBGMLoader> bgm = audio->GetBGMLoader()) bgm->Stop();
        audio->PlaySE(kSaveLoadSE);
    }
    KillObjects();
    LeaveWithTransition(plane, adventure::kReloadTransition, Leave::Jump, adventure::kSceneAdventure);
}

void CSceneAdventure::BackToTitle(CPlaneBase* plane)
{
    IAdventureOwner* owner = Owner();
    if (!owner) return;
    SAdventureState s = owner->GetAdventureState();
    MarkPicturesSeen(s);
    if (CAudioManager* audio = GetOutClass()->GetAudioManager())
        if (smart_ptr<CBGMLoader> bgm = audio->GetBGMLoader()) bgm->Stop();
    KillObjects();
    s.titleRequest = 0;
    LeaveWithTransition(plane, adventure::kLeaveTransition, Leave::Jump, adventure::kSceneTitle);
}

void CSceneAdventure::EndPart(CPlaneBase* plane)
{
    IAdventureOwner* owner = Owner();
    if (!owner) return;
    SAdventureState s = owner->GetAdventureState();
    MarkPicturesSeen(s);
    CAudioManager* audio = GetOutClass()->GetAudioManager();
    if (audio)
        if (smart_ptr<CBGMLoader> bgm = audio->GetBGMLoader()) bgm->Stop();
    adventure::HeldFlagsToData(draw.GetCourtRecordTable(), s.data);
    std::fill(s.flag.begin(), s.flag.end(), 0);
    AddFlagVariables();

    // An empty gauge at the end of the text leads to the title, whatever
    // the chapter and the scenario table.
    auto* gauge = Find<ISentiment>(sentimentObj);
    const bool gameOver = gauge && gauge->Get() == 0;
    s.line = 0;
    const adventure::SPartEnd next =
        adventure::NextAfterPart(m_table, s.chapter, s.part, s.storyNo, gameOver);
    s.chapter = next.chapter;
    s.part = next.part;
    s.storyNo = next.storyNo;
    if (next.stopBGM && audio) audio->StopBGM();

    KillObjects();
    s.titleRequest = 0;
    if (next.transition) {
        LeaveWithTransition(plane, adventure::kLeaveTransition, Leave::Jump, next.scene);
        return;
    }
    if (CMyMouse* mouse = GetOutClass()->GetMouse()) mouse->SetGuardTime(kSceneChangeGuard);
    LeaveWithoutTransition(Leave::Jump, next.scene);
}
