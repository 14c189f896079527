// Checks description tables before anyone relies on them: every list is well formed (no negative
// count, no positive count without a pointer), container kinds hold a nested container, menus
// do not nest into themselves. Also collects every string id the tables name, so that a test can
// hold them against the product's string tables.
#pragma once

#include "guidll/uidescriptionrecords.h"

#include <set>
#include <string>
#include <vector>

class UIDescriptionCheck {
public:
    void checkRoot(const UIRootRecord& root, const std::string& name);

    const std::vector<std::string>& problems() const { return problems_; }
    const std::set<std::uint32_t>& stringIds() const { return stringIds_; }

private:
    template <class T>
    bool checkList(const UIRecordList<T>& list, const std::string& where);
    void checkTitle(const UITitle& title, const std::string& where);
    void checkString(std::uint32_t id);
    void checkContainer(const UIContainerRecord& container, const std::string& where, int depth);
    void checkMolecule(const UIMoleculeRecord& molecule, const std::string& where, int depth);
    void checkControl(const UIControlRecord& control, const std::string& where, int depth);
    void checkMenu(const UIMenuSectionRecord& section, const std::string& where, int depth);

    std::vector<std::string> problems_;
    std::set<std::uint32_t> stringIds_;
};
