#pragma once

// Reading what the kit wrote to its error log in a test.
#include "log/CErrorLog.h"
#include "support/TestPaths.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The messages of an error log file: each line without its CR and without
// the "date time : " in front.
inline std::vector<std::string> ErrorLogMessages(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t at = line.find(" : ");
        lines.push_back(at == std::string::npos ? line : line.substr(at + 3));
    }
    return lines;
}

// The error log sent to a scratch file of its own while this object lives;
// Lines() gives the messages written.
class LogCapture
{
  public:
    explicit LogCapture(const std::string& name) : m_path(ScratchPath("log-" + name + ".txt"))
    {
        std::remove(m_path.c_str());
        Err.SetFileName(m_path);
    }
    ~LogCapture()
    {
        Err.SetFileName(ScratchPath("test-ErrorLog.txt"));
        std::remove(m_path.c_str());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const { return ErrorLogMessages(m_path); }
    // The last message, or an empty string.
    std::string Last() const
    {
        const auto lines = Lines();
        return lines.empty() ? std::string() : lines.back();
    }
    // The messages that mention the text, joined with "; ".
    std::string With(const std::string& text) const
    {
        std::string out;
        for (const std::string& l : Lines()) {
            if (l.find(text) == std::string::npos) continue;
            if (!out.empty()) out += "; ";
            out += l;
        }
        return out;
    }

  private:
    std::string m_path;
};
