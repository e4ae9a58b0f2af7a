#pragma once

#include <mutex>
#include <string>

// Where the lines of the error log go instead of the file while it is
// installed (tests read the messages from memory this way). Receives each
// message the file would have received, without the date and time in front,
// under the log's lock.
class CErrorLogSink
{
  public:
    virtual ~CErrorLogSink() {}
    virtual void Write(const std::string& message) = 0;
};

// The process-wide error log. Every message is remembered as the last message
// and, in mode 1 (the default), appended to "ErrorLog.txt" as the line
// "MM/DD/YY HH:MM:SS : message" ending in CR LF. In any other mode (0 is off)
// the log only remembers the message. Callable from any thread: one lock keeps
// the lines of different threads apart.
class CErrorLog
{
  public:
    CErrorLog() : m_nMode(1) {}
    virtual ~CErrorLog() {}

    // printf-style; the whole message is written, however long.
    virtual int Out(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    virtual int OutInt(int value);
    // 0 when written or when the mode writes nothing; 1 when the log file could
    // not be opened or written.
    virtual int OutString(std::string text);
    virtual int SetMode(int mode);
    virtual std::string GetLastMessage();

    // The file the lines go to (tests point it elsewhere).
    void SetFileName(const std::string& name);
    // Sends the lines to the sink instead of the file; null goes back to the
    // file. The sink must outlive its installation.
    void SetSink(CErrorLogSink* sink);

  private:
    std::mutex m_lock;
    int m_nMode;
    std::string m_strLastMessage;
    std::string m_strFileName = "ErrorLog.txt";
    CErrorLogSink* m_lpSink = nullptr;
};

// The one error log of the process.
extern CErrorLog Err;
