#include "game/scenario/CMyScenarioDraw.h"

#include "app/AppWindow.h"
#include "draw/CFastPlane.h"
#include "game/audio/CAudioManager.h"
#include "game/input/CMyMouse.h"
#include "game/object/CGameObject.h"
#include "game/object/GameObjects.h"
#include "game/scenario/CMyScenarioDrawTransListener.h"
#include "game/scenario/CMyScenarioIfListener.h"
#include "game/trial/ICourtRecord.h"
#include "game/trial/IMesWindow.h"
#include "log/CErrorLog.h"
#include "game/trial/INamePlate.h"
#include "game/trial/IQuest.h"
#include "game/trial/ISelect.h"
#include "game/trial/ISentiment.h"
#include "game/trial/IShake.h"
#include "game/trial/IThrust.h"
#include "sprite/CSprite.h"
#include "sprite/SpriteDraw.h"
#include "text/CTextDrawFastPlaneA.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// The centres of the three standing-character slots.
constexpr int kStandCharaCentre[3] = {160, 320, 480};

// The game's display words of a saved context, counted from
// CMyScenarioDraw::kDisplayWordsAt; each message window has two, its style
// and its flags.
enum EDisplayWord { eMark, eInterface, eCurrentWindow, eFG, eFaceMark1, eFaceMark2, eWindows };
constexpr int kWindowVisible = 1;
constexpr int kWindowLocked = 2;
constexpr int kWindowAutoClose = 4;
constexpr int kDisplayWordsEnd = eWindows + 2 * CMyScenarioDraw::kWindowCount;
static_assert(CMyScenarioDraw::kDisplayWordsAt + kDisplayWordsEnd <= SScenarioDrawState::kContextWords,
              "the display words fit behind the engine's");

// The trial's words, behind the display words: the mark, flags, the
// listener's results, the countdowns, the record's cursor mode and the
// entry its window shows, the frames until page input comes back, the font
// size and colour the page was laid out in, the record's back label (its
// bytes, 0-terminated, four to a word, lowest first), the base size and
// line height the page was laid out in (0 in a game saved before they were
// kept), and the sound effects that loop (each its number + 1; 0: none).
enum ETrialWord {
    eTrialMark,
    eTrialFlags,
    eThrustResult,
    eKuraeResult,
    eKuraeExpected,
    eFourthValue,
    eFourthExpected,
    eCondTimers,
    eRecordCursor = eCondTimers + CMyScenarioDraw::kCondTimerCount,
    eRecordKind,
    eRecordIndex,
    eInputResume,
    eTextSize,
    eTextColour,
    eBackLabel,
    eTextBaseSize = eBackLabel + CMyScenarioDraw::kBackLabelBytes / 4,
    eTextLineHeight,
    eLoopSEs,
    eTrialWordsEnd = eLoopSEs + CMyScenarioDraw::kLoopSECount
};
constexpr int kTrialWordsAt = CMyScenarioDraw::kDisplayWordsAt + kDisplayWordsEnd;
static_assert(kTrialWordsAt + eTrialWordsEnd <= SScenarioDrawState::kContextWords,
              "the trial's words fit behind the display words");
constexpr int kPressed = 1, kThrustDone = 2, kKuraeDone = 4, kFourthDone = 8, kCaptionShown = 16,
              kShakeKept = 32, kThrustKept = 64, kGameOverScript = 128, kPageInputOff = 256,
              kGaugeAside = 512;
// Every bit the flags word holds.
constexpr int kKnownFlags = kPressed | kThrustDone | kKuraeDone | kFourthDone | kCaptionShown | kShakeKept |
                            kThrustKept | kGameOverScript | kPageInputOff | kGaugeAside;

// A number read back from a saved game: within lo..hi, else -1 (logged).
int SavedNumber(int n, int lo, int hi, const char* what)
{
    if (n >= lo && n <= hi) return n;
    Err.Out("CMyScenarioDraw::SetDisplayState %sの番号%dは使えません", what, n);
    return -1;
}
// A picture number: -1 or any number from 0 (a number the list does not
// hold draws nothing, as on a page).
int SavedPicture(int n, const char* what)
{
    return SavedNumber(n, -1, INT_MAX, what);
}

// Whether a number of the trial's saved words lies in lo..hi; one outside
// is logged (the caller takes its own fallback).
bool InSavedRange(const char* from, int n, int lo, int hi, const char* what)
{
    if (n >= lo && n <= hi) return true;
    Err.Out("CMyScenarioDraw::%s %sの値%dは使えません", from, what, n);
    return false;
}

template <class I> I* FindAs(int id)
{
    return dynamic_cast<I*>(GameObjectFindLive(id));
}

} // namespace

CMyScenarioDraw::CMyScenarioDraw()
{
    Init();
}

