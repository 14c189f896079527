/*
 * Holds the known products and picks one for a request, by default, by exact model name or by a
 * model name found in a description.
 */
#include "kvcore/productcontext.h"

#include "kvcore/productloader.h"

namespace kvcore {

ProductContext ProductContext::WithBuiltInProducts() {
    ProductContext context;
    context.AddProduct(LoadEmbeddedDemoProduct());
    return context;
}

// product is cleared first and, on a match, gets a copy of the product. Model and request are
// trimmed and compared in upper case. Products with blank models are skipped, the first match
// wins, and any other kind returns false.
bool ProductContext::Initialize(int kind, const CKString& text, std::optional<ProductData>& product) const {
    product.reset();
    if (kind == kDefaultProduct) {
        product = default_;
        return product.has_value();
    }
    CKString wanted = text;
    wanted.TrimLeft();
    wanted.TrimRight();
    if (wanted.IsBlank()) {
        return false;
    }
    wanted.MakeUpper();
    for (const ProductData& candidate : products_) {
        CKString model = candidate.GetModelName();
        model.MakeUpper();
        if (model.IsBlank()) {
            continue;
        }
        const bool matches = kind == kByModel ? wanted == model : kind == kByDescription && wanted.Find(model) >= 0;
        if (matches) {
            product = candidate;
            return true;
        }
    }
    return false;
}

} // namespace kvcore
