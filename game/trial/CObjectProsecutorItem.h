#pragma once

#include "game/object/CObjectSimple.h"
#include "game/object/CSaturationCounter.h"

// An entry's picture held up at the top of the screen (factory type 18):
// data picture pictureNo drawn through screen transition 13 at the phase of
// its fade, which runs 0 to 255 in steps of 32 and backwards to fade out. A
// picture fading out is not drawn: it leaves the screen with the page that
// held it up.
// Its target is the court record that holds it up: while the record's window
// is open (visible), the record's panel and tab stand where the picture
// hangs, and the picture is not drawn (its fade runs on meanwhile).
class CObjectProsecutorItem : public CObjectSimple
{
  public:
    CObjectProsecutorItem();

    // Layer 3, no off-screen destruction, the fade at 0.
    void OnInit() override;
    // The fade steps; a finished fade-out hides the object.
    void OnMove() override;
    void OnDraw() override;

    void SetPicture(int no) { pictureNo = no; }
    int GetPicture() const { return pictureNo; }
    // The fade runs forward from where it stands (a fully shown picture
    // stays fully shown); visible.
    void Restart();
    // The fade runs backwards from where it stands; the picture is no longer
    // drawn.
    void FadeOut();
    int GetFade() const { return fade.Get(); }

  private:
    CSaturationCounter fade;
    int pictureNo;
};
