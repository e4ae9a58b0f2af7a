#pragma once

// The holders the engine hands out may delete their objects: every class
// they hold is complete for the engine's callers.
#include "file/CFile.h"
#include "file/CPlaneLoaderBasePre.h"
#include "input/CMouseEx.h"
#include "input/CVirtualKey.h"
#include "platform/display/DrawContext.h"
#include "scenario/CScenarioDrawBackLogManager.h"
#include "scenario/CScenarioDrawTransListener.h"
#include "scenario/CScenarioEffect.h"
#include "scenario/CScenarioEffectFactory.h"
#include "text/CScenarioIfListener.h"
#include "scenario/SScenarioDrawState.h"
#include "scenario/SScenarioEffectLayer.h"
#include "sound/CBGMLoader.h"
#include "sound/CSELoader.h"
#include "sprite/CGUIButton.h"
#include "text/CTextDrawBase.h"
#include "text/CTextDrawContext.h"
#include "util/CRootCounter.h"
#include "util/smart_ptr.h"

#include <string>
#include <vector>

class CGUINormalButtonListener;
class CPlaneBase;

// The kit's scenario engine. It reads a scenario text written in the tag
// markup, shows it page by page in a message window with a type-writer
// reveal, runs the commands each page carries, keeps and draws the scene's
// pictures (background, foreground, 16 layer CGs, three standing characters,
// a name plate, face marks and 16 effect layers) through screen transitions,
// and plays BGM, sound effects and voices through the sound loaders.
//
// The game derives its engine from this class, gives it its collaborators
// (text object, plane loaders, sound loaders, mouse, keys, effect factory,
// if-listener) and calls OnDraw, OnMove and OnInput once per frame on the
// screen's back plane (640 x 480). Main thread only.
//
// Picture, sound and effect numbers come from scripts and saved games: an
// image number is drawn only when it is not -1, is below its loader's entry
// count and the loader gives a loaded plane; a layer index outside 0-15, a
// game option index outside 0-15 and an image number below -1 make their line
// (or saved value) ignored with a line in the error log.
class CScenarioDraw
{
  public:
    static constexpr int kLayerCount = 16;
    static constexpr int kStandCharaCount = 3;
    static constexpr int kFaceMarkCount = 3;
    static constexpr int kGameOptionCount = 16;

    CScenarioDraw();
    CScenarioDraw(const CScenarioDraw&) = delete;
    CScenarioDraw& operator=(const CScenarioDraw&) = delete;

