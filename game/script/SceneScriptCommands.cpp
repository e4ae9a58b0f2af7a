/*
 * Builds the three script scenes' command tables from one shared set of keyword entries. Each
 * entry's run function reads its arguments from the line parser in line order, with Number, Field
 * and Text turning a missing or malformed value into 0, nullopt or the empty text, then calls one
 * target operation. Every entry returns kNext except #wait and #keywait, whose flow tells the
 * interpreter to end the step. The public functions hand out spans over static arrays.
 */
#include "game/script/SceneScriptCommands.h"

#include "file/CLineParser.h"
#include "game/script/IScriptTarget.h"

#include <optional>
#include <string>

namespace {

// A number argument; 0 when it is missing or malformed.
int Number(CLineParser& args)
{
    // ReadNumber's result is not checked here, so the preset 0 is what a failed read falls back
    // to.
    int n = 0;
    args.ReadNumber(&n);
    return n;
}

// A number argument that goes into a field of the scene: nullopt keeps the field.
std::optional<int> Field(CLineParser& args)
{
    int n = 0;
    // Any nonzero result counts as failure, and the number is dropped even if n was written.
    if (args.ReadNumber(&n) != 0) return std::nullopt;
    return n;
}

// A text argument in double quotes; empty when it is missing or malformed.
std::string Text(CLineParser& args)
{
    std::string text;
    // A failed read clears the text, so a partly read string never reaches the target.
    if (args.ReadString(&text) != 0) text.clear();
    return text;
}

// A default flow: Next, with waitMs 0.
constexpr SScriptFlow kNext{};

// Each command once; the tables below put them in each scene's order.
constexpr SScriptCommand kBlack{"#black", [](IScriptTarget& t, CLineParser&) { return t.Black(), kNext; }};
// Does the same as #black, but as its own keyword it must stand before "#bg" in every table that
// has both.
constexpr SScriptCommand kBGClear{"#bgclear",
                                  [](IScriptTarget& t, CLineParser&) { return t.Black(), kNext; }};
constexpr SScriptCommand kBG{"#bg",
                             [](IScriptTarget& t, CLineParser& a) { return t.Background(Text(a)), kNext; }};
constexpr SScriptCommand kBGMFadeOut{"#bgmFadeOut",
                                     [](IScriptTarget& t, CLineParser&) { return t.BGMFadeOut(), kNext; }};
constexpr SScriptCommand kBGMReset{"#bgmReset",
                                   [](IScriptTarget& t, CLineParser&) { return t.BGMReset(), kNext; }};
constexpr SScriptCommand kBGMStop{"#bgmStop",
                                  [](IScriptTarget& t, CLineParser&) { return t.BGMStop(), kNext; }};
// "#bgm_noloop" begins with "#bgm", so it stands before kBGM in the tables that use it.
constexpr SScriptCommand kBGMNoLoop{
    "#bgm_noloop", [](IScriptTarget& t, CLineParser& a) { return t.BGMOnce(Number(a)), kNext; }};
constexpr SScriptCommand kBGM{"#bgm",
                              [](IScriptTarget& t, CLineParser& a) { return t.BGM(Number(a)), kNext; }};
constexpr SScriptCommand kMusic{"#music",
                                [](IScriptTarget& t, CLineParser& a) { return t.Music(Text(a)), kNext; }};
constexpr SScriptCommand kLoad{"#load",
                               [](IScriptTarget& t, CLineParser& a) { return t.Preload(Text(a)), kNext; }};
constexpr SScriptCommand kSetFillColor{"#SetFillColor", [](IScriptTarget& t, CLineParser& a) {
                                           // The arguments are read into locals first because C++
                                           // leaves the order of evaluating a call's arguments
                                           // unspecified; reading all three inside the call could
                                           // hand r, g and b over in another order.
                                           const int r = Number(a);
                                           const int g = Number(a);
                                           t.FillColour(r, g, Number(a));
                                           return kNext;
                                       }};
constexpr SScriptCommand kSE{"#se", [](IScriptTarget& t, CLineParser& a) { return t.SE(Number(a)), kNext; }};
constexpr SScriptCommand kSoundWait{"#soundwait",
                                    [](IScriptTarget& t, CLineParser&) { return t.SoundWait(), kNext; }};
constexpr SScriptCommand kSoundNext{"#soundnext",
                                    [](IScriptTarget& t, CLineParser&) { return t.SoundNext(), kNext; }};
constexpr SScriptCommand kSound{"#sound",
                                [](IScriptTarget& t, CLineParser& a) { return t.Sound(Number(a)), kNext; }};
constexpr SScriptCommand kVoice{"#voice",
                                [](IScriptTarget& t, CLineParser& a) { return t.Voice(Number(a)), kNext; }};
constexpr SScriptCommand kFadeIn{"#FadeIn", [](IScriptTarget& t, CLineParser&) { return t.FadeIn(), kNext; }};
constexpr SScriptCommand kFadeOut{"#FadeOut",
                                  [](IScriptTarget& t, CLineParser&) { return t.FadeOut(), kNext; }};
constexpr SScriptCommand kCutIn{"#CutIn", [](IScriptTarget& t, CLineParser& a) {
                                    // The same ordering reason: the file is read before x, and x
                                    // before y.
                                    const std::string file = Text(a);
                                    const std::optional<int> x = Field(a);
                                    t.CutIn(file, x, Field(a));
                                    return kNext;
                                }};
constexpr SScriptCommand kCutOut{"#CutOut", [](IScriptTarget& t, CLineParser&) { return t.CutOut(), kNext; }};
constexpr SScriptCommand kLayerIn{"#LayerIn", [](IScriptTarget& t, CLineParser& a) {
                                      // Read in the line's order: layer, file, x, y, phase; each
                                      // number is nullopt on its own when it fails.
                                      const std::optional<int> layer = Field(a);
                                      const std::string file = Text(a);
                                      const std::optional<int> x = Field(a);
                                      const std::optional<int> y = Field(a);
                                      t.LayerIn(layer, file, x, y, Field(a));
                                      return kNext;
                                  }};
constexpr SScriptCommand kLayerOut{
    "#LayerOut", [](IScriptTarget& t, CLineParser& a) { return t.LayerOut(Field(a)), kNext; }};
constexpr SScriptCommand kLayerScrollOn{"#LayerScrollOn", [](IScriptTarget& t, CLineParser& a) {
                                            const std::optional<int> layer = Field(a);
                                            const std::optional<int> vx = Field(a);
                                            t.LayerScrollOn(layer, vx, Field(a));
                                            return kNext;
                                        }};
constexpr SScriptCommand kLayerScrollOff{
    "#LayerScrollOff", [](IScriptTarget& t, CLineParser& a) { return t.LayerScrollOff(Field(a)), kNext; }};
constexpr SScriptCommand kTextPos{"#TextPos", [](IScriptTarget& t, CLineParser& a) {
                                      // The first number is consumed so that the second one
                                      // reaches TextPos as y.
                                      Field(a); // x is read and not used
                                      t.TextPos(Field(a));
                                      return kNext;
                                  }};
constexpr SScriptCommand kTextHalf{"#TextHalf",
                                   [](IScriptTarget& t, CLineParser&) { return t.TextHalf(), kNext; }};
constexpr SScriptCommand kTextClear{"#TextClear",
                                    [](IScriptTarget& t, CLineParser&) { return t.TextClear(), kNext; }};
constexpr SScriptCommand kTextScrollOn{
    "#TextScrollOn", [](IScriptTarget& t, CLineParser&) { return t.TextScrollOn(), kNext; }};
constexpr SScriptCommand kTextScrollOff{
    "#TextScrollOff", [](IScriptTarget& t, CLineParser&) { return t.TextScrollOff(), kNext; }};
constexpr SScriptCommand kTextSize{
    "#TextSize", [](IScriptTarget& t, CLineParser& a) { return t.TextSize(Field(a)), kNext; }};
constexpr SScriptCommand kWait{"#wait", [](IScriptTarget&, CLineParser& a) {
                                   // A missing or malformed count gives a wait of 0 milliseconds;
                                   // the interpreter still ends the step there.
                                   return SScriptFlow{EScriptFlow::Wait, Number(a)};
                               }};
constexpr SScriptCommand kKeyWait{"#keywait", [](IScriptTarget&, CLineParser&) {
                                      // A key wait carries no length; it lasts until the
                                      // interpreter's EndWait.
                                      return SScriptFlow{EScriptFlow::KeyWait, 0};
                                  }};
constexpr SScriptCommand kGameOption{"#GameOption", [](IScriptTarget& t, CLineParser& a) {
                                         // The group is consumed so that the second number reaches
                                         // PictureMark.
                                         Number(a); // the group is read and not used
                                         t.PictureMark(Number(a));
                                         return kNext;
                                     }};

// "//" comments are recognised before these tables are tried.
constexpr SScriptCommand kEdDemo[] = {
    kBlack,     kBGMFadeOut, kBGMReset, kBGM,    kBG,      kMusic, kSetFillColor, kSE,   kSoundWait,
    kSoundNext, kSound,      kVoice,    kFadeIn, kFadeOut, kCutIn, kCutOut,       kWait, kGameOption,
};

// The end credits add the stop, no-loop, preload and layer and text commands, and have no sound
// waits, voice or picture marks; "#bgmStop" and "#bgm_noloop" both stand before "#bgm".
constexpr SScriptCommand kEndCredit[] = {
    kBlack,        kBGMFadeOut,    kBGMReset,
    kBGMStop,      kBGMNoLoop,     kBGM,
    kLoad,         kBGClear,       kBG,
    kMusic,        kSetFillColor,  kSE,
    kSound,        kFadeIn,        kFadeOut,
    kCutIn,        kCutOut,        kLayerIn,
    kLayerOut,     kLayerScrollOn, kLayerScrollOff,
    kTextPos,      kTextHalf,      kTextClear,
    kTextScrollOn, kTextScrollOff, kWait,
    kTextSize,
};

// Only the telop accepts "#keywait", which is the prefix of no other keyword.
constexpr SScriptCommand kTelop[] = {
    kBlack,   kBGMFadeOut, kBGMReset,  kBGMStop,       kBGMNoLoop,
    kBGM,     kBGClear,    kBG,        kMusic,         kSetFillColor,
    kSE,      kSound,      kFadeIn,    kFadeOut,       kCutIn,
    kCutOut,  kLayerIn,    kLayerOut,  kLayerScrollOn, kLayerScrollOff,
    kTextPos, kTextHalf,   kTextClear, kTextScrollOn,  kTextScrollOff,
    kWait,    kKeyWait,
};

} // namespace

std::span<const SScriptCommand> EdDemoCommands()
{
    // The span points into a static array, so it stays valid for the whole run of the program.
    return kEdDemo;
}
std::span<const SScriptCommand> EndCreditCommands()
{
    return kEndCredit;
}
std::span<const SScriptCommand> TelopCommands()
{
    return kTelop;
}
