#pragma once

#include "file/CFile.h"
#include "game/script/SceneScriptCommands.h"
#include "platform/Types.h"

#include <span>
#include <string>

class IScriptTarget;

// The interpreter of a scene script (".ssf"): a Shift-JIS text of CR LF
// lines, each a comment ("//" after optional blanks, tabs or commas), a
// command of the scene's table, or a line of text (any other line, also an
// empty one or one that begins with "#" and names no command).
//
// One Step runs every command up to and including the next text line, or up
// to a wait. A wait measures the time since it began on the kit's 32-bit
// millisecond clock (modulo 2^32, so it works across the clock's wrap); a key
// wait has no time limit and lasts until EndWait.
//
// A line of 255 characters or more cannot be read: the script ends there, as
// at the end of the file, and the file and line number are logged.
class CSceneScript
{
  public:
    explicit CSceneScript(std::span<const SScriptCommand> commands) : m_commands(commands) {}

    // Reads the whole file and starts at its first line; CFile::Read's result.
    // A file that cannot be read leaves an empty script.
    int Load(const std::string& path);
    // Runs one step (see above). While a wait is pending, the step only ends
    // the wait when its time has passed, and does nothing else.
    void Step(IScriptTarget& target);

    bool IsWaiting() const { return m_bWaiting; }
    // Ends a pending wait (a click in the telop).
    void EndWait() { m_bWaiting = false; }
    // The number of the line read last (1 for the first).
    int GetLineNo() const { return m_nLineNo; }

    // The longest line the interpreter reads, without its CR LF.
    static constexpr int kMaxLine = 254;

  private:
    std::span<const SScriptCommand> m_commands;
    CFile m_file;
    bool m_bLoaded = false;
    bool m_bAtEnd = false;
    int m_nLineNo = 0;
    bool m_bWaiting = false;
    bool m_bKeyWait = false;
    DWORD m_dwWaitStart = 0;
    DWORD m_dwWaitLength = 0;
};
