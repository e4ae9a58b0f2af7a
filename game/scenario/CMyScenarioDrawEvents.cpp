// The reports of the trial objects: events, the press, the thrust panel's
// command, the select panel's and the quest menu's choices, and the labels
// they jump to.
#include "game/object/CGameObject.h"
#include "game/scenario/CMyScenarioDraw.h"
#include "game/scenario/CMyScenarioIfListener.h"
#include "game/trial/ICourtRecord.h"
#include "game/trial/IQuest.h"
#include "game/trial/ISelect.h"
#include "game/trial/ISentiment.h"
#include "game/trial/IShake.h"
#include "game/trial/IThrust.h"

#include <algorithm>
#include <cstdio>

namespace {

// The label of what has no entry of its own.
const std::string kOther = "その他";

} // namespace

// Builds "SPEAKING_cc_pp_scene_topic" with the numbers zero-padded to two digits, so chapter 1,
// part 2 gives the prefix "SPEAKING_01_02_". It then sums every char as signed, so bytes above
// 0x7F subtract. heardTopics keeps only these sums, so two texts with equal sums count as the same
// topic.
int CMyScenarioDraw::TopicChecksum(int chapter, int part, const std::string& scene, const std::string& topic)
{
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "SPEAKING_%02d_%02d_", chapter, part);
    const std::string text = numbers + scene + "_" + topic;
    int sum = 0;
    for (char c : text)
        sum += static_cast<signed char>(c);
    return sum;
}

void CMyScenarioDraw::OnTrialEvent(int code, int value)
{
    CMyScenarioIfListener* conditions = Conditions();
    switch (code) {
    // Case 1 saves which panels were shown and hides them. This case shows those panels again and
    // lets input resume after kInputResumeFrames.
    case 0:
        inputResumeFrames = kInputResumeFrames;
        if (savedShakeShown)
            if (IShake* shake = Shake()) shake->Show();
        if (savedThrustShown) {
            if (IThrust* thrust = Thrust()) thrust->Show();
            if (ISentiment* gauge = Sentiment()) gauge->HideSub();
        }
        break;
    case 1:
        pageInputOn = false;
        // A saved flag changes only when its object exists; otherwise it keeps the value from the
        // last time.
        if (IShake* shake = Shake()) savedShakeShown = shake->IsShown();
        if (IThrust* thrust = Thrust()) savedThrustShown = thrust->IsShown();
        HidePanels();
        break;
    case 2:
        if (conditions) {
            conditions->thrustDone = true;
            conditions->thrustResult = value;
        }
        // The new presentation's countdown replaces the running one before
        // the page turns: an earlier presentation's countdown running out on
        // this very turn would clear the answer just given (the right item
        // would read as no presentation at all).
        condTimer[1] = 0;
        NextPage();
        StartEventLock();
        condTimer[1] = 2;
        HidePanels();
        break;
    case 3:
        if (conditions) {
            conditions->kuraeDone = true;
            conditions->kuraeResult = value;
        }
        // As for a presentation: an earlier choice's countdown must not clear
        // this choice, its list and its expected item on the turn it makes.
        condTimer[2] = 0;
        NextPage();
        StartEventLock();
        // The kurae countdown is one more than the list's length: with kuraeCount 3 it starts at
        // 4.
        condTimer[2] = (conditions ? conditions->kuraeCount : 0) + 1;
        HidePanels();
        break;
    case 4:
    case 5:
        StartEventLock();
        // Cases 4 and 5 use the same press countdown, condTimer[0], that OnPress sets.
        condTimer[0] = 2;
        HidePanels();
        break;
    case 6: {
        // The first show entry whose number equals value supplies the label. With no match, the
        // "SHOW_<scene>_" label of kOther is used, and the court record is hidden after either
        // jump.
        const int* end = showNo + showCount;
        const int* at = std::find(static_cast<const int*>(showNo), end, value);
        if (at != end)
            JumpLabel("SHOW_" + sceneName + "_" + showLabel[at - showNo]);
        else
            JumpLabel("SHOW_" + sceneName + "_" + kOther);
        if (ICourtRecord* record = CourtRecord()) record->Hide();
        break;
    }
    case 7:
        if (IQuest* quest = Quest()) quest->Show();
        if (ICourtRecord* record = CourtRecord()) record->Hide();
        break;
    default:
        break;
    }
}

