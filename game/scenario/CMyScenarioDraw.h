#pragma once

#include "app/CWinHook.h"
#include "game/audio/CAudioManager.h"
#include "game/trial/CCourtRecordTable.h"
#include "game/trial/ITrialHost.h"
#include "scenario/CScenarioDraw.h"
#include "util/CRootCounter.h"
#include "util/smart_ptr.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CMyScenarioIfListener;
class CSprite;
class ICourtRecord;
class IMesWindow;
class INamePlate;
class IQuest;
class ISelect;
class ISentiment;
class IShake;
class IThrust;

// The game's scenario player: the kit's engine plus what a court trial needs.
//
// - After the engine has opened a file or turned a page, the game's own page
//   commands run over the page's command lines (RunGameCommands).
// - The trial objects on the screen (message windows, name plates, court
//   record, shake and thrust panels, sentiment gauge, select panel, quest
//   menu) are held as object ids and looked up in the game-object registry
//   each time they are used; an id without a live object of the wanted
//   interface makes that call do nothing.
// - A 60-frame lock holds the page while an animation plays (NextPage does
//   nothing meanwhile; the page turns by itself when it runs out), and the
//   trial-input flag stops the engine's input step; it comes back by itself
//   a number of frames after an inspection or after the court record closes.
// - Inspection of the picture by the colour of a mask picture under the
//   click, the game-over rule, and the jump to a named label.
// - The objects report back through the trial host interface.
// - Sound goes through the game's audio manager; the mouse wheel turns pages
//   and scrolls the back log.
//
// Main thread only. The adventure scene builds it, registers the objects'
// ids, gives it the condition listener (SetIfListener, after SetTextDraw),
// the audio manager and the page-end mark, and runs it once per frame.
class CMyScenarioDraw : public CScenarioDraw, public CWinHook, public ITrialHost
{
  public:
    static constexpr int kWindowCount = 3;
    static constexpr int kListCapacity = 5; // destinations and talk topics
    static constexpr int kShowCapacity = 10;
    static constexpr int kLockFrames = 60;
    static constexpr int kInputResumeFrames = 10;
    static constexpr int kCondTimerCount = 4;
    // The longest countdown the trial's events start: a presentation's
    // answer list of at most 3 items, and one.
    static constexpr int kMaxCondTimer = 4;
    // The colour that stands for "no inspection colour matched".
    static constexpr COLORREF kNoInspectColour = 0xFF00FF;

    // The court-record table from the game's two files of the current
    // directory.
    CMyScenarioDraw();
    // The court-record table from these files.
    CMyScenarioDraw(const std::string& defineFile, const std::string& detailFile);
    ~CMyScenarioDraw() override;

    // ---- wiring by the adventure scene
    // Window index 0..2 (other indexes: nothing); gives the window the
    // engine's text object.
    void SetMesWindowId(int index, int id);
    // Gives the name plate a text context and a text renderer of its own.
    void AddNamePlateId(int id);
    void SetCourtRecordId(int id) { courtRecordId = id; }
    void SetShakeId(int id) { shakeId = id; }
    void SetThrustId(int id) { thrustId = id; }
    void SetSentimentId(int id) { sentimentId = id; }
    void SetSelectId(int id) { selectId = id; }
    void SetQuestId(int id) { questId = id; }
    void SetAudioManager(smart_ptr<CAudioManager> manager) { audio = manager; }
    // The page-end mark, owned by the caller; null draws none.
    void SetNextMarkSprite(CSprite* sprite) { nextMarkSprite = sprite; }
    // The scenario being played: picks the game-over script and is part of
    // the talk-topic checksums.
    void SetChapter(int n) { chapter = n; }
    void SetPart(int n) { part = n; }
    int GetChapter() const { return chapter; }
    int GetPart() const { return part; }
    // 0 full screen, 1 the window, 2 speech bubbles ("ChangeInterface").
    int GetInterfaceNo() const { return interfaceNo; }
    // The engine's face mark i (0..2; -1 none, and for other indexes).
    int GetFaceMark(int i) const { return i >= 0 && i < kFaceMarkCount ? m_anFaceMark[i] : -1; }

