/*
 * Scene-free helpers for the adventure. They pick the scene and position after a part ends, set
 * seen-picture marks from game options, and copy court-record held flags to and from the DATA
 * bytes. Both flag copies share CarriedRecords, which caps the count at CSaveData::kDataCount.
 */
#include "game/scene/AdventureRules.h"

#include "game/save/CSaveData.h"
#include "game/scene/ScenarioFileTable.h"
#include "game/trial/CCourtRecordTable.h"
#include "log/CErrorLog.h"

#include <algorithm>

namespace adventure {

SPartEnd NextAfterPart(const ScenarioFileTable& table, int chapter, int part, int storyNo, bool gameOver)
{
    SPartEnd end;
    end.chapter = chapter;
    end.part = part;
    end.storyNo = storyNo;
    if (gameOver) {
        end.scene = kSceneTitle;
        end.transition = true;
        return end;
    }
    if (table.Find(chapter, part + 1)) {
        end.part = part + 1;
        // Only chapters at or past kFinalChapter stop the BGM, because they go to the ending demo.
        // For example, chapter 3, part 1 with a part 2 file gives the adventure at part 2 with the
        // BGM kept.
        end.stopBGM = chapter >= kFinalChapter;
        end.scene = chapter < kFinalChapter ? kSceneAdventure : kSceneEdDemo;
        return end;
    }
    if (table.Find(chapter + 1, 0)) {
        end.chapter = chapter + 1;
        end.part = 0;
        // The story number becomes chapter + 2, so leaving chapter 1 for chapter 2 sets storyNo 3.
        // The scene is the select unless the new chapter is kFinalChapter or later.
        end.storyNo = chapter + 2;
        end.scene = chapter + 1 < kFinalChapter ? kSceneSelect : kSceneAdventure;
        end.transition = true;
        return end;
    }
    end.scene = kSceneTitle;
    return end;
}

void MarkPicturesSeen(const int* options, int optionCount, unsigned char* marks, int markCount)
{
    for (int i = 0; i < optionCount; ++i) {
        const int v = options[i];
        // Zero means no picture and is skipped without a log.
        if (v == 0) continue;
        if (v < 0 || v >= markCount) {
            Err.Out("CSceneAdventure::MarkPicturesSeen 絵の番号%dは範囲外です", v);
            continue;
        }
        marks[v] = 1;
    }
}

namespace {

// How many records the DATA bytes carry; logs the records it refuses.
int CarriedRecords(const CCourtRecordTable& table, const char* where)
{
    const int count = table.GetCount();
    if (count <= CSaveData::kDataCount) return count;
    Err.Out("CSceneAdventure::%s 法廷記録が%d件あり、%d件目からは保存されません", where, count,
            CSaveData::kDataCount + 1);
    return CSaveData::kDataCount;
}

} // namespace

void HeldFlagsToData(const CCourtRecordTable& table, std::vector<unsigned char>& data)
{
    const int count = CarriedRecords(table, "HeldFlagsToData");
    // The vector is only ever grown, and bytes past count keep their values.
    if (static_cast<int>(data.size()) < count) data.resize(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        data[static_cast<std::size_t>(i)] = table.Get(i)->held;
}

void HeldFlagsFromData(CCourtRecordTable& table, const std::vector<unsigned char>& data)
{
    // When DATA is shorter than the table, the later records keep their current held flags.
    const int count = std::min(CarriedRecords(table, "HeldFlagsFromData"), static_cast<int>(data.size()));
    for (int i = 0; i < count; ++i)
        table.Get(i)->held = data[static_cast<std::size_t>(i)];
}

} // namespace adventure