CMyScenarioDraw::CMyScenarioDraw(const std::string& defineFile, const std::string& detailFile)
    : courtRecordTable(defineFile, detailFile)
{
    Init();
}

void CMyScenarioDraw::Init()
{
    AddWndProcHook(this);
    auto* listener = new CMyScenarioDrawTransListener;
    listener->SetOwner(smart_ptr<CMyScenarioDraw>(this, false));
    SetTransListener(smart_ptr<CScenarioDrawTransListener>(listener));
    nextMarkCounter.Set(0, 255, 16);
    nextMarkCounter.SetReverse(true);
    nextMarkCounter.Reset();
}

CMyScenarioDraw::~CMyScenarioDraw()
{
    RemoveWndProcHook(this);
}

// ---- wiring

void CMyScenarioDraw::SetMesWindowId(int index, int id)
{
    if (index < 0 || index >= kWindowCount) return;
    if (static_cast<int>(mesWindowIds.size()) < index + 1) mesWindowIds.resize(index + 1, 0);
    mesWindowIds[index] = id;
    if (IMesWindow* window = FindAs<IMesWindow>(id)) window->SetTextDraw(GetTextDraw());
}

void CMyScenarioDraw::AddNamePlateId(int id)
{
    namePlateIds.push_back(id);
    if (INamePlate* plate = FindAs<INamePlate>(id)) {
        plate->SetTextDrawContext(smart_ptr<CTextDrawContext>(new CTextDrawContext));
        plate->SetTextDraw(smart_ptr<CTextDrawBase>(new CTextDrawFastPlaneA));
    }
}

void CMyScenarioDraw::SetDestination(int i, const std::string& text)
{
    if (i < 0 || i >= kListCapacity) return;
    destination[i] = text;
    destinationCount = i + 1;
}

void CMyScenarioDraw::SetSpeaking(int i, const std::string& text)
{
    if (i < 0 || i >= kListCapacity) return;
    speaking[i] = text;
    speakingCount = i + 1;
}

void CMyScenarioDraw::SetShowLabel(int i, const std::string& text)
{
    if (i >= 0 && i < kShowCapacity) showLabel[i] = text;
}

std::string CMyScenarioDraw::GetDestination(int i) const
{
    return i >= 0 && i < kListCapacity ? destination[i] : std::string();
}

std::string CMyScenarioDraw::GetSpeaking(int i) const
{
    return i >= 0 && i < kListCapacity ? speaking[i] : std::string();
}

std::string CMyScenarioDraw::GetShowLabel(int i) const
{
    return i >= 0 && i < kShowCapacity ? showLabel[i] : std::string();
}

// ---- the objects

IMesWindow* CMyScenarioDraw::MesWindow(int index)
{
    if (index < 0 || index >= static_cast<int>(mesWindowIds.size())) return nullptr;
    return FindAs<IMesWindow>(mesWindowIds[index]);
}

INamePlate* CMyScenarioDraw::NamePlate(int index)
{
    if (index < 0 || index >= static_cast<int>(namePlateIds.size())) return nullptr;
    return FindAs<INamePlate>(namePlateIds[index]);
}

ICourtRecord* CMyScenarioDraw::CourtRecord()
{
    return FindAs<ICourtRecord>(courtRecordId);
}
IShake* CMyScenarioDraw::Shake()
{
    return FindAs<IShake>(shakeId);
}
IThrust* CMyScenarioDraw::Thrust()
{
    return FindAs<IThrust>(thrustId);
}
ISentiment* CMyScenarioDraw::Sentiment()
{
    return FindAs<ISentiment>(sentimentId);
}
ISelect* CMyScenarioDraw::Select()
{
    return FindAs<ISelect>(selectId);
}
IQuest* CMyScenarioDraw::Quest()
{
    return FindAs<IQuest>(questId);
}

CMyScenarioIfListener* CMyScenarioDraw::Conditions()
{
    return dynamic_cast<CMyScenarioIfListener*>(GetIfListener().get());
}

bool CMyScenarioDraw::AnyWindowVisible()
{
    for (int i = 0; i < static_cast<int>(mesWindowIds.size()); ++i)
        if (IMesWindow* window = MesWindow(i); window && window->IsVisible()) return true;
    return false;
}

void CMyScenarioDraw::HidePanels()
{
    if (IShake* shake = Shake()) shake->Hide();
    if (IThrust* thrust = Thrust()) thrust->Hide();
    if (ISentiment* gauge = Sentiment()) gauge->ShowSub();
}

bool CMyScenarioDraw::IsPlayersTurn()
{
    const auto shown = [](auto* object) { return object && object->IsShown(); };
    return shown(Shake()) || shown(Thrust()) || shown(Quest()) || shown(Select());
}

void CMyScenarioDraw::TakePush()
{
    if (auto* mouse = dynamic_cast<CMyMouse*>(m_lpMouse.get())) mouse->TakePush();
}