    // ---- virtual operations, in slot order
    // Reads a message-window configuration file: the text area, the window
    // parts, the positions of the name plate, the face marks, the three
    // window buttons and the next mark, the back-log colour and the
    // definition lists of the eight caches. The window parts, the buttons, the
    // face marks and the next mark start afresh with every call. 0 read; 1 the
    // file cannot be read (nothing changed); 2 a line cannot be read; -1 a
    // number or colour is missing or malformed (2 and -1 keep the lines before
    // and log the file name and line number).
    virtual int SetConfigFile(std::string name);
    // Step of the type-writer: n > 0 reveals n glyphs a frame, n < 0 one glyph
    // every -n frames, 0 none.
    virtual void SetMessageSpeed(int n);
    // Where the page plane is drawn on the target.
    virtual void SetMessagePos(int x, int y);
    virtual void GetMessagePos(int* x, int* y);
    // Resets the pictures, reads the scenario file and shows its first page.
    // 0 done; 1 the file cannot be read; 2 the text has no page.
    virtual int Open(std::string name);
    // OnDraw then OnMove; the results or-ed.
    virtual int OnDrawAndMove(CPlaneBase* plane);
    // The per-frame step: fades, effects, the type-writer. 0.
    virtual int OnMove(CPlaneBase* plane);
    // The per-frame drawing: pictures, then the message window. 0.
    virtual int OnDraw(CPlaneBase* plane);
    // The page text: the glyphs revealed so far, or the whole page plane. 0.
    virtual int DrawMessage(CPlaneBase* plane);
    // Diagnostic texts for pictures whose image is missing. 0.
    virtual int OnDrawDC(HDC hdc);
    // Turns the page. 0 shown (also while a page change is pending); 2 at
    // the end of the text.
    virtual int NextPage();
    // Lays out a logged page from its context in the back-log colour, without
    // running its commands while the log is in view mode; the scenario's
    // reading position stays. ProcessPage's result.
    virtual int DrawFromContext(CTextDrawContext* context);
    // Shows the page n steps back in the back log (0: the newest); 1 when the
    // log holds no such page, else DrawFromContext's result.
    virtual int ShowBackLog(int n);
    // Once per frame after OnDraw and OnMove: the player's clicks and keys.
    // Reveals the page, turns it, hides or shows the window, leaves skip
    // mode, or waits; auto and demo play turn pages by the frame count.
    // Non-zero when the scenario text has ended.
    virtual int OnInput();
    // Skip allowed; disallowing ends skip mode too.
    virtual void SetSkipEnable(bool enable);
    // Enters skip mode (only while allowed) or leaves it; the resulting mode.
    virtual bool SetSkipMode(bool skip);
    virtual bool IsSkipMode();
    // Image number, transition number and current fade of stand-chara slot
    // i (0-2); -1, 0 and 0 for another slot.
    virtual int GetStandChara(int i);
    virtual int GetStandCharaTrans(int i);
    virtual int GetStandCharaFade(int i);
    virtual int GetNamePlate();
    virtual void SetNamePlatePos(int x, int y);
    virtual void GetNamePlatePos(int* x, int* y);
    virtual int GetBG();
    // The BG number as the BG loader's listener maps it; -1 for none.
    virtual int QueryBG();
    virtual int GetFG();
    virtual int GetBGM();
    virtual bool IsBGMLoop();
    // The type-writer's current value (glyphs revealed).
    virtual int GetMessageCount();
    // Turns the page every n frames (0 off).
    virtual void SetAutoPlay(int n);
    virtual int GetAutoPlay();
    // Turns the page every n frames (0 off); with wait, not while the voice
    // last started still plays.
    virtual void SetDemoPlay(int n, bool wait);
    virtual int GetDemoPlay();
    virtual ~CScenarioDraw();
    virtual void MoveBG(CPlaneBase* plane);
    virtual void OnDrawDCBG(HDC hdc);
    virtual void DrawBG(CPlaneBase* plane);
    virtual void MoveFG(CPlaneBase* plane);
    virtual void DrawFG(CPlaneBase* plane);
    virtual void DrawLayerCG(CPlaneBase* plane, int i);
    virtual void MoveStandChara(CPlaneBase* plane);
    virtual void OnDrawDCStandChara(HDC hdc);
    virtual void DrawStandChara(CPlaneBase* plane);
    virtual void DrawNamePlate(CPlaneBase* plane);
    virtual void DrawFaceMark(CPlaneBase* plane);
    // Called each frame the next mark is animated; nothing here.
    virtual void MoveNextMark(CPlaneBase* plane);
    // Draws the next mark from the button loader: with at most 14 images,
    // image 12 while its counter runs forward and 13 while it runs back; with
    // more, images 12 to 15 by the counter's value.
    virtual void DrawNextMark(CPlaneBase* plane);
    // Every window part at its position. 0.
    virtual int DrawMessageParts(CPlaneBase* plane);
    // Clears the pictures and the page state; keeps the collaborators, the
    // window configuration, the type-writer, the effect layers, the game
    // options, the BGM and voice numbers and the back log.
    virtual void Reset();
    // Lays out the next page and runs its commands. 0 done; 2 at the end of
    // the text.
    virtual int ProcessPage();
    // The fades of the BG, the FG and the three stand charas each stand at 0
    // or 256.
    virtual bool IsTransitionDone();
    // n = -1 stops the BGM; a number of the loader starts it (looping with
    // loop). The number and the loop flag are recorded in every case.
    virtual void PlayBGM(int n, bool loop);
    virtual void StopBGM();
    // n = -1 stops the voice; a number of the loader plays it once. The
    // number is recorded in every case.
    virtual void PlayVoice(int n);
    virtual void StopVoice();
    virtual bool IsVoicePlaying(int n);
    // A number of the SE loader: mode < 0 plays it -mode times with interval
    // steps between, mode > 0 loops it, 0 plays it once (each only when it
    // is not playing already).
    virtual void PlaySE(int n, int mode, int interval);
    // n = -1 releases every sound effect; a number of the loader stops it.
    virtual void StopSE(int n);
    // Selection handling of a fully shown page with selection regions: the
    // region under the mouse becomes the hovered one and is shown inverted;
    // a left push on a region chooses it and sets the text object's named
    // integer "result" to its number.
    virtual void OnSelect(CPlaneBase* plane);