    // ---- what the adventure scene saves and restores
    void SetSceneName(const std::string& name) { sceneName = name; }
    const std::string& GetSceneName() const { return sceneName; }
    // Index 0..4 (other indexes: nothing); the count becomes index + 1.
    void SetDestination(int i, const std::string& text);
    void SetSpeaking(int i, const std::string& text);
    // Index 0..9 (other indexes: nothing).
    void SetShowLabel(int i, const std::string& text);
    // Empty outside the list.
    std::string GetDestination(int i) const;
    std::string GetSpeaking(int i) const;
    std::string GetShowLabel(int i) const;
    int GetDestinationCount() const { return destinationCount; }
    int GetSpeakingCount() const { return speakingCount; }
    int GetShowCount() const { return showCount; }
    // The checksums of the talk topics already chosen.
    std::vector<int>& GetHeardTopics() { return heardTopics; }
    // Set once game over has opened its script; stays set.
    bool IsGameOverPending() const { return gameOverPending; }
    int GetMaskNo() const { return maskNo; }
    void SetMaskNo(int n) { maskNo = n; }
    bool IsStandCharaHidden() const { return standCharaHidden; }
    void SetStandCharaHidden(bool hidden) { standCharaHidden = hidden; }
    bool IsInspectArmed() const { return inspectArmed; }
    void SetInspectArmed(bool armed) { inspectArmed = armed; }
    int GetSelectMode() const { return selectMode; }
    void SetSelectMode(int mode) { selectMode = mode; }
    // Entry i (0..9) of the items for presenting; -1 outside the list.
    int GetShowNo(int i) const { return i >= 0 && i < showCount ? showNo[i] : -1; }
    // Index 0..9 (other indexes: nothing); the count becomes index + 1.
    void SetShow(int i, int no, const std::string& label)
    {
        if (i < 0 || i >= kShowCapacity) return;
        showNo[i] = no;
        showLabel[i] = label;
        showCount = i + 1;
    }

