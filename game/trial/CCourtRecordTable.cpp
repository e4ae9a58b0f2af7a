#include "game/trial/CCourtRecordTable.h"

#include "file/CFile.h"
#include "file/Scanner.h"

#include <functional>

namespace {
// Calls accept with every line of the file that is not skipped, up to the end
// of the file or the first line longer than the limit.
void ForEachLine(const std::string& name, const std::function<void(std::string&)>& accept)
{
    CFile file;
    if (file.Read(name) != 0) return;
    std::string line;
    while (file.ReadLineString(line) == 0) {
        if (line.size() > CCourtRecordTable::kMaxLine) break;
        const char first = line.empty() ? 0 : line[0];
        const char second = line.size() > 1 ? line[1] : 0;
        if (first == '/' || first == '\r' || first == '\n' || second == '/') continue;
        accept(line);
    }
}
} // namespace

CCourtRecordTable::CCourtRecordTable() : CCourtRecordTable(kDefineFile, kDetailFile) {}

CCourtRecordTable::CCourtRecordTable(const std::string& defineFile, const std::string& detailFile)
{
    ReadDefines(defineFile);
    ReadDetails(detailFile);
}

smart_ptr<SCourtRecordData> CCourtRecordTable::Get(int i) const
{
    if (!IsIndex(i)) return smart_ptr<SCourtRecordData>();
    return records[static_cast<std::size_t>(i)];
}

void CCourtRecordTable::ReadDefines(const std::string& file)
{
    // The name is the text before the last "." of the line, from just after
    // the last "/" before it: the base name of the file the line names, as
    // long as no "." follows the file name on the line.
    ForEachLine(file, [this](std::string& line) {
        const std::size_t dot = line.rfind('.');
        if (dot == std::string::npos) return;
        const std::size_t slash = dot == 0 ? std::string::npos : line.rfind('/', dot - 1);
        const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
        defines.push_back(smart_ptr<std::string>(new std::string(line.substr(from, dot - from))));
    });
}

void CCourtRecordTable::ReadDetails(const std::string& file)
{
    ForEachLine(file, [this](std::string& line) {
        char* cursor = line.data();
        const std::string name = ScanWord(&cursor);
        ScanSkipBlanks(&cursor);
        const std::string kindWord = ScanWord(&cursor);
        ScanSkipBlanks(&cursor);
        const std::string defineWord = ScanWord(&cursor);

        auto* record = new SCourtRecordData;
        record->name = name;
        record->held = false;
        record->kind = kindWord == "item" ? 0 : kindWord == "man" ? 1 : -1;
        record->defineIndex = -1;
        for (std::size_t i = defines.size(); i-- > 0;)
            if (*defines[i] == defineWord) {
                record->defineIndex = static_cast<int>(i);
                break;
            }
        records.push_back(smart_ptr<SCourtRecordData>(record));
    });
}