void CMyScenarioDraw::ArmInspection()
{
    pageInputOn = false;
    m_bShow = false;
    m_bShowWindow = false;
    inspectArmed = true;
}

void CMyScenarioDraw::GetDisplayState(int (&context)[SScenarioDrawState::kContextWords])
{
    int* words = context + kDisplayWordsAt;
    words[eMark] = kDisplayMark;
    words[eInterface] = interfaceNo;
    words[eCurrentWindow] = currentWindow;
    words[eFG] = m_nFG;
    words[eFaceMark1] = m_anFaceMark[1];
    words[eFaceMark2] = m_anFaceMark[2];
    for (int i = 0; i < kWindowCount; ++i) {
        IMesWindow* window = MesWindow(i);
        words[eWindows + 2 * i] = window ? window->GetStyle() : -1;
        words[eWindows + 2 * i + 1] = !window ? 0
                                              : (window->IsVisible() ? kWindowVisible : 0) |
                                                    (window->IsLocked() ? kWindowLocked : 0) |
                                                    (window->IsAutoClose() ? kWindowAutoClose : 0);
    }
}

bool CMyScenarioDraw::SetDisplayState(const int (&context)[SScenarioDrawState::kContextWords])
{
    const int* words = context + kDisplayWordsAt;
    if (words[eMark] != kDisplayMark) return false;
    const int n = words[eInterface];
    if (n < 0 || n > 2) {
        Err.Out("CMyScenarioDraw::SetDisplayState インターフェース%dはありません", n);
        return false;
    }
    interfaceNo = n;
    SwitchInterface(n);
    for (int i = 0; i < kWindowCount; ++i) {
        IMesWindow* window = MesWindow(i);
        if (!window) continue;
        const int flags = words[eWindows + 2 * i + 1];
        window->SetStyle(SavedNumber(words[eWindows + 2 * i], -1, 3, "ウィンドウの形"));
        window->SetLock((flags & kWindowLocked) != 0);
        window->SetAutoClose((flags & kWindowAutoClose) != 0);
        window->SetVisible((flags & kWindowVisible) != 0);
    }
    currentWindow = SavedNumber(words[eCurrentWindow], -1, kWindowCount - 1, "ウィンドウ");
    // The foreground stands as it was, its fade at the end.
    m_nFG = SavedPicture(words[eFG], "FGCG");
    m_nPrevFG = -1;
    m_nFGTrans = 0;
    m_FGFade.Set(0, 256, 16);
    m_FGFade.Reset();
    m_FGFade.Set(256);
    m_anFaceMark[1] = SavedPicture(words[eFaceMark1], "FaceMark");
    m_anFaceMark[2] = SavedPicture(words[eFaceMark2], "FaceMark");
    return true;
}

std::vector<std::string> CMyScenarioDraw::GetTrialState(int (&context)[SScenarioDrawState::kContextWords])
{
    std::vector<std::string> leftOut;
    int* words = context + kTrialWordsAt;
    std::fill(words, words + eTrialWordsEnd, 0);
    words[eTrialMark] = kTrialMark;
    int flags = (savedShakeShown ? kShakeKept : 0) | (savedThrustShown ? kThrustKept : 0) |
                (gameOverPending ? kGameOverScript : 0) | (pageInputOn ? 0 : kPageInputOff);
    if (ISentiment* gauge = Sentiment(); gauge && gauge->IsAside()) flags |= kGaugeAside;
    words[eInputResume] = inputResumeFrames;
    if (CMyScenarioIfListener* c = Conditions()) {
        flags |= (c->pressed ? kPressed : 0) | (c->thrustDone ? kThrustDone : 0) |
                 (c->kuraeDone ? kKuraeDone : 0) | (c->fourthDone ? kFourthDone : 0);
        words[eThrustResult] = c->thrustResult;
        words[eKuraeResult] = c->kuraeResult;
        words[eKuraeExpected] = c->kuraeExpected;
        words[eFourthValue] = c->fourthValue;
        words[eFourthExpected] = c->fourthExpected;
    }
    std::copy(condTimer, condTimer + kCondTimerCount, words + eCondTimers);
    words[eTextSize] = pageFontSize;
    words[eTextColour] = pageColour;
    words[eTextBaseSize] = pageBaseFontSize;
    words[eTextLineHeight] = pageLineHeight;
    if (ICourtRecord* record = CourtRecord()) {
        if (record->IsTestimonyCaptionShown()) flags |= kCaptionShown;
        words[eRecordCursor] = record->GetCursorMode();
        record->GetWindowEntry(words[eRecordKind], words[eRecordIndex]);
        const std::string label = record->GetBackLabel();
        if (label.size() < static_cast<std::size_t>(kBackLabelBytes)) {
            for (std::size_t i = 0; i < label.size(); ++i)
                words[eBackLabel + i / 4] |=
                    static_cast<int>(static_cast<unsigned char>(label[i]) << (8 * (i % 4)));
        } else {
            leftOut.push_back("CMyScenarioDraw::GetTrialState 戻り先のラベル\"" + label +
                              "\"は長すぎるので保存しません");
        }
    }
    if (smart_ptr<CSELoader> se = GetSELoader()) {
        int kept = 0;
        for (int n = 0; n < se->GetSize(); ++n) {
            if (!se->IsLooping(n)) continue;
            if (kept == kLoopSECount) {
                leftOut.push_back("CMyScenarioDraw::GetTrialState ループする効果音" + std::to_string(n) +
                                  "は" + std::to_string(kLoopSECount) + "個を超えるので保存しません");
                continue;
            }
            words[eLoopSEs + kept++] = n + 1;
        }
    }
    words[eTrialFlags] = flags;
    return leftOut;
}

