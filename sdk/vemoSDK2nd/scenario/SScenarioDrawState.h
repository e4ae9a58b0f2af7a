#pragma once

#include "platform/Types.h"

#include <cstdint>

// The scenario engine's display state as a saved game keeps it: 162 32-bit
// words, stored little-endian (648 bytes) in the order of the fields below.
struct SScenarioDrawState
{
    static constexpr int kWords = 162;
    static constexpr int kBytes = kWords * 4;

    // A fade counter: current value, start, end, step, and 1 when it runs
    // back towards its start (0 forward).
    struct SFade
    {
        std::int32_t nCurrent;
        std::int32_t nStart;
        std::int32_t nEnd;
        std::int32_t nStep;
        std::int32_t nBack;
    };
    struct SStandChara
    {
        std::int32_t nImage;
        SFade fade;
        std::int32_t nTransition;
    };
    struct SEffectLayer
    {
        std::int32_t nEnable; // 0 or 1
        std::int32_t nKind;
        std::int32_t nBackground; // -1 none
        std::int32_t nStart;
        std::int32_t nEnd;
        std::int32_t nStep;
        std::int32_t nCurrent;
    };

    std::int32_t nAutoPlayReload;
    std::int32_t nAutoPlayCount;
    SStandChara aStandChara[3];
    std::int32_t nFaceMark; // face mark 0 only
    std::int32_t nNamePlate;
    std::int32_t nBG;
    SFade bgFade;
    std::int32_t nBGTransition;
    std::int32_t nBGM;
    std::int32_t nBGMLoop; // 0 or 1
    std::int32_t anGameOption[16];
    SEffectLayer aEffect[16];

    // The 648 bytes of the saved form.
    void ToBytes(BYTE* out) const;
    void FromBytes(const BYTE* in);

    // A game's context of kContextWords ints: the 162 words in entries 0 to
    // 161, the rest 0 (ToContext writes them as 0, FromContext ignores them).
    static constexpr int kContextWords = 256;
    void ToContext(int* out) const;
    void FromContext(const int* in);
};
