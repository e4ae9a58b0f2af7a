/*
 * Loads and writes the save file through CSerialize, refusing contents it cannot use and never
 * writing over a file it could not read or set aside. Load reads the bytes and hands them to
 * Parse. Parse checks the size and version, deserializes into a temporary and validates it. Save
 * writes only while the flag left by the last Load allows.
 */
#include "game/save/CSaveFile.h"

#include "log/CErrorLog.h"
#include "file/CSerialize.h"
#include "file/FilePath.h"
#include "game/save/CSaveData.h"
#include "platform/files/FileStatus.h"

#include <cstdio>
#include <cstring>

namespace {

void SetDefaults(CSaveData& data)
{
    // The constructor leaves the arrays empty; Reset sizes and zero-fills them so the defaults
    // pass Validate.
    data = CSaveData();
    data.Reset();
}

} // namespace

bool CSaveFile::Parse(const std::vector<unsigned char>& bytes, CSaveData& data, std::string* reason)
{
    char text[96];
    if (bytes.size() > kMaxFileSize) {
        std::snprintf(text, sizeof text, "%uバイトは大きすぎます", static_cast<unsigned>(bytes.size()));
        *reason = text;
        return false;
    }
    if (bytes.size() < 4) {
        *reason = "4バイトに満たないファイルです";
        return false;
    }
    int version = 0;
    // The version is read from the first four bytes before deserializing, so version 3 or a
    // negative one fails here rather than being read with the wrong layout.
    std::memcpy(&version, bytes.data(), 4);
    if (version < 0 || version > CSaveData::kVersion) {
        std::snprintf(text, sizeof text, "バージョン%dは読めません", version);
        *reason = text;
        return false;
    }
    CSerialize s;
    s.GetBuffer() = bytes;
    s.StartLoad();
    // The read goes into a fresh object, so data is assigned only after the stream and Validate
    // both succeed.
    CSaveData loaded;
    s.Serialize(loaded);
    if (s.IsFailed()) {
        std::snprintf(text, sizeof text, "%dバイト目から先が途中で終わっているか壊れています",
                      s.GetReadPos());
        *reason = text;
        return false;
    }
    if (!loaded.Validate(reason)) return false;
    data = loaded;
    return true;
}

CSaveFile::CSaveFile(const std::string& name) : m_strName(name), m_bWritable(true) {}

CSaveFile::ELoadResult CSaveFile::Load(CSaveData& data)
{
    m_bWritable = true;
    CSerialize s;
    const int read = s.Load(m_strName);
    if (read != 0) {
        SetDefaults(data);
        // A path that does not exist means defaults and a missing file; one that exists but cannot
        // be read clears m_bWritable so Save will not replace it.
        if (!platform::PathExists(MakeFullPath(m_strName))) return eLoad_Missing;
        m_bWritable = false;
        Err.Out("CSaveFile::Loadで%sを読み込めません(%d)。初期値で続け、このファイルには書き込みません",
                m_strName.c_str(), read);
        return eLoad_Unreadable;
    }
    std::string reason;
    if (Parse(s.GetBuffer(), data, &reason)) return eLoad_Read;

    SetDefaults(data);
    const std::string bad = m_strName + ".bad";
    const int kept = s.Save(bad); // the buffer still holds the file's bytes
    // Without the .bad copy the file's bytes exist only on disk, so it is marked not writable.
    if (kept != 0) {
        m_bWritable = false;
        Err.Out("CSaveFile::Loadで%sは使えません(%s)。%sに残せないため、このファイルには書き込みません(%d)",
                m_strName.c_str(), reason.c_str(), bad.c_str(), kept);
        return eLoad_Rejected;
    }
    Err.Out("CSaveFile::Loadで%sは使えません(%s)。%sに残して初期値を使います", m_strName.c_str(),
            reason.c_str(), bad.c_str());
    return eLoad_Rejected;
}

int CSaveFile::Save(CSaveData& data)
{
    if (!m_bWritable) {
        Err.Out("CSaveFile::Saveで%sに書き込みません(読み込めなかったファイルを守るため)", m_strName.c_str());
        return 2;
    }
    CSerialize s;
    s.Serialize(data);
    const int result = s.Save(m_strName);
    if (result != 0) {
        Err.Out("CSaveFile::Saveで%sの書き込みに失敗しました(%d)", m_strName.c_str(), result);
        return 1;
    }
    return 0;
}