void CMyScenarioDraw::CheckSavedFlags(int* context, int gauge)
{
    int* words = context + kTrialWordsAt;
    if (words[eTrialMark] != kTrialMark) return;
    int& flags = words[eTrialFlags];
    if ((flags & ~kKnownFlags) != 0) {
        Err.Out("CMyScenarioDraw::CheckSavedFlags フラグの値%dは使えません", flags);
        flags = 0;
    } else if ((flags & kGameOverScript) != 0 && gauge != 0) {
        Err.Out("CMyScenarioDraw::CheckSavedFlags 心証ゲージが%dの保存にゲームオーバーの印は使えません",
                gauge);
        flags &= ~kGameOverScript;
    }
}

bool CMyScenarioDraw::IsSavedInGameOverScript(const int* context)
{
    const int* words = context + kTrialWordsAt;
    return words[eTrialMark] == kTrialMark && (words[eTrialFlags] & kGameOverScript) != 0;
}

bool CMyScenarioDraw::OpenSavedScript(const int (&context)[SScenarioDrawState::kContextWords])
{
    if (!IsSavedInGameOverScript(context)) return false;
    const std::string script = GameOverScript(chapter, part);
    if (script.empty() || gameOverPending) return false;
    Open(script);
    gameOverPending = true;
    return true;
}

bool CMyScenarioDraw::SetTrialConditions(const int (&context)[SScenarioDrawState::kContextWords])
{
    const int* words = context + kTrialWordsAt;
    if (words[eTrialMark] != kTrialMark) return false;
    const int flags = words[eTrialFlags];
    if (CMyScenarioIfListener* c = Conditions()) {
        c->pressed = (flags & kPressed) != 0;
        c->thrustDone = (flags & kThrustDone) != 0;
        c->kuraeDone = (flags & kKuraeDone) != 0;
        c->fourthDone = (flags & kFourthDone) != 0;
        c->thrustResult = words[eThrustResult];
        c->kuraeResult = words[eKuraeResult];
        c->kuraeExpected = words[eKuraeExpected];
        c->fourthValue = words[eFourthValue];
        c->fourthExpected = words[eFourthExpected];
    }
    // A countdown counts page turns: a saved one is a small number.
    for (int t = 0; t < kCondTimerCount; ++t) {
        const int timer = words[eCondTimers + t];
        InSavedRange("SetTrialConditions", timer, 0, kMaxCondTimer, "条件のカウントダウン");
        condTimer[t] = std::clamp(timer, 0, kMaxCondTimer);
    }
    savedShakeShown = (flags & kShakeKept) != 0;
    savedThrustShown = (flags & kThrustKept) != 0;
    // The page is laid out in the sizes and colour it had: an interface
    // changed by the page's own commands takes effect from the next page.
    // 0: the game kept no page font (it had no text).
    const int size = words[eTextSize];
    const bool sizeKept =
        size != 0 && InSavedRange("SetTrialConditions", size, kMinTextSize, kMaxTextSize, "文字の大きさ");
    // A page inside a "<FONT size=...>" span has a current size other than
    // its base size, which the span's relative sizes scale, and a line
    // height of its own. A game saved before they were kept has 0 in both
    // words: its base size and line height follow the size, as the layout's
    // font size sets them.
    const int base = words[eTextBaseSize];
    const int lineHeight = words[eTextLineHeight];
    const bool spanKept =
        (base != 0 || lineHeight != 0) &&
        InSavedRange("SetTrialConditions", base, kMinTextSize, kMaxTextSize, "基準の文字の大きさ") &&
        InSavedRange("SetTrialConditions", lineHeight, kMinLineHeight, kMaxLineHeight, "行の高さ");
    if (m_lpTextDraw && sizeKept) {
        for (CTextDrawContext* c : {&m_lpTextDraw->GetPageContext(), &m_lpTextDraw->GetContext()}) {
            c->SetFontSize(size);
            if (spanKept) {
                c->m_nBaseFontSize = base;
                c->m_nLineHeight = lineHeight;
            }
            c->m_nColor = words[eTextColour] & 0xFFFFFF;
        }
    }
    return true;
}

