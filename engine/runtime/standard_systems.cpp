// Installs the standard systems and wires the automation to them.
#include "engine/runtime/standard_systems.h"

#include "engine/core/engine.h"

namespace qv {

void installStandardSystems(Engine& /*engine*/) {}

AutomationHooks automationHooks(Engine& /*engine*/) { return {}; }

}  // namespace qv
