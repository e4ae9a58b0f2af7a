#pragma once

#include <deque>
#include <functional>
#include <set>
#include <utility>

// Key events for a UI that reads the keyboard once a frame, as Dear ImGui
// does: it keeps only whether each key is down when a frame starts, so a key
// pressed and released between two frames (a quick tap on a slow frame)
// would read as never pressed, and Esc on an open menu would do nothing.
//
// Each key changes at most once a frame: an event of a key that already went
// down or up since the UI last read the keys waits for the next frame, and
// so does every key event after it, so that the order holds. Events are
// handed over at once otherwise; a repeat (a key down again while down)
// changes nothing. Keys are any numbers that name them.
namespace platform {

template <class Event> class FrameKeyQueue
{
  public:
    explicit FrameKeyQueue(std::function<void(const Event&)> deliver) : m_deliver(std::move(deliver)) {}

    // A key went down or up.
    void Key(int key, bool down, const Event& event)
    {
        m_waiting.push_back(Entry{key, down, event});
        HandOver();
    }
    // The UI read the keys (a frame started): what waited is handed over, up
    // to the next key that changes a second time.
    void FrameRead()
    {
        m_changed.clear();
        HandOver();
    }
    // Forgets what waits (the UI went).
    void Clear()
    {
        m_waiting.clear();
        m_down.clear();
        m_changed.clear();
    }

  private:
    struct Entry
    {
        int key;
        bool down;
        Event event;
    };
    void HandOver()
    {
        while (!m_waiting.empty()) {
            const Entry entry = m_waiting.front();
            // A repeat (down while down) changes nothing and never waits.
            const bool change = entry.down != (m_down.count(entry.key) != 0);
            if (change && m_changed.count(entry.key)) return;
            m_waiting.pop_front();
            if (change) {
                m_changed.insert(entry.key);
                if (entry.down)
                    m_down.insert(entry.key);
                else
                    m_down.erase(entry.key);
            }
            m_deliver(entry.event);
        }
    }

    std::function<void(const Event&)> m_deliver;
    std::deque<Entry> m_waiting;
    std::set<int> m_down;    // keys down as handed over
    std::set<int> m_changed; // keys that went down or up since the UI last read them
};

} // namespace platform