bool CMyScenarioDraw::SetTrialMarks(const int (&context)[SScenarioDrawState::kContextWords])
{
    const int* words = context + kTrialWordsAt;
    if (words[eTrialMark] != kTrialMark) return false;
    const int flags = words[eTrialFlags];
    // Page input off while the court record or a list took the push; the
    // frames after which it comes back by itself (a few, as the events
    // start them).
    pageInputOn = (flags & kPageInputOff) == 0;
    const int resume = words[eInputResume];
    InSavedRange("SetTrialMarks", resume, 0, kInputResumeFrames, "入力再開までのフレーム");
    inputResumeFrames = std::clamp(resume, 0, kInputResumeFrames);
    if (ISentiment* gauge = Sentiment()) {
        const bool aside = (flags & kGaugeAside) != 0;
        if (aside != gauge->IsAside()) aside ? gauge->HideSub() : gauge->ShowSub();
    }
    RestartLoopingSEs(words + eLoopSEs);
    ICourtRecord* record = CourtRecord();
    if (!record) return true;
    const int cursor = words[eRecordCursor];
    record->SetCursorMode(InSavedRange("SetTrialMarks", cursor, 0, 3, "カーソルモード") ? cursor : 0);
    std::string label;
    for (int i = 0; i < kBackLabelBytes; ++i) {
        const auto byte =
            static_cast<char>((static_cast<unsigned>(words[eBackLabel + i / 4]) >> (8 * (i % 4))) & 0xFF);
        if (byte == 0) break;
        label += byte;
    }
    record->SetBackLabel(label);
    const bool caption = (flags & kCaptionShown) != 0;
    if (caption != record->IsTestimonyCaptionShown()) record->Command(caption ? 101 : 102, 0);
    // The window's kind (0 items, 1 people) and entry: an index the table
    // does not hold is left out (0, where the window starts, holds none in an
    // empty table).
    const int kind = words[eRecordKind], index = words[eRecordIndex];
    if (index != 0)
        InSavedRange("SetTrialMarks", index, 0, courtRecordTable.GetCount() - 1, "法廷記録の番号");
    if (InSavedRange("SetTrialMarks", kind, 0, 1, "法廷記録の種類")) record->RequestWindowEntry(kind, index);
    return true;
}

void CMyScenarioDraw::RestartLoopingSEs(const int* numbers)
{
    // The page's own commands may have started some already: each starts
    // only when it is silent.
    smart_ptr<CSELoader> se = GetSELoader();
    for (int i = 0; i < kLoopSECount; ++i) {
        const int word = numbers[i];
        if (word == 0) continue;
        if (!se || word < 1 || word > se->GetSize()) {
            Err.Out("CMyScenarioDraw::SetTrialMarks ループする効果音の番号%lldは使えません",
                    static_cast<long long>(word) - 1);
            continue;
        }
        PlaySE(word - 1, 1, 0);
    }
}

int CMyScenarioDraw::ShowPageAtReadPosition()
{
    // NextPage counts every running countdown down and clears a condition
    // whose countdown ends: they stand aside while the page is shown.
    int timers[kCondTimerCount];
    std::copy(condTimer, condTimer + kCondTimerCount, timers);
    std::fill(condTimer, condTimer + kCondTimerCount, 0);
    const int result = NextPage();
    std::copy(timers, timers + kCondTimerCount, condTimer);
    return result;
}

void CMyScenarioDraw::StartEventLock()
{
    lockFrames = kLockFrames;
    m_bShowWindow = false;
}

void CMyScenarioDraw::RestoreWindowParts()
{
    m_bShowWindow = interfaceNo != 2;
}

// ---- pages

int CMyScenarioDraw::Open(std::string name)
{
    if (gameOverPending) return 1;
    ++m_nPageGeneration;
    const int result = CScenarioDraw::Open(name);
    KeepPageFont();
    RunGameCommands();
    if (m_lpTextDraw) m_lpTextDraw->SetBackLogColor(0xC0C0C0);
    return result;
}

int CMyScenarioDraw::NextPage()
{
    if (lockFrames > 0) return 0;
    if (audio) audio->StopVoice();
    nextMarkCounter.Reset();
    for (int t = 0; t < kCondTimerCount; ++t) {
        if (condTimer[t] <= 0 || --condTimer[t] != 0) continue;
        CMyScenarioIfListener* conditions = Conditions();
        if (!conditions) continue;
        switch (t) {
        case 0:
            conditions->ClearPress();
            break;
        case 1:
            conditions->ClearThrust();
            break;
        case 2:
            conditions->ClearKurae();
            break;
        default:
            conditions->ClearFourth();
            break;
        }
    }
    ++m_nPageGeneration;
    const int result = CScenarioDraw::NextPage();
    KeepPageFont();
    RunGameCommands();
    return result;
}

