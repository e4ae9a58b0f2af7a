/*
 * Moves a CSaveData between the save file's byte stream and the user's value store, and keeps its
 * arrays and lists within the sizes the game reads. Serialize walks every field in file order
 * through one CSerialize, which either reads or writes them. Validate then checks what was read
 * and trims the lists. LoadRegistry and SaveRegistry go through kRegistryFields and the four
 * arrays, one named value each. SetSnapshot splits options, which are kept across games, from the
 * snapshot of a game in progress.
 */
#include "game/save/CSaveData.h"

#include "log/CErrorLog.h"
#include "file/CSerialize.h"
#include "game/save/CRegistryStore.h"

#include <cstdio>

namespace {

// The byte goes through a char copy so one SerializeChar call serves both modes: on write it sends
// v, on read the char it fills is stored back into v.
void SerializeByte(CSerialize& s, unsigned char& v)
{
    char c = static_cast<char>(v);
    s.SerializeChar(c);
    v = static_cast<unsigned char>(c);
}

// Cuts a list to the fixed array it goes back into, logging what was dropped.
template <class T> void CapList(std::vector<T>& list, int max, const char* name)
{
    // A list at or under its cap is left alone; seven selectItems against a cap of 5 log the
    // counts 7 and 5 and keep the first five.
    if (static_cast<int>(list.size()) <= max) return;
    Err.Out("CSaveData::Validateで%sが%d件あります。%d件を超える分を捨てました", name,
            static_cast<int>(list.size()), max);
    list.resize(max);
}

// One registry value per scalar field, in the order of the file.
struct SRegistryField
{
    const char* name;
    // Every entry of the table below sets exactly one of intField and byteField, and the loops
    // pick the member by testing intField for null.
    int CSaveData::*intField;
    unsigned char CSaveData::*byteField;
};

// Scalars only, Version to Line and then DisplayMode; the arrays go through LoadArray and
// SaveArray instead.
constexpr SRegistryField kRegistryFields[] = {
    {"Version", &CSaveData::Version, nullptr},
    {"TimeMode", &CSaveData::TimeMode, nullptr},
    {"FpsMode", &CSaveData::FpsMode, nullptr},
    {"PadType", &CSaveData::PadType, nullptr},
    {"UseBGM", &CSaveData::UseBGM, nullptr},
    {"UseVoice", nullptr, &CSaveData::UseVoice},
    {"UseSE", nullptr, &CSaveData::UseSE},
    {"BGMVolume", &CSaveData::BGMVolume, nullptr},
    {"VoiceVolume", &CSaveData::VoiceVolume, nullptr},
    {"SEVolume", &CSaveData::SEVolume, nullptr},
    {"CDDADrive", &CSaveData::CDDADrive, nullptr},
    {"Story", &CSaveData::Story, nullptr},
    {"Scenario", &CSaveData::Scenario, nullptr},
    {"Line", &CSaveData::Line, nullptr},
    {"DisplayMode", &CSaveData::DisplayMode, nullptr},
};

std::string ArrayValueName(const char* array, int index)
{
    char name[32];
    // The index is padded to three digits, so "CG" and 7 give "CG_007".
    std::snprintf(name, sizeof name, "%s_%03d", array, index);
    return name;
}

// Reads one array entry by entry; a missing value is 0.
template <class T>
void LoadArray(const CRegistryStore& store, const char* array, std::vector<T>& v, int count)
{
    // The vector is sized and zero-filled first, so an entry without a value stays 0 and the
    // result has the length Validate requires.
    v.assign(count, 0);
    for (int i = 0; i < count; ++i) {
        int value = 0;
        // For the unsigned char arrays the value is narrowed to its low byte, so a stored 300
        // reads as 44.
        if (store.GetDWord(ArrayValueName(array, i), &value)) v[i] = static_cast<T>(value);
    }
}

template <class T> void SaveArray(CRegistryStore& store, const char* array, const std::vector<T>& v)
{
    // One value is written per element present, so entries of the store past a shorter vector's
    // end stay as they were.
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
        store.SetDWord(ArrayValueName(array, i), static_cast<int>(v[i]));
}

} // namespace

