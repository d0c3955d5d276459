#pragma once

// Every signal record of the game, with the hub that carries them.
#include "core/game_signals.h"
#include "core/signal_hub.h"
#include "core/touch_signals.h"
