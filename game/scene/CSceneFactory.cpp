/*
 * Defines the virtual destructor out of line, so deleting a factory through the base pointer runs
 * the derived destructor.
 */
#include "game/scene/CSceneFactory.h"

CSceneFactory::~CSceneFactory() = default;
