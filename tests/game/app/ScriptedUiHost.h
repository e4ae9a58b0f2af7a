#pragma once

// The menu's test support: a UI host whose message boxes answer from a
// queue (No when it is empty) and are recorded, and whose dialogs run a
// script of user actions (move a bar, tick a box, choose a list entry, press
// a button or a key, close it), may look at their controls between them and
// record the messages they are given; and an owner of the menu that records
// what it is asked, with an audio manager that lists the calls the sound
// settings make.
#include "game/app/IMenuOwner.h"
#include "game/audio/CAudioManager.h"
#include "game/save/CSaveData.h"
#include "platform/ui/UiHost.h"

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace menutest {

class ScriptedUiHost : public platform::UiHost
{
  public:
    struct Box
    {
        std::string text;
        std::string caption;
        UINT style;
    };
    struct Step
    {
        enum Kind { Bar, Tick, Select, Press, Key, Close, Look } kind;
        int id = 0;
        int value = 0;
        std::function<void(ScriptedUiHost&)> look;
    };
    static Step MoveBar(int id, int pos) { return Step{Step::Bar, id, pos, {}}; }
    static Step Tick(int id, bool on) { return Step{Step::Tick, id, on ? 1 : 0, {}}; }
    static Step Choose(int id, int entry) { return Step{Step::Select, id, entry, {}}; }
    static Step Press(int id) { return Step{Step::Press, id, 0, {}}; }
    // A key (a virtual-key code) pressed where no control takes it.
    static Step Key(WPARAM key) { return Step{Step::Key, 0, static_cast<int>(key), {}}; }
    static Step CloseBox() { return Step{Step::Close, 0, 0, {}}; }
    static Step Look(std::function<void(ScriptedUiHost&)> look)
    {
        return Step{Step::Look, 0, 0, std::move(look)};
    }

    std::deque<int> answers;
    std::vector<Box> boxes;
    // The script of each dialog to be opened, in order (an empty one when
    // none is left).
    std::deque<std::vector<Step>> scripts;
    std::vector<std::string> dialogs; // captions of the dialogs opened
    struct Message
    {
        UINT message;
        WPARAM wParam;
        bool operator==(const Message&) const = default;
        friend void PrintTo(const Message& m, std::ostream* os)
        {
            *os << "message 0x" << std::hex << m.message << std::dec << " wParam " << m.wParam;
        }
    };
    // What the dialogs were given, in order (not the commands their
    // procedures posted to themselves).
    std::vector<Message> delivered;

    int MessageBox(HWND, const std::string& text, const std::string& caption, UINT style) override
    {
        boxes.push_back(Box{text, caption, style});
        if (answers.empty()) return platform::IDNO;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

  protected:
    void Deliver(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        delivered.push_back(Message{message, wParam});
        UiHost::Deliver(message, wParam, lParam);
    }
    void RunDialog(HWND, const platform::DialogTemplate& dialog) override
    {
        dialogs.push_back(dialog.caption);
        std::vector<Step> script;
        if (!scripts.empty()) {
            script = std::move(scripts.front());
            scripts.pop_front();
        }
        for (const Step& step : script) {
            if (IsDialogEnded()) return;
            switch (step.kind) {
            case Step::Bar:
                SetBarPos(step.id, step.value);
                Deliver(platform::WM_VSCROLL, 0, step.id);
                break;
            case Step::Tick:
                SetCheck(step.id, step.value != 0);
                Deliver(WM_COMMAND, static_cast<WPARAM>(step.id), 0);
                break;
            case Step::Select:
                SetListSelection(step.id, step.value);
                Deliver(WM_COMMAND, static_cast<WPARAM>(1 << 16 | step.id), 0);
                break;
            case Step::Press:
                Deliver(WM_COMMAND, static_cast<WPARAM>(step.id), 0);
                break;
            case Step::Key:
                PressKey(static_cast<WPARAM>(step.value));
                break;
            case Step::Close:
                Deliver(WM_CLOSE, 0, 0);
                break;
            case Step::Look:
                step.look(*this);
                break;
            }
        }
    }
};

// An audio manager that lists the calls the sound settings make.
class RecordingAudio : public CAudioManager
{
  public:
    std::vector<std::string> calls;
    int SetBGMVolume(int volume) override
    {
        calls.push_back("SetBGMVolume " + std::to_string(volume));
        return CAudioManager::SetBGMVolume(volume);
    }
    int StopBGM() override
    {
        calls.push_back("StopBGM");
        return CAudioManager::StopBGM();
    }
    int ReplayBGM() override
    {
        calls.push_back("ReplayBGM");
        return CAudioManager::ReplayBGM();
    }
    void ReleaseVoices() override
    {
        calls.push_back("ReleaseVoices");
        CAudioManager::ReleaseVoices();
    }
    void ReleaseSounds() override
    {
        calls.push_back("ReleaseSounds");
        CAudioManager::ReleaseSounds();
    }
    void ReleaseSEs() override
    {
        calls.push_back("ReleaseSEs");
        CAudioManager::ReleaseSEs();
    }
};

class FakeOwner : public IMenuOwner
{
  public:
    int quits = 0, titles = 0, saves = 0, loads = 0, modalsClosed = 0;
    int displayMode = -1;
    CFastDraw* screen = nullptr;
    RecordingAudio audio;
    CSaveData save;

    void QuitGame() override { ++quits; }
    void RequestTitle() override { ++titles; }
    void RequestSave() override { ++saves; }
    void RequestLoad() override { ++loads; }
    CFastDraw* GetScreen() override { return screen; }
    void SetDisplayMode(int mode) override { displayMode = mode; }
    CAudioManager* GetAudioManager() override { return &audio; }
    CSaveData* GetSaveData() override { return &save; }
    void AfterModalUi() override { ++modalsClosed; }
};

} // namespace menutest
