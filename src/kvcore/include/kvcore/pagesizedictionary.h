// Paper sizes by name: the common US and ISO sizes, plus any a product adds. Names match without
// regard to case.
#pragma once

#include "kvcore/pagesize.h"

#include <optional>
#include <string>
#include <unordered_map>

class PageSizeDictionary {
public:
    PageSizeDictionary();

    void Add(const std::string& name, PageSize size);
    std::optional<PageSize> Find(const std::string& name) const;

private:
    std::unordered_map<std::string, PageSize> sizes_;
};
