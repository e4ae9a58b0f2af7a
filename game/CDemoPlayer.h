#pragma once

#include "input/CMouseEx.h"
#include "input/CVirtualKey.h"
#include "scenario/CScenarioDraw.h"
#include "sound/CSELoader.h"
#include "sprite/CSpriteLoader.h"
#include "util/smart_ptr.h"

#include <string>
#include <vector>

class CPlaneBase;

// Plays the demo scenario of the data folder under the current directory
// (the folder demo/make-demo writes) with the kit's scenario engine: it gives
// the engine its text object (with the demo's replacement strings and gaiji
// set), the plane loaders, the music, voice and sound-effect loaders and the
// player's mouse and keys, reads the message-window layout and opens the
// scenario. The caller runs one Frame per frame on the screen's back plane.
// Main thread, with the screen made first (the window parts and pictures are
// planes of its format).
class CDemoPlayer
{
  public:
    static constexpr const char* kLayoutFile = "data/interface/layout/layout_define_window.txt";
    static constexpr const char* kScenarioFile = "data/scenario/demo.html";
    static constexpr const char* kStringsFile = "data/scenario/demo_strings.txt";
    static constexpr const char* kSpriteList = "data/interface/demo_sprite_define.txt";

    // The engine to drive; an empty holder makes a CScenarioDraw.
    explicit CDemoPlayer(smart_ptr<CScenarioDraw> engine = smart_ptr<CScenarioDraw>());
    ~CDemoPlayer();
    CDemoPlayer(const CDemoPlayer&) = delete;
    CDemoPlayer& operator=(const CDemoPlayer&) = delete;

    // Sets the engine up and opens the scenario. The mouse must take a
    // snapshot (Update) and the keys be polled (Input) before each Frame;
    // the keys' first device is the keyboard (the engine asks it for Ctrl),
    // virtual key 5 is the decide key and 6 the cancel key. 0 playing; 1 the
    // layout cannot be read; 2 the scenario cannot be opened or has no page
    // (both logged).
    int Open(smart_ptr<CMouseEx> mouse, smart_ptr<CVirtualKey> keys);
    // One frame onto the plane: the engine's OnDraw, OnMove and OnInput.
    // Non-zero once the scenario has ended.
    int Frame(CPlaneBase* plane);
    // Once per frame after the present: starts the requested sound effects.
    void StepSound();

    smart_ptr<CScenarioDraw> GetEngine() { return m_lpEngine; }

  private:
    smart_ptr<CScenarioDraw> m_lpEngine;
    smart_ptr<CSELoader> m_lpSELoader;
    CSpriteLoader m_Sprites;
    bool m_bOpen = false;
};