    // ---- what the engine's saved state words leave out
    // The saved state of a game is the engine's words (SScenarioDrawState,
    // the first of the context words) and the save data's fields. Neither
    // holds the display the game adds: the interface and with it the layout,
    // the speaker window, each message window's visibility, style, lock and
    // auto-close, nor the engine's foreground and face marks 1 and 2.
    // GetDisplayState writes them into context words the engine leaves 0,
    // behind a mark; SetDisplayState gives them back (the interface's layout
    // is read again, the windows are set as they were) and is false, with
    // nothing changed, for words without the mark (a context saved before
    // they were kept) or with an interface number outside 0..2. Numbers read
    // back are checked: a style, window or picture number out of range is
    // taken as none (-1) and logged.
    static constexpr int kDisplayWordsAt = SScenarioDrawState::kWords;
    static constexpr int kDisplayMark = 0x4B4E5644;
    void GetDisplayState(int (&context)[SScenarioDrawState::kContextWords]);
    bool SetDisplayState(const int (&context)[SScenarioDrawState::kContextWords]);
    // ---- what else a saved game keeps of the trial
    // Neither the engine's words nor the save data's fields hold the state a
    // push of the player leaves for the next pages: the conditions of the
    // "<if>" branches (pressed, presented, answered, with their results and
    // the countdowns that clear them), the panels that come back when the
    // court record closes, the record's statement cursors with the label they
    // go back to, and the testimony's caption; nor the font sizes (the base
    // size, the current size and the line height, which differ inside a
    // "<FONT size=...>" span) and colour the page was laid out in (an
    // interface change takes effect from the page after the one that makes
    // it); nor the sound effects that loop (a place's sound goes on over
    // pages that do not start it). GetTrialState writes them into context
    // words behind the display words, behind a mark of their own; they also
    // tell a game saved in the game-over script. SetTrialConditions gives
    // back the conditions, the countdowns and the page's font, before the
    // saved page is read again (its branches follow the conditions);
    // SetTrialMarks gives back the rest, after the page's commands ran.
    // Numbers read back are checked: a font size outside 1..200 is not taken;
    // with a base size outside 1..200 or a line height outside 1..400 neither
    // is taken, and both follow the font size as in a game saved before they
    // were kept (both words 0); a countdown or the frames until page input
    // comes back are brought into their range, a cursor mode outside 0..3 is
    // taken as 0, a record window's kind outside 0..1 is not taken and an
    // entry the record table does not hold is left out, a looping effect
    // outside the list is not started, each logged. Both are false, with
    // nothing changed, for words without the mark (a context saved before
    // they were kept). What GetTrialState cannot keep (a back label longer
    // than the words hold, looping effects beyond the fourth) it leaves out
    // and returns as error-log lines, for the caller to write when a save is
    // really made: while skip turns the pages the scene takes these words
    // every frame without saving.
    static constexpr int kTrialMark = 0x4C525454;
    static constexpr int kBackLabelBytes = 96;
    // The looping sound effects kept, at most (more are logged and dropped).
    static constexpr int kLoopSECount = 4;
    static constexpr int kMinTextSize = 1, kMaxTextSize = 200;
    static constexpr int kMinLineHeight = 1, kMaxLineHeight = 2 * kMaxTextSize;
    std::vector<std::string> GetTrialState(int (&context)[SScenarioDrawState::kContextWords]);
    bool SetTrialConditions(const int (&context)[SScenarioDrawState::kContextWords]);
    // A game saved while the game-over script ran: that script opened in
    // place of the part's, as the empty gauge opened it (its first page's
    // commands run, the game over under way), so that the seek finds the
    // saved page in it. False, with nothing done, for any other save.
    bool OpenSavedScript(const int (&context)[SScenarioDrawState::kContextWords]);
    // Checks the trial words' flags of a loaded game's context words
    // (kContextWords of them) before anything reads them: a flags word with a
    // bit that means nothing is spoiled and taken as 0; a game-over mark in a
    // save whose gauge (the save data's) is not empty is spoiled too, since
    // the game-over script opens when the gauge runs empty and nothing fills
    // it again: the mark alone is taken away, and the save loads as the page
    // of its part. Each is logged. Words without the trial mark are left.
    static void CheckSavedFlags(int* context, int gauge);
    // Whether the context words (kContextWords of them) are those of a game
    // saved in the game-over script.
    static bool IsSavedInGameOverScript(const int* context);
    bool SetTrialMarks(const int (&context)[SScenarioDrawState::kContextWords]);
    // Shows the page the text stands at after a seek (the saved page of a
    // loaded game): laid out afresh and its commands run, as when a page
    // turn brings it, but the countdowns of the conditions stand as they
    // were (showing the saved page again is no turn of it). Returns what
    // NextPage returns.
    int ShowPageAtReadPosition();
    // The inspection awaits a click: the picture is shown alone, with no
    // page input (the quest menu's inspection and "ClickImage").
    void ArmInspection();

