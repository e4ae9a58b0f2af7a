#pragma once

#include "game/scenario/CMyScenarioDraw.h"
#include "game/scene/CBaseScene.h"
#include "game/scene/CSpriteEx.h"

#include <memory>
#include <string>
#include <vector>

class CGameObject;
class CMyScenarioIfListener;
class IAdventureOwner;
class ScenarioFileTable;
struct SAdventureState;
class CSaveData;

// Scene 5: the trial and story play. It owns the game's scenario player,
// creates the trial objects, restores a saved game or carries the court
// record over from the previous part, opens the part's scenario file and runs
// the player once per frame. It acts on the menu's title, save and load
// requests, and when the part's text ends it chooses where the game goes next
// (next part, next chapter, ending demo or title).
//
// Its owner must also be an IAdventureOwner (the game state); without one
// (or without a plane to draw on) the scene logs it and does nothing.
class CSceneAdventure : public CBaseScene
{
  public:
    static constexpr const char* kFullLayout = "data/interface/layout/layout_define_full.txt";
    static constexpr int kFrameRate = 30;
    // Sprite set 1 ("SPRITE_FIXWINDOW"), motion 24: the page-end mark.
    static constexpr int kNextMarkSet = 1;
    static constexpr int kNextMarkMotion = 24;
    // Sound effect of a save and a load.
    static constexpr int kSaveLoadSE = 1;
    static constexpr int kFlagCount = 32;

    // With the game's scenario file table.
    CSceneAdventure();
    // With a table of the caller's, which must outlive the scene.
    explicit CSceneAdventure(const ScenarioFileTable& table);
    // Kills and deletes the game objects (they point at the player) before the player goes.
    ~CSceneAdventure() override;

    void OnInit() override;
    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;

    // Opens a part: 0 opened; non-zero when the table has no file for it or
    // the file cannot be opened.
    int StartScenario(int chapter, int part);
    // The save request: the snapshot into the save data, then the save file.
    void SaveState();
    // The load request: the saved game back, then this scene anew.
    void ReloadGame(CPlaneBase* plane);
    // The title request.
    void BackToTitle(CPlaneBase* plane);
    // The text of the part has ended.
    void EndPart(CPlaneBase* plane);

    CMyScenarioDraw& GetDraw() { return draw; }
    // The trial objects' ids (0 for one that was not created).
    int GetCourtRecordObj() const { return courtRecordObj; }
    int GetShakeObj() const { return shakeObj; }
    int GetThrustObj() const { return thrustObj; }
    int GetSentimentObj() const { return sentimentObj; }
    int GetSelectObj() const { return selectObj; }
    int GetQuestObj() const { return questObj; }

  private:
    // The owner's game state; false (and nothing done) without one.
    IAdventureOwner* Owner();
    void WirePlayer();
    void CreateObjects();
    // A new trial object of the type put into its started state; null when none is made.
    CGameObject* Create(int type, int x, int y, bool visible);
    void AddFlagVariables();
    void SyncFlagVariables(const SAdventureState& s);
    void RestoreSaved(const SAdventureState& s);
    void MarkPicturesSeen(const SAdventureState& s);
    CMyScenarioIfListener* Conditions();
    // Whether the point lies on the object's sprite (edges included).
    bool IsOver(int id, int x, int y);
    void KillObjects();
    // The game as a save keeps it: the position, the engine's words and the
    // trial objects and lists, into the save data's snapshot fields. Returns
    // what the trial's words leave out, as error-log lines that a save
    // writes (CMyScenarioDraw::GetTrialState).
    std::vector<std::string> FillSaveData(CSaveData& save);
    // While skip mode turns a page every frame, the page-start context runs
    // one page ahead of the picture (the page input turns the page after
    // the frame drew it), and the menu stops the game on that picture. So
    // at the start of each move the page drawn is kept as a save would keep
    // it; a save asked for then keeps that page. A move without skip mode
    // forgets it; one with a request waiting keeps what it has. What the
    // kept page leaves out is logged only by the save that writes it.
    void KeepShownPage();

    CMyScenarioDraw draw;
    int courtRecordObj = 0;
    int shakeObj = 0;
    int thrustObj = 0;
    int sentimentObj = 0;
    int selectObj = 0;
    int questObj = 0;
    CSpriteEx nextMark;
    const ScenarioFileTable& m_table;
    bool m_bFillSet = false;
    std::unique_ptr<CSaveData> m_shownPage;
    std::vector<std::string> m_shownPageLeftOut;
};
