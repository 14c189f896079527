// The root descriptions of every flavour and mode, defined one source per flavour
// (uiflavourNNNN.cpp) plus the shared roots (uirootdescriptions.cpp).
#pragma once

#include "guidll/uidescriptionrecords.h"

#include <span>

namespace UIDescriptions {

extern const UIRootRecord kRootOffice[2];        // flavour 8430, modes 0 and 1
extern const UIRootRecord kRootEnterprise[2];    // flavour 8431
extern const UIRootRecord kRootCompact[2];       // flavour 8432
extern const UIRootRecord kRootProduction[2];    // flavour 8433
extern const UIRootRecord kRootGraphicArts[2];   // flavour 8434
extern const UIRootRecord kRootPopups;           // mode 2, every flavour but 8432
extern const UIRootRecord kRootDialog;           // mode 3, every flavour but 8432
extern const UIRootRecord kRootWorkflowPopups;   // workflow 2, mode 2
extern const UIRootRecord kRootWorkflowExplorer; // workflow 2, mode 1, explorer context 0 or 1

struct NamedRoot {
    const char* name;
    const UIRootRecord* root;
};

// Every root description, for checks and tools.
std::span<const NamedRoot> AllRoots();

} // namespace UIDescriptions