void CMyScenarioDraw::KeepPageFont()
{
    if (!m_lpTextDraw) return;
    const CTextDrawContext& page = m_lpTextDraw->GetPageContext();
    pageBaseFontSize = page.m_nBaseFontSize;
    pageFontSize = page.m_nFontSize;
    pageLineHeight = page.m_nLineHeight;
    pageColour = page.m_nColor;
}

void CMyScenarioDraw::JumpLabel(const std::string& label)
{
    // A page shown by a jump may jump again ("Goto" on the page it lands on);
    // a script whose jumps come round to themselves would do so without end.
    if (m_nJumpDepth >= kMaxJumpDepth) {
        Err.Out("CMyScenarioDraw::JumpLabel ラベル\"%s\"へのジャンプが%d回続いたので止めます", label.c_str(),
                kMaxJumpDepth);
        return;
    }
    ++m_nJumpDepth;
    // The push that led here (a choice, a presentation, a cursor) must not
    // also turn the page the jump shows.
    TakePush();
    m_bPictureGate = false;
    m_bStandCharaGate = false;
    m_bBGMGate = false;
    ++m_nPageGeneration;
    SeekReadPosition(0);
    m_bPictureGate = true;
    m_bStandCharaGate = true;
    m_bBGMGate = true;
    JumpToLabel(label);
    SetAutoPlay(0);
    NextPage();
    if (smart_ptr<CScenarioDrawBackLogManager> log = GetBackLog()) log->Clear();
    --m_nJumpDepth;
}

int CMyScenarioDraw::OnInput()
{
    if (!pageInputOn) return 0;
    return CScenarioDraw::OnInput();
}

void CMyScenarioDraw::Reset()
{
    CScenarioDraw::Reset();
}

void CMyScenarioDraw::OnSelect(CPlaneBase*)
{
    // The game's choices go through the select panel.
}

// ---- the frame

int CMyScenarioDraw::OnMove(CPlaneBase* plane)
{
    int x = 0, y = 0;
    bool left = false, right = false;
    if (m_lpMouse) {
        m_lpMouse->GetXY(x, y);
        m_lpMouse->GetPushedButtons(left, right);
    }
    const int result = CScenarioDraw::OnMove(plane);
    // Skip mode ends on the player's turn, as the engine ends it on a page
    // with selection regions: the game's choices are made through its
    // objects, and skipping would pass them by (a cross-examination's
    // statements, whose last page goes back to the first, round and round a
    // page a frame).
    if (IsSkipMode() && IsPlayersTurn()) SetSkipMode(false);

    if (inspectArmed && (left || (m_lpKey && m_lpKey->IsVKeyPushed(5)))) Inspect(plane, x, y);

    if (lockFrames > 0 && --lockFrames == 0) {
        RestoreWindowParts();
        NextPage();
    }
    if (inputResumeFrames > 0 && --inputResumeFrames == 0) pageInputOn = true;

    ISentiment* gauge = Sentiment();
    if (gauge && gauge->Get() == 0 && !gameOverPending) GameOver();
    return result;
}

COLORREF CMyScenarioDraw::ToPlaneColor(int surfaceType, COLORREF colour)
{
    const COLORREF r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    switch (surfaceType) {
    case 3:
    case 10:
        return (r & 0xF8) | (g & 0xFC) << 8 | (b & 0xF8) << 16;
    case 4:
    case 11:
        return (r & 0xF8) | (g & 0xF8) << 8 | (b & 0xF8) << 16;
    case 5:
    case 6:
    case 7:
    case 8:
    case 12:
    case 13:
        return colour & 0xFFFFFF;
    default:
        return static_cast<COLORREF>(-1);
    }
}

std::string CMyScenarioDraw::InspectLabel(const std::string& scene, int surfaceType, COLORREF maskPixel)
{
    static constexpr COLORREF kColours[12] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF,
                                              0x0088FF, 0x8800FF, 0xFF8800, 0x0080FF, 0xFF8000, 0x8000FF};
    COLORREF found = kNoInspectColour;
    for (COLORREF c : kColours)
        if (ToPlaneColor(surfaceType, c) == maskPixel) found = c;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02X%02X%02X", static_cast<unsigned>(found & 0xFF),
                  static_cast<unsigned>((found >> 8) & 0xFF), static_cast<unsigned>((found >> 16) & 0xFF));
    return "INSPECT_" + scene + "_" + digits;
}