    // ---- the game's page commands and labels
    // Runs the game's commands of the current page's command lines. 0.
    int RunGameCommands();
    // Told of every command line the walk reaches and of the keyword of each
    // game command it runs (nullptr for a line that is none); lets a test see
    // which commands a play ran. The game installs none.
    // The effect factory the engine makes its scenario effects with.
    CScenarioEffectFactory* GetEffectFactory() const { return m_lpEffectFactory.get(); }
    using CommandObserver = std::function<void(const std::string& line, const char* gameCommand)>;
    void SetCommandObserver(CommandObserver observer) { m_commandObserver = std::move(observer); }
    // Rewinds without replaying pictures or music, skips to the page holding
    // "JUMPLABEL" with this label and shows the page after it; a label the
    // text does not hold runs to the end of the text. The frame's push is
    // taken: the page the jump shows is not turned by the push that made it.
    void JumpLabel(const std::string& label) override;
    // The checksum of a talk topic: the sum of the bytes (each signed) of
    // "SPEAKING_<chapter 2 digits>_<part 2 digits>_<scene>_<topic>".
    static int TopicChecksum(int chapter, int part, const std::string& scene, const std::string& topic);
    // A colour reduced to what a plane of that surface type holds, as a
    // COLORREF; -1 for a type without a known layout.
    static COLORREF ToPlaneColor(int surfaceType, COLORREF colour);
    // The inspection label of the mask colour read under the click on a
    // screen of that surface type: "INSPECT_<scene>_<six hex digits>".
    static std::string InspectLabel(const std::string& scene, int surfaceType, COLORREF maskPixel);
    // The game-over script of a chapter and part; empty for a chapter
    // without one.
    static std::string GameOverScript(int chapter, int part);

    // ---- overrides of the engine
    int Open(std::string name) override;
    int OnMove(CPlaneBase* plane) override;
    int OnDraw(CPlaneBase* plane) override;
    int DrawMessage(CPlaneBase* plane) override;
    int NextPage() override;
    int OnInput() override;
    void DrawStandChara(CPlaneBase* plane) override;
    void DrawNamePlate(CPlaneBase* plane) override;
    void MoveNextMark(CPlaneBase* plane) override;
    void DrawNextMark(CPlaneBase* plane) override;
    int DrawMessageParts(CPlaneBase* plane) override;
    void Reset() override;
    void PlayBGM(int n, bool loop) override;
    void StopBGM() override;
    void PlayVoice(int n) override;
    void StopVoice() override;
    bool IsVoicePlaying(int n) override;
    void PlaySE(int n, int mode, int interval) override;
    void StopSE(int n) override;
    void OnSelect(CPlaneBase* plane) override;

    // ---- the standing characters entering and leaving (from the listener)
    void OnStandCharaIn(int no, int slot);
    void OnStandCharaOut(int no, int slot);

    // ---- the mouse wheel
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // ---- the trial host
    int GetCurrentWindow() override { return currentWindow; }
    bool IsShowFlag() override { return m_bShow; }
    int GetMessageCount() override { return CScenarioDraw::GetMessageCount(); }
    int GetAutoPlay() override { return CScenarioDraw::GetAutoPlay(); }
    bool IsSkipMode() override { return CScenarioDraw::IsSkipMode(); }
    bool IsPageInputOn() override { return pageInputOn; }
    void SetPageInputOn(bool on) override { pageInputOn = on; }
    void SetInputResumeFrames(int frames) override { inputResumeFrames = frames; }
    void OnTrialEvent(int code, int value) override;
    void OnPress(int a, int b) override;
    void CourtRecordCommand(int op, int arg) override;
    void JumpSpeaking(int n, int ignored) override;
    void JumpSpeakingOther(int command, int choice) override;
    CCourtRecordTable& GetCourtRecordTable() override { return courtRecordTable; }