    // ---- collaborators
    void SetTextDraw(smart_ptr<CTextDrawBase> text);
    void SetBGMLoader(smart_ptr<CBGMLoader> loader);
    void SetSELoader(smart_ptr<CSELoader> loader);
    void SetVoiceLoader(smart_ptr<CBGMLoader> loader);
    void SetMouse(smart_ptr<CMouseEx> mouse);
    void SetKey(smart_ptr<CVirtualKey> key);
    void SetBGLoader(smart_ptr<CPlaneLoaderBasePre> loader);
    void SetSCLoader(smart_ptr<CPlaneLoaderBasePre> loader);
    void SetFaceLoader(smart_ptr<CPlaneLoaderBasePre> loader);
    void SetNameLoader(smart_ptr<CPlaneLoaderBasePre> loader);
    void SetButtonLoader(smart_ptr<CPlaneLoaderBasePre> loader);
    void SetEffectFactory(smart_ptr<CScenarioEffectFactory> factory);
    // Told of every picture change; the engine owns it.
    void SetTransListener(smart_ptr<CScenarioDrawTransListener> listener);
    smart_ptr<CTextDrawBase> GetTextDraw();
    smart_ptr<CTextDrawContext> GetTextContext();
    smart_ptr<CBGMLoader> GetBGMLoader();
    smart_ptr<CSELoader> GetSELoader();
    smart_ptr<CBGMLoader> GetVoiceLoader();
    smart_ptr<CMouseEx> GetMouse();
    smart_ptr<CVirtualKey> GetVirtualKey();
    smart_ptr<CPlaneLoaderBasePre> GetBGLoader();
    smart_ptr<CPlaneLoaderBasePre> GetStandCharaLoader();
    smart_ptr<CPlaneLoaderBasePre> GetFaceLoader();
    smart_ptr<CPlaneLoaderBasePre> GetNamePlateLoader();
    smart_ptr<CPlaneLoaderBasePre> GetButtonLoader();
    smart_ptr<CFile> GetFile();
    smart_ptr<CScenarioDrawBackLogManager> GetBackLog();
    smart_ptr<CGUIButton> GetButtonX();
    smart_ptr<CGUIButton> GetButtonBack();
    smart_ptr<CGUIButton> GetButtonPrev();
    // The condition listener lives in the text object.
    void SetIfListener(smart_ptr<CScenarioIfListener> listener);
    smart_ptr<CScenarioIfListener> GetIfListener();

    // ---- reading position
    // Searches the pages from the page start for a "JUMPLABEL" command with
    // exactly this label. 0 found (the page start stands at that page); 1 the
    // text ended first.
    int JumpToLabel(std::string label);
    // Moves the page start to a byte offset of the text and processes the
    // page there. The text object's result when it fails, else ProcessPage's.
    int SeekReadPosition(int offset);

