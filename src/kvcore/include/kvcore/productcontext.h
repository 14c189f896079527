// ProductContext: the printer products a device can be matched with, handed to the device status
// objects and to the module's device list as their context handle.
#pragma once

#include "kvcore/productdata.h"
#include "kvutil/ckstring.h"

#include <optional>
#include <vector>

namespace kvcore {

class ProductContext {
public:
    // How Initialize matches a device with a product.
    enum Kind {
        kDefaultProduct = 4, // the context's own product, when it has one (the text is not used)
        kByModel = 6,        // the text is a model name: equal to the product's, case ignored
        kByDescription = 7,  // the text is a device description that contains the product's model name
    };

    void AddProduct(ProductData product) { products_.push_back(std::move(product)); }
    void SetDefaultProduct(ProductData product) { default_ = std::move(product); }
    // The built-in demo printer and nothing else.
    static ProductContext WithBuiltInProducts();

    // Product data for a device. True, with product set, when a product matches.
    bool Initialize(int kind, const CKString& text, std::optional<ProductData>& product) const;

private:
    std::vector<ProductData> products_;
    std::optional<ProductData> default_;
};

} // namespace kvcore
