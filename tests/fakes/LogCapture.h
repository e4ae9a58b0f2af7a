#pragma once

// Reading what the kit wrote to its error log in a test.
#include "log/CErrorLog.h"

#include <fstream>
#include <istream>
#include <sstream>
#include <mutex>
#include <string>
#include <vector>

// The messages of error log text, appended to `lines`: each line without its
// CR and without the "date time : " in front.
inline void AppendErrorLogMessages(std::istream& in, std::vector<std::string>& lines)
{
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t at = line.find(" : ");
        lines.push_back(at == std::string::npos ? line : line.substr(at + 3));
    }
}

// The messages of an error log file.
inline std::vector<std::string> ErrorLogMessages(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    AppendErrorLogMessages(in, lines);
    return lines;
}

// The error log's lines kept in memory while this object lives, instead of
// going to the log file; Lines() gives the messages as ErrorLogMessages would
// read them from the file (a message holding a line break reads as two). The
// name only tells captures apart when reading a test.
class LogCapture : private CErrorLogSink
{
  public:
    explicit LogCapture(const std::string& name = std::string()) : m_strName(name) { Err.SetSink(this); }
    ~LogCapture() override { Err.SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }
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
    void Write(const std::string& message) override
    {
        std::istringstream in("00/00/00 00:00:00 : " + message + "\r\n");
        std::lock_guard<std::mutex> guard(m_lock);
        AppendErrorLogMessages(in, m_lines);
    }

    std::string m_strName;
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};