    // ---- display state and resources
    void GetState(SScenarioDrawState* out);
    void SetState(const SScenarioDrawState* in);
    // The same state as a game's context of 256 ints (see SScenarioDrawState).
    void GetState(int (&context)[SScenarioDrawState::kContextWords]);
    void SetState(const int (&context)[SScenarioDrawState::kContextWords]);
    // Value k (0-15) of the game options set by "GAMEOPTION"; 0 for another k.
    int GetGameOption(int k) const;
    // Once per OnInput: every eighth call ages one of the eight caches.
    void AgeResources();
    // Releases the loaded resources before a new scenario.
    void ReleaseResources();

    // ---- effect layers
    // Steps and moves the eight layers from `first` on.
    void MoveEffects(CPlaneBase* plane, int first);
    // Draws the layer CGs and the effects of the eight layers from `first` on.
    void DrawEffects(CPlaneBase* plane, int first);
    // Every layer drops its effect and is disabled.
    void ClearEffects();

  protected:
    friend class CButtonEventListenerButtonX;

    // A layer CG: a BG-loader image drawn at (x, y), optionally scrolling.
    struct SLayerCG
    {
        int nNumber = -1;
        int nPrev = -1;
        int nX = 0;
        int nY = 0;
        int nTrans = 0;
        int nScroll = 0;       // 0 none, 1 to the right, 2 to the left
        int nScrollOffset = 0; // moves 64 pixels each drawing
        CRootCounter fade;
    };

    // Runs one command line of a page (the text after the tag's "<").
    void ProcessCommand(const char* line);
    // Handles one line of a configuration file: 0, or -1 when a number or
    // colour it needs is missing or malformed.
    int ProcessConfigLine(char* line);
    // A new window button with a listener of that kind (taking ownership),
    // flags 0 and images from the button loader from image `first` on.
    smart_ptr<CGUIButton> MakeButton(CGUINormalButtonListener* listener, int first);
    // The loader's plane of image n when n is one of its entries, else null.
    static CPlaneBase* GetLoaderPlane(CPlaneLoaderBasePre* loader, int n);
    // The plane of image n when it is present (see the class comment).
    static CPlaneBase* GetPresentPlane(CPlaneLoaderBasePre* loader, int n);
    // Whether n is not -1 and below the loader's entry count.
    static bool IsNumbered(CPlaneLoaderBasePre* loader, int n);
    // Whether the number may name an image (-1 or more); logs one that
    // cannot, naming where it came from.
    static bool CheckImageNumber(int n, const char* where);
    // Whether the index names an effect layer or layer CG; logs one that
    // does not.
    static bool CheckLayerIndex(int i, const char* where);
    // Gives an effect layer's effect its background plane, fetched again so
    // that a plane the loader released in the meantime is never used.
    void RefreshEffectPlane(int j);
    // A drawing position from script, configuration and picture numbers,
    // kept within +-2^24: far off the screen already, and small enough that
    // the blits and transitions can add plane sizes to it.
    static int ClampPosition(long long v);
    // Draws a picture with its transition at its fade.
    static void DrawTransition(CPlaneBase* plane, CPlaneBase* src, int trans, int x, int y,
                               const CRootCounter& fade, int mode);

