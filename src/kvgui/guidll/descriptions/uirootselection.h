// Which root description a showing gets, by mode, product flavour, workflow and explorer
// context.
#pragma once

#include "guidll/uidescriptionrecords.h"
#include "guidll/uienums.h"

namespace UIDescriptions {

// Null when no root description fits (the description is then empty).
const UIRootRecord* SelectRoot(UIMode mode, int flavour, Workflow workflow, Application::ExplorerContext context);

} // namespace UIDescriptions
