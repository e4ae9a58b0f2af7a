// Runs an arbitrary scene script held in memory through the interpreter with
// each of the three scenes' command tables (ending demo, end credits, telop)
// to its end, ending every wait at once, and checks what the commands hand on.
#include "log/CErrorLog.h"
#include "file/CFile.h"
#include "game/script/CSceneScript.h"
#include "game/script/IScriptTarget.h"
#include "fuzz/support/QuietLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Touches every argument so that the sanitizers see each of them.
class Target : public IScriptTarget
{
  public:
    void Background(const std::string& f) override { Text(f); }
    void Music(const std::string& f) override { Text(f); }
    void Preload(const std::string& f) override { Text(f); }
    void CutIn(const std::string& f, std::optional<int> x, std::optional<int> y) override
    {
        Text(f);
        sum += x.value_or(0) ^ y.value_or(0);
    }
    void LayerIn(std::optional<int> l, const std::string& f, std::optional<int> x, std::optional<int> y,
                 std::optional<int> p) override
    {
        Text(f);
        sum += l.value_or(0) ^ x.value_or(0) ^ y.value_or(0) ^ p.value_or(0);
    }
    void Text(const std::string& t) override
    {
        // A text line is a line of the buffer: never longer than the longest line read.
        if (t.size() > CSceneScript::kMaxLine) std::abort();
        for (char c : t)
            sum += static_cast<unsigned char>(c);
    }
    void ScriptEnded() override { ended = true; }

    unsigned sum = 0;
    bool ended = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietErrorLog();
    std::vector<std::uint8_t> block(data, data + size);
    const std::string name = CFile::RegisterMemoryBlock(block.data(), static_cast<DWORD>(block.size()));
    for (auto table : {EdDemoCommands(), EndCreditCommands(), TelopCommands()}) {
        CSceneScript script(table);
        script.Load(name); // an empty block may not register: then the script is empty
        Target target;
        // Every step reads at least one line, so the script ends within a step per byte.
        for (std::size_t step = 0; step <= size + 1 && !target.ended; ++step) {
            script.Step(target);
            script.EndWait();
        }
        if (!target.ended) std::abort();
    }
    CFile::UnregisterMemoryBlock(block.data());
    return 0;
}