// The four arrays and every list start empty; only ClearProgress or Reset gives the arrays the
// lengths Validate demands.
CSaveData::CSaveData()
    : Version(kVersion), TimeMode(2), FpsMode(2), PadType(0), UseBGM(0), UseVoice(1), UseSE(1), BGMVolume(9),
      VoiceVolume(10), SEVolume(10), CDDADrive(0), Story(0), Scenario(0), Line(0), courtRecordShown(0),
      shakeShown(0), thrustShown(0), sentimentShown(0), selectShown(0), questShown(0), maskNo(0),
      thrustItem(-1), sentimentGauge(5), standCharaHidden(0), highestStory(1), DisplayMode(0),
      inspectArmed(0), selectMode(0), recordState(0), recordWindowVisible(0), recordWindowCursorMode(0)
{
}

CSaveData::~CSaveData() {}

void CSaveData::Serialize(CSerialize& s)
{
    // Version goes first so that, when reading, it is known before the tests below decide whether
    // DisplayMode and the version-2 fields are in the stream.
    s.SerializeInt(Version).SerializeInt(TimeMode).SerializeInt(FpsMode).SerializeInt(PadType);
    s.SerializeInt(UseBGM);
    SerializeByte(s, UseVoice);
    SerializeByte(s, UseSE);
    s.SerializeInt(BGMVolume).SerializeInt(VoiceVolume).SerializeInt(SEVolume).SerializeInt(CDDADrive);
    s.SerializeByteVector(CG);
    s.SerializeInt(Story).SerializeInt(Scenario).SerializeInt(Line);
    s.SerializeIntVector(CONTEXT).SerializeByteVector(FLAG).SerializeByteVector(DATA);
    for (unsigned char* shown :
         {&courtRecordShown, &shakeShown, &thrustShown, &sentimentShown, &selectShown, &questShown})
        SerializeByte(s, *shown);
    s.SerializeString(sceneName).SerializeInt(maskNo).SerializeInt(thrustItem);
    s.SerializeIntVector(kuraeItems).SerializeInt(sentimentGauge);
    SerializeByte(s, standCharaHidden);
    s.SerializeStringVector(selectItems).SerializeStringVector(destination).SerializeStringVector(speaking);
    s.SerializeIntVector(showNo).SerializeStringVector(showLabel);
    s.SerializeInt(highestStory).SerializeIntVector(heardTopics);
    // Fields a version-0 stream lacks keep their values from before the call, which are the
    // constructor's for a new object.
    if (Version >= 1) s.SerializeInt(DisplayMode);
    if (Version >= 2) {
        SerializeByte(s, inspectArmed);
        s.SerializeInt(selectMode).SerializeInt(recordState);
        SerializeByte(s, recordWindowVisible);
        s.SerializeInt(recordWindowCursorMode);
    }
    // Set after the stream, so an object read from an older file writes every field on its next
    // Serialize.
    Version = kVersion;
}

void CSaveData::ClearProgress()
{
    // assign replaces any earlier content, so each array comes out at exactly its count and all
    // zero.
    CG.assign(kCGCount, 0);
    CONTEXT.assign(kContextCount, 0);
    FLAG.assign(kFlagCount, 0);
    DATA.assign(kDataCount, 0);
    kuraeItems.clear();
    selectItems.clear();
    destination.clear();
    speaking.clear();
    showNo.clear();
    showLabel.clear();
    heardTopics.clear();
}

void CSaveData::Reset()
{
    ClearProgress();
    Version = kVersion;
}

bool CSaveData::IsValidPosition(int chapter, int part)
{
    // Chapters 0 to 5 and parts 0 to 6 pass, so Story 6 or Scenario 7 is rejected.
    return chapter >= 0 && chapter < kChapterCount && part >= 0 && part < kPartCount;
}

