/*
 * Builds the game's scenario table once, on first use, and looks up a file by chapter and part.
 */
#include "game/scene/ScenarioFileTable.h"

const ScenarioFileTable& ScenarioFileTable::Game()
{
    static const ScenarioFileTable table([] {
        Entries e{};
        e[0] = "data/scenario/dorvenka_trial.html";
        return e;
    }());
    return table;
}

const char* ScenarioFileTable::Find(int chapter, int part) const
{
    // The bounds are checked one by one, so part 7 of chapter 0 gives null, not chapter 1's part
    // 0.
    if (chapter < 0 || chapter >= kChapterCount || part < 0 || part >= kPartCount) return nullptr;
    return m_entries[static_cast<std::size_t>(chapter * kPartCount + part)];
}
