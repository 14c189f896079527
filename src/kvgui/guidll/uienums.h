// The 32-bit enumerations the host and the module pass around: how the user interface is shown,
// the workflow, the explorer context and pop-up dialog identifiers. Only the numbers matter; the
// names are ours.
#pragma once

#include <cstdint>

enum UIMode : std::int32_t {
    UIModePreferences = 0, // printing preferences pages
    UIModeProperties = 1,  // printer properties pages
    UIModePopup = 2,       // pop-up dialogs and pop-up property sheets only
    UIModeDialog = 3,      // one modal pop-up dialog (runAsDialog)
    UIModeStartUpSheet = 4 // own property sheet after the start-up check
};

enum Workflow : std::int32_t {
    WorkflowStandard = 0,
    WorkflowApplication = 1,
    WorkflowExplorer = 2 // selects the workflow's own descriptions
};

namespace Application {
enum ExplorerContext : std::int32_t { ExplorerContextFolder = 0, ExplorerContextFile = 1, ExplorerContextNone = 2 };
} // namespace Application

// The identifier of a pop-up dialog or pop-up property-sheet description.
using DialogId = std::uint32_t;
