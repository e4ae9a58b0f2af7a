#pragma once

// The scenario file of each part of the story: 6 chapters of 7 parts,
// indexed chapter * 7 + part; null where a part has no file.
constexpr int kScenarioChapters = 6;
constexpr int kScenarioParts = 7;
extern const char* const ScenarioFileTable[kScenarioChapters * kScenarioParts];

// The file of (chapter, part), or null (also outside the table).
const char* ScenarioFileOf(int chapter, int part);
