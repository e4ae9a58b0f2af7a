#include "game/scene/ScenarioFileTable.h"

const char* const ScenarioFileTable[kScenarioChapters * kScenarioParts] = {
    "data/scenario/dorvenka_trial.html",
};

const char* ScenarioFileOf(int chapter, int part)
{
    if (chapter < 0 || chapter >= kScenarioChapters || part < 0 || part >= kScenarioParts) return nullptr;
    return ScenarioFileTable[chapter * kScenarioParts + part];
}