// Does what trial events 4 and 5 do, and also marks the press in the conditions.
void CMyScenarioDraw::OnPress(int, int)
{
    if (CMyScenarioIfListener* conditions = Conditions()) conditions->pressed = true;
    StartEventLock();
    condTimer[0] = 2;
    HidePanels();
}

void CMyScenarioDraw::CourtRecordCommand(int op, int arg)
{
    if (ICourtRecord* record = CourtRecord()) record->Command(op, arg);
}

// n is the 1-based choice. Mode 0 only reveals the text. Mode 1 jumps to the chosen destination's
// text. Mode 2 records the topic's checksum once and jumps to "SPEAKING_<scene>_<topic>". Any
// other mode only records the choice.
void CMyScenarioDraw::JumpSpeaking(int n, int)
{
    m_nSelected = n;
    if (m_lpTextDraw) m_lpTextDraw->SetNamedInt("result", n);
    m_bSelect = false;
    const int mode = selectMode;
    if (mode == 0) {
        m_bTextRevealed = true;
        return;
    }
    if (mode != 1 && mode != 2) return;
    // The mode is cleared before the jump, so a later choice does not repeat this menu's action.
    selectMode = 0;
    ISelect* select = Select();
    // A choice the panel does not hold names no label: nothing to jump to.
    if (!select || n < 1 || n > select->GetCount()) return;
    const std::string text = select->GetItemText(n - 1);
    if (mode == 1) {
        JumpLabel(text);
        return;
    }
    const int sum = TopicChecksum(chapter, part, sceneName, text);
    if (std::find(heardTopics.begin(), heardTopics.end(), sum) == heardTopics.end())
        heardTopics.push_back(sum);
    JumpLabel("SPEAKING_" + sceneName + "_" + text);
}

// Command 0 opens the quest menu and clears the scene's lists and flags, command 1 hides the menu,
// and command 2 hides it and acts on choice; any other command does nothing.
void CMyScenarioDraw::JumpSpeakingOther(int command, int choice)
{
    IQuest* quest = Quest();
    switch (command) {
    case 0:
        if (quest) quest->Show();
        destinationCount = 0;
        speakingCount = 0;
        showCount = 0;
        inspectArmed = false;
        standCharaHidden = false;
        return;
    case 1:
        if (quest) quest->Hide();
        return;
    case 2:
        break;
    default:
        return;
    }
    if (quest) quest->Hide();
    switch (choice) {
    case 0:
        ArmInspection();
        standCharaHidden = true;
        break;
    case 1:
        if (ISelect* select = Select()) {
            // The destinations are copied into slots 0 to destinationCount-1, with no flag set on
            // any of them.
            for (int i = 0; i < destinationCount; ++i) {
                select->SetItem(i, destination[i]);
                select->SetItemFlag(i, false);
            }
            selectMode = 1;
            select->Show();
        } else {
            // Without a select panel the mode stays 0, so a later JumpSpeaking only reveals text.
            selectMode = 0;
        }
        break;
    case 2:
        // With no topics listed, the jump goes straight to the kOther speaking label and no panel
        // is shown.
        if (speakingCount == 0) {
            JumpLabel("SPEAKING_" + sceneName + "_" + kOther);
            break;
        }
        if (ISelect* select = Select()) {
            for (int i = 0; i < speakingCount; ++i) {
                const int sum = TopicChecksum(chapter, part, sceneName, speaking[i]);
                select->SetItem(i, speaking[i]);
                // A topic whose checksum is already in heardTopics is flagged as heard.
                select->SetItemFlag(i, std::find(heardTopics.begin(), heardTopics.end(), sum) !=
                                           heardTopics.end());
            }
            selectMode = 2;
            select->Show();
        } else {
            selectMode = 0;
        }
        break;
    case 3:
        if (showCount == 0) {
            JumpLabel("SHOW_" + sceneName + "_" + kOther);
            break;
        }
        // Opens the court record for presenting. With no show entries the jump to the kOther label
        // above happens instead.
        if (ICourtRecord* record = CourtRecord()) {
            record->Show();
            record->OnSelect(0, 3);
        }
        break;
    default:
        break;
    }
}
