#pragma once
// Everything a scene script needs from the engine core.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
