#pragma once

#include "game/object/CObjectSimple.h"
#include "game/scene/CSpriteEx.h"
#include "game/trial/INamePlate.h"
#include "util/smart_ptr.h"

#include <string>
#include <vector>

class CTextDrawBase;
class CTextDrawContext;

// The name plate (factory type 5): a plate with its shadow and the speaker's
// name, line nameNo of "data/interface/name_list.txt" (every line, an empty
// one included, is one name), laid out at font size 24 by its own text
// drawer.
class CObjectNamePlate : public CObjectSimple, public INamePlate
{
  public:
    static constexpr const char* kNameList = "data/interface/name_list.txt";
    // The longest name kept; longer lines are cut (at a character boundary).
    static constexpr std::size_t kMaxName = 255;

    CObjectNamePlate();
    ~CObjectNamePlate() override;

    void OnInit() override;
    // A name number that changed lays its name out.
    void OnMove() override;
    // Layer 2: shadow, plate and name, while visible and a name is chosen;
    // a name number that changed since the last layout is laid out first.
    void OnDraw() override;

    void SetTextDrawContext(smart_ptr<CTextDrawContext> context) override;
    void SetTextDraw(smart_ptr<CTextDrawBase> textDraw) override;
    // -1 hides the name (the plate object stays visible); a number outside
    // the name list shows no plate either.
    void SetNameNo(int n) override;
    void SetPos(int px, int py) override;
    void SetVisible(bool visible) override;
    bool IsVisible() override;

    // Reads the names again from a list file (the game's on OnInit).
    void ReadNames(const std::string& file);
    const std::vector<std::string>& GetNames() const { return names; }
    int GetNameNo() const { return nameNo; }
    // The text given to the text drawer: the name followed by "<hr>".
    const std::string& GetBuffer() const { return buffer; }

  private:
    bool HasName() const;
    // Lays out the name of nameNo when it is not the one laid out last.
    void LayOutName();

    CSpriteEx plate;
    CSpriteEx plateShadow;
    int nameNo;
    int lastNameNo;
    // Sized by the name: the name and "<hr>" always fit.
    std::string buffer;
    smart_ptr<CTextDrawBase> textDraw;
    smart_ptr<CTextDrawContext> textContext;
    std::vector<std::string> names;
};
