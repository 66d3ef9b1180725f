#pragma once
// Common base of the laid tile and the bridge tile; lets code ask "is this a tile?".
#include "engine/Component.h"

class HexagonBase : public engine::Component {};