bool CSaveData::Validate(std::string* reason)
{
    struct SArrayLength
    {
        const char* name;
        std::size_t size;
        int needed;
    };
    // Only a short array fails; for example, a FLAG of 20 bytes gives the reason with 20 and 32. A
    // longer array passes and is kept whole.
    const SArrayLength arrays[] = {
        {"CG", CG.size(), kCGCount},
        {"CONTEXT", CONTEXT.size(), kContextCount},
        {"FLAG", FLAG.size(), kFlagCount},
        {"DATA", DATA.size(), kDataCount},
    };
    char text[128];
    for (const SArrayLength& a : arrays) {
        // The checks stop at the first failure and write through reason, which must then point to
        // a string; nothing is trimmed when a check fails.
        if (a.size >= static_cast<std::size_t>(a.needed)) continue;
        std::snprintf(text, sizeof text, "%sが%d件で%d件に足りません", a.name, static_cast<int>(a.size),
                      a.needed);
        *reason = text;
        return false;
    }
    if (!IsValidPosition(Story, Scenario)) {
        std::snprintf(text, sizeof text, "章%d・部%dがシナリオの表の外です", Story, Scenario);
        *reason = text;
        return false;
    }
    // These cuts are reached only when every check passed; each is logged but leaves the result
    // true.
    CapList(kuraeItems, kMaxKuraeItems, "突きつける証拠");
    CapList(selectItems, kMaxSelectItems, "選択肢");
    CapList(destination, kMaxDestinations, "移動先");
    CapList(speaking, kMaxSpeaking, "話題");
    CapList(showNo, kMaxShowItems, "提示する証拠");
    CapList(showLabel, kMaxShowItems, "提示のラベル");
    return true;
}

int CSaveData::LoadRegistry()
{
    CRegistryStore store;
    const int read = store.Load(CRegistryStore::GamePath());
    // A fresh object supplies the fallback for each scalar the store lacks, so those defaults
    // match the constructor's.
    const CSaveData defaults;
    for (const SRegistryField& f : kRegistryFields) {
        int value = 0;
        const bool found = store.GetDWord(f.name, &value);
        if (f.intField != nullptr)
            this->*f.intField = found ? value : defaults.*f.intField;
        else
            this->*f.byteField = found ? static_cast<unsigned char>(value) : defaults.*f.byteField;
    }
    LoadArray(store, "CG", CG, kCGCount);
    LoadArray(store, "CONTEXT", CONTEXT, kContextCount);
    LoadArray(store, "FLAG", FLAG, kFlagCount);
    LoadArray(store, "DATA", DATA, kDataCount);
    // Only a store that exists but cannot be read gives 1; any other outcome of Load, an absent
    // store included, gives 0.
    return read == CRegistryStore::eRead_Unreadable ? 1 : 0;
}

int CSaveData::SaveRegistry()
{
    const std::string path = CRegistryStore::GamePath();
    CRegistryStore store;
    // Values of the key that are not ours survive; a store that is there but
    // cannot be read is not replaced.
    if (store.Load(path) == CRegistryStore::eRead_Unreadable) return 1;
    for (const SRegistryField& f : kRegistryFields)
        store.SetDWord(f.name, f.intField != nullptr ? this->*f.intField : this->*f.byteField);
    SaveArray(store, "CG", CG);
    SaveArray(store, "CONTEXT", CONTEXT);
    SaveArray(store, "FLAG", FLAG);
    SaveArray(store, "DATA", DATA);
    return store.Save(path) == 0 ? 0 : 1;
}

void CSaveData::SetSnapshot(const CSaveData& from)
{
    // The options are copied out, then all of from is assigned and they are put back; Version, CG
    // and DisplayMode stay as well.
    const CSaveData options = *this;
    *this = from;
    Version = options.Version;
    TimeMode = options.TimeMode;
    FpsMode = options.FpsMode;
    PadType = options.PadType;
    UseBGM = options.UseBGM;
    UseVoice = options.UseVoice;
    UseSE = options.UseSE;
    BGMVolume = options.BGMVolume;
    VoiceVolume = options.VoiceVolume;
    SEVolume = options.SEVolume;
    CDDADrive = options.CDDADrive;
    CG = options.CG;
    DisplayMode = options.DisplayMode;
}