void CMyScenarioDraw::Inspect(CPlaneBase* plane, int x, int y)
{
    inspectArmed = false;
    // The click was the inspection's: no button under it acts on it too.
    TakePush();
    if (maskNo == -1) return;
    // Without its picture the click jumps nowhere (rather than by colours
    // read from some other picture).
    auto* mask = dynamic_cast<CFastPlane*>(GetLoaderPlane(m_lpBGLoader.get(), maskNo));
    int maskWidth = 0, maskHeight = 0;
    if (mask) mask->GetSize(&maskWidth, &maskHeight);
    if (maskWidth <= 0 || maskHeight <= 0) {
        if (loggedMissingMask != maskNo) Err.Out("CMyScenarioDraw::Inspect 調べる画像%dがありません", maskNo);
        loggedMissingMask = maskNo;
        return;
    }
    const COLORREF pixel = mask->GetPixelColor(x, y);
    auto* screen = dynamic_cast<CFastPlane*>(plane);
    const std::string label = InspectLabel(sceneName, screen ? screen->GetSurfaceType() : 0, pixel);
    inputResumeFrames = kInputResumeFrames;
    m_bShow = true;
    RestoreWindowParts();
    JumpLabel(label);
}

std::string CMyScenarioDraw::GameOverScript(int chapter, int part)
{
    switch (chapter) {
    case 0:
        return "data/scenario/gameover1.html";
    case 1:
        return part < 3 ? "data/scenario/gameover2_3.html" : "data/scenario/gameover2_6.html";
    case 2:
        return "data/scenario/gameover3.html";
    case 3:
        return "data/scenario/gameover4.html";
    default:
        return std::string();
    }
}

void CMyScenarioDraw::GameOver()
{
    lockFrames = 0;
    inputResumeFrames = 0;
    pageInputOn = true;
    m_bShowWindow = false;
    if (IShake* shake = Shake()) shake->Hide();
    if (IThrust* thrust = Thrust()) thrust->Hide();
    // The choice list goes with them: the page whose commands have just shown
    // it (a question asked again after the wrong answer that took the last
    // mark) gives way to the verdict, which asks nothing. The scripts have no
    // command that hides it.
    if (ISelect* select = Select()) select->Hide();
    if (ISentiment* gauge = Sentiment()) gauge->ShowSub();
    // A chapter without a game-over script ends the part as a finished text
    // does: nothing is opened.
    const std::string script = GameOverScript(chapter, part);
    if (!script.empty()) Open(script);
    gameOverPending = true;
}

int CMyScenarioDraw::OnDraw(CPlaneBase* plane)
{
    const int result = CScenarioDraw::OnDraw(plane);
    if (!m_bShow) {
        DrawStandChara(plane);
        DrawFG(plane);
    } else if (interfaceNo == 2 && !m_bShowWindow && lockFrames == 0) {
        DrawBubbleInterface(plane);
    }
    return result;
}

void CMyScenarioDraw::DrawBubbleInterface(CPlaneBase* plane)
{
    DrawMessageParts(plane);
    DrawNamePlate(plane);
    DrawFaceMark(plane);
    for (CGUIButton* button : {m_lpButtonX.get(), m_lpButtonBack.get(), m_lpButtonPrev.get()})
        if (button) button->UpdateAndDraw(plane);
    // The engine draws the page-end mark with the page's text, which the
    // bubble types out instead: the mark is drawn here once the whole page
    // is shown and a click is awaited (not while the back log is in view).
    if (m_bNextMark && m_bWaiting && m_bTextRevealed && !m_lpBackLog->IsViewMode()) DrawNextMark(plane);
}

bool CMyScenarioDraw::IsTextPlaced()
{
    return interfaceNo == 0 || AnyWindowVisible();
}

int CMyScenarioDraw::DrawMessage(CPlaneBase* plane)
{
    if (!IsTextPlaced()) return 0;
    return CScenarioDraw::DrawMessage(plane);
}

void CMyScenarioDraw::DrawStandChara(CPlaneBase* plane)
{
    if (standCharaHidden) return;
    for (int s = 0; s < kStandCharaCount; ++s) {
        CPlaneBase* chara = GetPresentPlane(m_lpSCLoader.get(), m_anStandChara[s]);
        if (!chara) continue;
        int w = 0, h = 0;
        chara->GetSize(&w, &h);
        const int y = h < 150 ? (480 - h) / 2 : h < 480 ? 480 - h : 0;
        int x = kStandCharaCentre[s] - w / 2;
        if (GetFG() != -1) {
            if (x > 640 - w) x = 640 - w;
            if (x < 0) x = 0;
        }
        DrawTransition(plane, chara, m_anStandCharaTrans[s], x, y, m_aStandCharaFade[s], 3);
    }
}

