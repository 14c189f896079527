// The child wrappers a description wrapper owns, and the one way they are built: eagerly, in
// record order, leaving out a child whose allocation fails.
#pragma once

#include "guidll/uidescriptionrecords.h"

#include <memory>
#include <new>
#include <vector>

template <class T>
using UIOwnedList = std::vector<std::unique_ptr<T>>;

// Appends what `make` builds; a null result or an allocation failure leaves the child out.
template <class T, class Make>
void UIAppendChild(UIOwnedList<T>& children, Make&& make) {
    try {
        std::unique_ptr<T> child = make();
        if (child) {
            children.push_back(std::move(child));
        }
    } catch (const std::bad_alloc&) {
    }
}

// One wrapper of type T per record of the list.
template <class T, class Record>
UIOwnedList<T> UIWrapEach(const UIRecordList<Record>& records) {
    UIOwnedList<T> children;
    for (const Record& record : records) {
        UIAppendChild(children, [&record] { return std::make_unique<T>(record); });
    }
    return children;
}
