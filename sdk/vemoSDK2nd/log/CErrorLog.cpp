/*
 * Formats messages printf-style into a string and hands them to OutString. Under one lock,
 * OutString records the message as the last message and, in mode 1, either passes it to an
 * installed sink or appends a dated line to the log file. The file is opened and closed again for
 * each line. Installing or removing a sink also empties the once-only message record.
 */
#include "log/CErrorLog.h"
#include "log/ErrorLogOnce.h"

#include "file/CFile.h"
#include "platform/Clock.h"
#include "platform/files/FileSystem.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

CErrorLog Err;

int CErrorLog::Out(const char* format, ...)
{
    if (format == nullptr) return OutString(std::string());
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char small[512];
    // vsnprintf returns the full length the message needs, so a message of 700 characters gives n
    // = 700; that does not fit the 512 bytes, so it is formatted again into a buffer of 701.
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    // A formatting error leaves the message empty.
    if (n < 0) {
        text.clear();
    } else if (n < static_cast<int>(sizeof small)) {
        text.assign(small, n);
    } else {
        std::vector<char> big(static_cast<std::size_t>(n) + 1);
        // The copy made before the first pass is used here, because the first pass consumed args.
        std::vsnprintf(big.data(), big.size(), format, again);
        text.assign(big.data(), n);
    }
    va_end(again);
    return OutString(std::move(text));
}

int CErrorLog::OutInt(int value)
{
    return Out("%d", value);
}

int CErrorLog::OutString(std::string text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_strLastMessage = text;
    if (m_nMode != 1) return 0;
    if (m_lpSink != nullptr) {
        m_lpSink->Write(text);
        return 0;
    }
    std::string line =
        platform::LocalDateString() + " " + platform::LocalTimeString() + " : " + text + "\r\n";
    // The log file is a kit path, relative to the kit's current directory; a
    // test may name an absolute system path (beginning with "/") instead.
    const std::string name = !m_strFileName.empty() && m_strFileName[0] == '/'
                                 ? platform::SystemToKitPath(m_strFileName)
                                 : m_strFileName;
    CFile file;
    if (file.Open(name, "aw+") != 0) return 1;
    const bool written = file.WriteString(line) == 0;
    const bool closed = file.Close() == 0;
    return written && closed ? 0 : 1;
}

int CErrorLog::SetMode(int mode)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_nMode = mode;
    return 0;
}

std::string CErrorLog::GetLastMessage()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_strLastMessage;
}

void CErrorLog::SetFileName(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_strFileName = name;
}

void CErrorLog::SetSink(CErrorLogSink* sink)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lpSink = sink;
    }
    // Lines written once go again to the new destination.
    ErrForgetOnce();
}
