#pragma once

#include <span>

class CLineParser;
class IScriptTarget;

// What a command line does after its keyword: reads its arguments from the
// parser and calls the target. The result says how the step goes on.
enum class EScriptFlow {
    Next,    // read the next line
    Wait,    // "#wait": wait the milliseconds in `waitMs`, end the step
    KeyWait, // "#keywait": wait for the player, end the step
};

struct SScriptFlow
{
    EScriptFlow flow = EScriptFlow::Next;
    int waitMs = 0;
};

using ScriptCommandRun = SScriptFlow (*)(IScriptTarget& target, CLineParser& args);

// One entry of a command table: the keyword (compared as a prefix without
// regard to case) and what it does.
struct SScriptCommand
{
    const char* keyword;
    ScriptCommandRun run;
};

// The command tables of the three script scenes, in the order their keywords
// are tried: the first keyword that the line begins with wins, so every
// keyword stands before the keywords that are prefixes of it ("#bgmFadeOut"
// before "#bgm" before "#bg", "#bgclear" before "#bg", "#soundwait" before
// "#sound", "#SetFillColor" before "#se").
std::span<const SScriptCommand> EdDemoCommands();
std::span<const SScriptCommand> EndCreditCommands();
std::span<const SScriptCommand> TelopCommands();