void CMyScenarioDraw::DrawNamePlate(CPlaneBase*)
{
    const bool visible = AnyWindowVisible();
    int x = 0, y = 0;
    GetNamePlatePos(&x, &y);
    for (int i = 0; i < static_cast<int>(namePlateIds.size()); ++i) {
        INamePlate* plate = NamePlate(i);
        if (!plate) continue;
        if (visible) {
            plate->SetNameNo(GetNamePlate());
            plate->SetPos(x, y);
        }
        plate->SetVisible(visible);
    }
}

void CMyScenarioDraw::MoveNextMark(CPlaneBase*)
{
    nextMarkCounter.Inc();
}

void CMyScenarioDraw::DrawNextMark(CPlaneBase*)
{
    if (!IsTextPlaced() || !nextMarkSprite) return;
    DrawSpriteKeyBlend(nextMarkSprite, m_nNextMarkX, m_nNextMarkY, nextMarkCounter.Get());
    nextMarkSprite->StepFrame();
}

int CMyScenarioDraw::DrawMessageParts(CPlaneBase* plane)
{
    const int result = CScenarioDraw::DrawMessageParts(plane);
    // The name plates take the page's speaker before they are drawn, so the
    // first frame of a page, and of a window shown again after a shout or a
    // banner, names the speaker whose face it shows. (The plates are set
    // again after the page's parts, as before.)
    DrawNamePlate(plane);
    GameObjectsRunAll();
    for (int key = 0; key <= 2; ++key)
        GameObjectDrawLayer(key);
    return result;
}

// ---- standing characters

void CMyScenarioDraw::OnStandCharaIn(int, int slot)
{
    if (slot < 0 || slot >= kStandCharaCount) return;
    if (interfaceNo == 2) currentWindow = slot;
}

void CMyScenarioDraw::OnStandCharaOut(int, int slot)
{
    if (slot < 0 || slot >= kStandCharaCount) return;
    if (interfaceNo != 2) return;
    if (IMesWindow* window = MesWindow(slot)) window->SetVisible(false);
    currentWindow = -1;
}

// ---- sound

void CMyScenarioDraw::PlayBGM(int n, bool loop)
{
    if (audio) {
        if (n == -1)
            audio->StopBGM();
        else if (n >= 0 && audio->GetBGMLoader() && n < audio->GetBGMLoader()->GetSize())
            loop ? audio->PlayBGM(n) : audio->PlayBGMOnce(n);
    }
    m_nBGM = n;
    m_bBGMLoop = loop;
}

void CMyScenarioDraw::StopBGM()
{
    if (audio) audio->StopBGM();
    m_nBGM = -1;
}

void CMyScenarioDraw::PlayVoice(int n)
{
    if (audio) {
        if (n == -1)
            audio->StopVoice();
        else if (n >= 0 && audio->GetVoiceLoader() && n < audio->GetVoiceLoader()->GetSize())
            audio->PlayVoice(n);
    }
    m_nVoice = n;
}

void CMyScenarioDraw::StopVoice()
{
    if (audio) audio->StopVoice();
    m_nVoice = -1;
}

bool CMyScenarioDraw::IsVoicePlaying(int n)
{
    if (n == -1 || !audio || !audio->GetOptions().bUseVoice) return false;
    return audio->IsVoicePlaying(n);
}

void CMyScenarioDraw::PlaySE(int n, int mode, int interval)
{
    if (!audio || n < 0 || !audio->GetSELoader() || n >= audio->GetSELoader()->GetSize()) return;
    if (mode < 0)
        audio->PlaySERepeat(n, -mode, interval);
    else if (mode > 0)
        audio->PlaySELoopIfStopped(n);
    else
        audio->PlaySEIfStopped(n);
}

void CMyScenarioDraw::StopSE(int n)
{
    if (!audio || !audio->GetSELoader()) return;
    if (n == -1)
        audio->GetSELoader()->ReleaseByLevel(0x7FFFFFFF);
    else if (n >= 0 && n < audio->GetSELoader()->GetSize())
        audio->StopSE(n);
}

// ---- the mouse wheel

LRESULT CMyScenarioDraw::WndProc(HWND, UINT uMsg, WPARAM wParam, LPARAM)
{
    if (uMsg != WM_MOUSEWHEEL) return 0;
    const int delta = static_cast<short>((static_cast<DWORD>(wParam) >> 16) & 0xFFFF);
    if (!pageInputOn || m_bSelect) return 1;
    smart_ptr<CScenarioDrawBackLogManager> log = GetBackLog();
    if (delta < 0) {
        const bool viewing = log && log->IsViewMode();
        if (viewing || (GetAutoPlay() == 0 && GetDemoPlay() == 0)) NextPage();
    } else if (log && log->ScrollBack() == 0) {
        if (smart_ptr<CScenarioDrawBackLogManager::CLog> page = log->GetCurrentLog())
            DrawFromContext(page->GetContext().get());
    }
    return 1;
}
