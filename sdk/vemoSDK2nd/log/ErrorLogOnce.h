#pragma once

#include <string>

// Lines of the error log written once in a session: a fault met at every open
// of a file (a cut sound, a broken archive, a spoilt layout) is logged at its
// first meeting only. A session ends when the log's sink is installed or
// removed (CErrorLog::SetSink), so each test that reads the log starts anew.

// printf-style, like CErrorLog::Out on the process's log, unless the same
// message was written through ErrOutOnce in this session: then nothing is
// written and the result is 2. Otherwise the result of CErrorLog::OutString.
int ErrOutOnce(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// As ErrOutOnce, but the message is held back when a message with the same
// key was written in this session (one line for each broken archive, naming
// the first of its files that was looked for).
int ErrOutOnceFor(const std::string& key, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Starts a new session: every message may be written once again.
void ErrForgetOnce();
