/*
 * Maps an effect kind to its constructor through a table of makers indexed by kind; CreateEffect
 * checks the range and calls the maker, which allocates without throwing.
 */
#include "game/effect/CMyScenarioEffectFactory.h"

#include "game/effect/CEffect1a.h"
#include "game/effect/CEffect1b.h"
#include "game/effect/CEffect2.h"
#include "game/effect/CEffect3.h"
#include "game/effect/CEffect4.h"
#include "game/effect/CEffect5.h"
#include "game/effect/CEffect6.h"
#include "game/effect/CEffect7.h"
#include "game/effect/CEffect8.h"
#include "game/effect/CEffect9.h"

#include <iterator>
#include <new>

namespace {

template <class Effect> CScenarioEffect* Make()
{
    // The nothrow new gives null instead of throwing when memory runs out, and CreateEffect passes
    // that null on.
    return new (std::nothrow) Effect;
}

// The effect of each kind, in kind order.
CScenarioEffect* (*const kMakers[])() = {
    Make<CEffect1a>, Make<CEffect1b>, Make<CEffect2>, Make<CEffect3>, Make<CEffect4>,
    Make<CEffect5>,  Make<CEffect6>,  Make<CEffect7>, Make<CEffect8>, Make<CEffect9>,
};

} // namespace

CScenarioEffect* CMyScenarioEffectFactory::CreateEffect(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kMakers))) return nullptr;
    return kMakers[kind]();
}
