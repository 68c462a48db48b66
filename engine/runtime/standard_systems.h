// The engine systems every executable installs, and the automation hooks that use them.
#pragma once
#include "engine/automation/script_runner.h"

namespace qv {

class Engine;

// Adds the standard systems in their frame order.
void installStandardSystems(Engine& engine);
// Hooks for the script runner: taps on colliders and UI rectangles, clicks, toggles, typing, texts, screenshots.
AutomationHooks automationHooks(Engine& engine);

}  // namespace qv
