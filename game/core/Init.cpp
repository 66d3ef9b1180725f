/*
 * Brings up the platform's analytics when the engine calls Start.
 */
#include "game/core/Init.h"

#include "engine/platform/Platform.h"

void Init::Start() {
    engine::Platform::Analytics().Initialize();
}
