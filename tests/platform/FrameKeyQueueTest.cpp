// Keys handed to a UI that reads the keyboard once a frame (the menu strip,
// boxes and dialogs): every press and release is seen by a frame, in order,
// however quickly they follow each other.
#include "platform/ui/FrameKeyQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A UI as Dear ImGui reads keys: it keeps whether each key is down, and at
// the start of each frame a key down that was up at the frame before is
// pressed in that frame.
class FrameReader
{
  public:
    void Deliver(char key, bool down) { m_down[key] = down; }
    // The keys pressed in the frame that starts now, in key order.
    std::string Frame()
    {
        std::string pressed;
        for (const auto& [key, down] : m_down)
            if (down && !m_before[key]) pressed += key;
        m_before = m_down;
        return pressed;
    }
    bool IsDown(char key) const
    {
        const auto it = m_down.find(key);
        return it != m_down.end() && it->second;
    }

  private:
    std::map<char, bool> m_down;
    std::map<char, bool> m_before;
};

struct KeyEvent
{
    char key;
    bool down;
};

// Plays a script: "E+" key E goes down, "E-" up, "|" a frame starts (the UI
// reads the keys, then the queue hears of it). Returns what each frame saw
// pressed, "." for nothing, frames separated by spaces.
std::string Play(const std::string& script, FrameReader* ui)
{
    platform::FrameKeyQueue<KeyEvent> queue([ui](const KeyEvent& e) { ui->Deliver(e.key, e.down); });
    std::istringstream in(script);
    std::string step, seen;
    while (in >> step) {
        if (step == "|") {
            const std::string pressed = ui->Frame();
            seen += (seen.empty() ? "" : " ") + (pressed.empty() ? std::string(".") : pressed);
            queue.FrameRead();
        } else {
            const KeyEvent e{step[0], step[1] == '+'};
            queue.Key(e.key, e.down, e);
        }
    }
    return seen;
}

TEST(FrameKeyQueue, EveryPressIsSeenByAFrameInTheOrderTheKeysWent)
{
    const struct
    {
        const char* what;
        const char* script;
        const char* seen;
        bool escDownAtEnd;
    } cases[] = {
        {"a tap between two frames (Esc on a slow frame)", "E+ E- | |", "E .", false},
        {"a key held over frames", "E+ | | E- |", "E . .", false},
        {"two taps between two frames are two presses", "E+ E- E+ E- | | | |", "E . E .", false},
        {"a key after a waiting release keeps its place", "E+ E- R+ | | R- |", "E R .", false},
        {"different keys pressed between two frames", "E+ R+ | E- R- |", "ER .", false},
        {"a release and a new press of a held key", "E+ | E- E+ | |", "E . E", true},
        {"repeats of a held key do not delay its release", "E+ | E+ E+ E- | |", "E . .", false},
    };
    for (const auto& c : cases) {
        FrameReader ui;
        EXPECT_EQ(Play(c.script, &ui), c.seen) << c.what;
        EXPECT_EQ(ui.IsDown('E'), c.escDownAtEnd) << c.what;
    }
}

TEST(FrameKeyQueue, ClearForgetsWhatWaits)
{
    FrameReader ui;
    platform::FrameKeyQueue<KeyEvent> queue([&ui](const KeyEvent& e) { ui.Deliver(e.key, e.down); });
    queue.Key('E', true, {'E', true});
    queue.Key('E', false, {'E', false}); // waits for a frame
    queue.Clear();
    queue.FrameRead();
    EXPECT_TRUE(ui.IsDown('E'));
    // After the clear nothing counts as changed: a release goes in at once.
    queue.Key('E', false, {'E', false});
    EXPECT_FALSE(ui.IsDown('E'));
}

} // namespace
