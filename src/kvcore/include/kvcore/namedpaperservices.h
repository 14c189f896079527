// The named papers the product knows: the values of its paper feature (by default 168, the paper
// size) with the texts shown for them, and a look-up by symbolic name.
#pragma once

#include "kvcore/productcatalogue.h"
#include "kvcore/productstringloader.h"

#include <optional>
#include <string>
#include <vector>

struct NamedPaper {
    int value = 0;    // value enum of the paper
    std::string name; // symbolic name, e.g. "A4"
    CKString displayString;
};

class NamedPaperServices {
public:
    static constexpr int kPaperSize = 168;

    // Reads the papers once; hidden values are not offered and so not listed. A product without
    // the feature (or whose feature is not an option) knows no papers.
    NamedPaperServices(const kvcore::ProductCatalogue& catalogue, const ProductStringLoader& strings,
                       int paperFeature = kPaperSize);

    // In catalogue order.
    const std::vector<NamedPaper>& GetNamedPapers() const { return papers_; }
    // Exact, case-sensitive match on the symbolic name.
    std::optional<NamedPaper> FindByName(std::string_view name) const;

private:
    std::vector<NamedPaper> papers_;
};
