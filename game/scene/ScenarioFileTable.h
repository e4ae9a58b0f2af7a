#pragma once

#include <array>

// The scenario file of each chapter and part: 6 chapters of 7 parts, indexed
// chapter * 7 + part. The game's own table names one file (chapter 0, part 0);
// the adventure scene and the title read it, tests give their own.
class ScenarioFileTable
{
  public:
    static constexpr int kChapterCount = 6;
    static constexpr int kPartCount = 7;
    using Entries = std::array<const char*, kChapterCount * kPartCount>;

    explicit ScenarioFileTable(const Entries& entries) : m_entries(entries) {}

    // The game's table.
    static const ScenarioFileTable& Game();

    // The file of a chapter and part; null when the table names none or the
    // chapter or part lies outside the table (a part never reaches into the
    // next chapter's row).
    const char* Find(int chapter, int part) const;

  private:
    Entries m_entries;
};
