/*
 * Reads a scene script line by line and hands each line to the target. A line matching a command
 * keyword runs that command, and any other line that is not a comment becomes text. Step reads
 * until a wait, a text line, a hold from the target, or the end of the file; later Steps only test
 * the wait.
 */
#include "game/script/CSceneScript.h"

#include "log/CErrorLog.h"
#include "app/TimeBase.h"
#include "file/CLineParser.h"
#include "game/script/IScriptTarget.h"

int CSceneScript::Load(const std::string& path)
{
    m_file.Close();
    m_bWaiting = false;
    m_nLineNo = 0;
    const int result = m_file.Read(path);
    m_bLoaded = result == 0;
    // A failed read counts as the end, so the next Step reports ScriptEnded at once.
    m_bAtEnd = !m_bLoaded;
    return result;
}

void CSceneScript::Step(IScriptTarget& target)
{
    if (m_bWaiting) {
        // Elapsed time modulo 2^32: a wait begun just before the clock wraps still lasts its length.
        if (!m_bKeyWait && TimeBaseNow() - m_dwWaitStart > m_dwWaitLength) m_bWaiting = false;
        return;
    }
    for (;;) {
        // HoldStep is asked before every line, so the target can pause the reading mid-run.
        if (target.HoldStep()) return;
        char line[kMaxLine + 2];
        const int read = m_bAtEnd ? 1 : m_file.ReadLine(line, sizeof line);
        if (read != 0) {
            if (read == 2)
                Err.Out("CSceneScript::Stepで%sの%d行目が長すぎます(255文字以上)", m_file.GetName().c_str(),
                        m_nLineNo + 1);
            m_bAtEnd = true;
            target.ScriptEnded();
            return;
        }
        ++m_nLineNo;

        CLineParser parser;
        parser.SetLine(line);
        // The first matching keyword in table order wins.
        if (parser.MatchKeyword("//")) continue;
        const SScriptCommand* command = nullptr;
        for (const SScriptCommand& c : m_commands)
            if (parser.MatchKeyword(c.keyword)) {
                command = &c;
                break;
            }
        if (!command) {
            UnescapeNewlines(line);
            target.Text(line);
            return;
        }
        const SScriptFlow flow = command->run(target, parser);
        if (flow.flow == EScriptFlow::Next) continue;
        // A key wait has no timeout, since the timed test above never clears it.
        m_bWaiting = true;
        m_bKeyWait = flow.flow == EScriptFlow::KeyWait;
        m_dwWaitStart = TimeBaseNow();
        // A negative length ends at the next step, as a deadline in the past would.
        m_dwWaitLength = static_cast<DWORD>(flow.waitMs < 0 ? 0 : flow.waitMs);
        return;
    }
}