    // ---- members, in the order of the engine's data model
    smart_ptr<CTextDrawBase> m_lpTextDraw;
    smart_ptr<CTextDrawContext> m_lpTextContext;
    smart_ptr<CBGMLoader> m_lpBGMLoader;
    smart_ptr<CSELoader> m_lpSELoader;
    smart_ptr<CBGMLoader> m_lpVoiceLoader;
    smart_ptr<CMouseEx> m_lpMouse;
    smart_ptr<CVirtualKey> m_lpKey;
    smart_ptr<CPlaneLoaderBasePre> m_lpBGLoader;
    smart_ptr<CPlaneLoaderBasePre> m_lpSCLoader;
    smart_ptr<CPlaneLoaderBasePre> m_lpFaceLoader;
    smart_ptr<CPlaneLoaderBasePre> m_lpNameLoader;
    smart_ptr<CPlaneLoaderBasePre> m_lpButtonLoader;
    smart_ptr<CFile> m_lpFile;
    smart_ptr<CScenarioDrawBackLogManager> m_lpBackLog;
    smart_ptr<CGUIButton> m_lpButtonX;
    smart_ptr<CGUIButton> m_lpButtonBack;
    smart_ptr<CGUIButton> m_lpButtonPrev;
    int m_nBGM = -1;
    bool m_bBGMLoop = true;
    int m_nVoice = -1;
    CRootCounter m_TypeWriter; // glyphs revealed; its step is the message speed
    int m_nMessageX = 0;
    int m_nMessageY = 0;
    std::vector<smart_ptr<CPlaneBase>> m_aMessageParts;
    std::vector<int> m_anMessagePartsX;
    std::vector<int> m_anMessagePartsY;

    // pictures
    int m_nBG = -1;
    int m_nPrevBG = -1;
    int m_nBGTrans = 0;
    bool m_bNoCrossFade = false; // the next BG replaces the old one without a cross-fade
    CRootCounter m_BGFade;
    int m_nFG = -1;
    int m_nPrevFG = -1;
    int m_nFGTrans = 0;
    CRootCounter m_FGFade;
    SLayerCG m_aLayerCG[kLayerCount];
    int m_nNamePlate = -1;
    int m_nNamePlateX = 0;
    int m_nNamePlateY = 0;
    int m_anFaceMark[kFaceMarkCount] = {-1, -1, -1};
    int m_anFaceMarkX[kFaceMarkCount] = {0, 0, 0};
    int m_anFaceMarkY[kFaceMarkCount] = {0, 0, 0};
    bool m_bFaceMark = false; // face marks are drawn
    int m_anStandChara[kStandCharaCount] = {-1, -1, -1};
    int m_anStandCharaTrans[kStandCharaCount] = {0, 0, 0};
    CRootCounter m_aStandCharaFade[kStandCharaCount];

    int m_nAutoPlayReload = 0;
    int m_nAutoPlayCount = 0;
    int m_nDemoPlayReload = 0;
    int m_nDemoPlayCount = 0;
    bool m_bDemoPlayWaitVoice = true;
    bool m_bShow = true;       // false: only the background is drawn
    bool m_bShowWindow = true; // false: the message window is not drawn
    bool m_bSkipEnable = true;
    bool m_bSkip = false;
    bool m_bNextMark = false; // a next mark is defined
    int m_nNextMarkX = 0;
    int m_nNextMarkY = 0;
    CRootCounter m_NextMark;
    bool m_bWaiting = false;           // OnInput handled the frame without turning the page
    bool m_bPageChangePending = false; // the text ended while a transition still ran
    bool m_bTextRevealed = false;      // every glyph of the page is shown
    int m_nAgeCount = 0;               // OnInput calls, for the resource ageing
    std::vector<smart_ptr<CScenarioEffect>> m_aEffect;
    smart_ptr<CScenarioEffectFactory> m_lpEffectFactory;
    smart_ptr<CScenarioDrawTransListener> m_lpTransListener;
    SScenarioEffectLayer m_aEffectLayer[kLayerCount];
    int m_anGameOption[kGameOptionCount] = {};
    bool m_bHoldRepeat = true;
    bool m_bSelect = false; // the page holds selection regions
    int m_nSelectHover = 0;
    int m_nSelected = -1;
    bool m_bPictureGate = true;    // "BGCG", "FGCG" and "LayerCG" run
    bool m_bStandCharaGate = true; // "StandCharaIn" runs
    bool m_bBGMGate = true;        // "BGMPLAY" runs
    bool m_bTypeWriterSound = false;
    int m_nTypeWriterCount = 0;
    int m_nTypeWriterSound = 0;

  private:
    // The plane each effect layer's effect was last given.
    CPlaneBase* m_alpEffectPlane[kLayerCount] = {};
};
