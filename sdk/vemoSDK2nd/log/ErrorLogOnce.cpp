/*
 * Keeps, under its own lock, the set of keys of the messages already written. A message goes to
 * the process log only when its key is new, and ErrForgetOnce empties the set.
 */
#include "log/ErrorLogOnce.h"

#include "log/CErrorLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

std::mutex g_lock;
// The keys of the messages written in this session.
std::set<std::string> g_written;

std::string Format(const char* format, va_list args)
{
    va_list again;
    va_copy(again, args);
    std::string text;
    // The first pass, with a null buffer, only measures; an empty format or a failed one gives an
    // empty text.
    const int n = std::vsnprintf(nullptr, 0, format, args);
    if (n > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(again);
    return text;
}

// Writes the text unless the key was met in this session.
int WriteOnce(const std::string& key, std::string text)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        // The key is recorded before the write, so it stays recorded even when writing to the log
        // fails.
        if (!g_written.insert(key).second) return 2;
    }
    return Err.OutString(std::move(text));
}

} // namespace

int ErrOutOnce(const char* format, ...)
{
    // A null format writes nothing and reports 2, as a repeat does.
    if (format == nullptr) return 2;
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    const std::string key = "\n" + text; // apart from the keys of ErrOutOnceFor
    return WriteOnce(key, std::move(text));
}

int ErrOutOnceFor(const std::string& key, const char* format, ...)
{
    if (format == nullptr) return 2;
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    return WriteOnce(key, std::move(text));
}

void ErrForgetOnce()
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_written.clear();
}
