#pragma once

#include "game/scene/CScriptScene.h"

#include <vector>

// Scene 16: the end credits. Plays "data/scenario/credit.ssf" at 30 frames a
// second: pictures, up to 16 moving picture layers and bold left-aligned
// text rising two pixels a frame, faded in at the top and out towards the
// bottom; a script step every 14 frames. The end of the script or a skip
// starts a closing fade; at its end the last picture mark (199) is set and
// the adventure scene (5) follows with transition 19.
class CSceneEndCredit : public CScriptScene
{
  public:
    explicit CSceneEndCredit(IScriptSceneHost* host = nullptr);

    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;
    void OnInit() override;

    int GetTextSize() const { return textSize; }
    std::size_t GetPreloadedCount() const { return preloaded.size(); }

  protected:
    void DrawTextLines(CPlaneBase* plane) override;
    void AddTextLine(const std::string& text) override;

    void Preload(const std::string& file) override;
    void TextSize(std::optional<int> size) override;

  private:
    std::vector<smart_ptr<CFastPlane>> preloaded;
    int textSize = 28;
};