  protected:
    // The registered objects by their interfaces; null when absent.
    IMesWindow* MesWindow(int index);
    INamePlate* NamePlate(int index);
    ICourtRecord* CourtRecord();
    IShake* Shake();
    IThrust* Thrust();
    ISentiment* Sentiment();
    ISelect* Select();
    IQuest* Quest();
    // The condition listener the engine's text object holds; null when it is
    // not the game's.
    CMyScenarioIfListener* Conditions();
    // Whether some message window is visible.
    bool AnyWindowVisible();
    // Whether the page's text has a place on the screen: the full-screen
    // interface shows it over the whole picture, the window and bubble
    // interfaces only in a visible message window. The page-end mark goes
    // with the text.
    bool IsTextPlaced();
    // The bubble interface keeps the engine's window flag clear, so that the
    // engine does not draw the page's text at its message origin: the bubble
    // windows type it out themselves. What the engine's window step draws
    // besides the text (the window parts, the name plate, the face marks and
    // the objects of layers 0 to 2, the bubbles among them, and the page-end
    // mark once the page is shown whole and waits for a click) is drawn here
    // instead, unless a lock hides the window as in every interface.
    void DrawBubbleInterface(CPlaneBase* plane);
    // Shake and thrust panels hidden, the gauge's sub part shown.
    void HidePanels();
    // Whether the page waits for the player's choice through a trial object:
    // the press or present panel of a statement, the lobby's menu or the
    // answer list shown.
    bool IsPlayersTurn();
    // This frame's left push has been acted on: the page input does not see
    // it (CMyMouse::TakePush; another mouse keeps it).
    void TakePush();
    // The lock of an event, a shout or a banner: 60 frames, the message
    // parts hidden.
    void StartEventLock();
    // The message parts come back as the interface has them after a lock or
    // an inspection hid them: the engine's window step in the window and
    // full-screen interfaces; in the bubble interface its flag stays clear,
    // so that the page's text shows only in the bubble (DrawBubbleInterface).
    void RestoreWindowParts();
    // The interface switch of "ChangeInterface" (n 0..2).
    void SwitchInterface(int n);
    // Runs one command line; false when the walk must end there.
    bool RunGameCommand(const std::string& line);
    // The court record's Command, Wait or Objection (after the 60-frame
    // lock) and SetCursorMode; true (the walk goes on).
    bool RecordCommand(int op, int arg);
    bool RecordBubble(bool objection, int who);
    bool RecordCursor(int mode);
    void Inspect(CPlaneBase* plane, int x, int y);
    void GameOver();

    std::vector<int> heardTopics;
    int currentWindow = -1;
    int interfaceNo = 0;
    int lockFrames = 0;
    int condTimer[kCondTimerCount] = {};
    // The font sizes and colour the page shown now was laid out in (before
    // its commands, which may change the interface, ran).
    int pageBaseFontSize = 0;
    int pageFontSize = 0;
    int pageLineHeight = 0;
    int pageColour = 0;
    void KeepPageFont();
    bool pageInputOn = true;
    int inputResumeFrames = 0;
    bool savedShakeShown = false;
    bool savedThrustShown = false;
    std::vector<int> mesWindowIds;
    std::vector<int> namePlateIds;
    int courtRecordId = 0;
    int shakeId = 0;
    int thrustId = 0;
    int sentimentId = 0;
    int selectId = 0;
    int questId = 0;
    smart_ptr<CAudioManager> audio;
    CSprite* nextMarkSprite = nullptr;
    CRootCounter nextMarkCounter;
    bool gameOverPending = false;
    bool inspectArmed = false;
    bool standCharaHidden = false;
    int maskNo = -1;
    // The mask number whose missing picture was logged last (a click on it
    // is logged once, not at every click).
    std::optional<int> loggedMissingMask;
    std::string sceneName;
    int selectMode = 0;
    std::string destination[kListCapacity];
    int destinationCount = 0;
    std::string speaking[kListCapacity];
    int speakingCount = 0;
    int showNo[kShowCapacity] = {};
    std::string showLabel[kShowCapacity];
    int showCount = 0;
    int chapter = 0;
    int part = 0;
    CCourtRecordTable courtRecordTable;

  private:
    // Starts each saved looping effect (kLoopSECount words, number + 1)
    // that is silent.
    void RestartLoopingSEs(const int* numbers);
    void Init();
    // Counts the pages this object has had the engine process: a command
    // walk ends when a command made the engine refill the command list.
    int m_nPageGeneration = 0;
    // Jumps under way, one inside the other (a jump's page jumping again).
    static constexpr int kMaxJumpDepth = 16;
    int m_nJumpDepth = 0;
    CommandObserver m_commandObserver;
};
