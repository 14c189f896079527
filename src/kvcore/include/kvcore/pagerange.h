// A run of pages, first to last inclusive (page numbers start at 1).
#pragma once

class PageRange {
public:
    constexpr PageRange(unsigned int first, unsigned int last) : first_(first), last_(last) {}
    constexpr unsigned int GetFirst() const { return first_; }
    constexpr unsigned int GetLast() const { return last_; }
    constexpr bool IsReversed() const { return first_ > last_; }
    friend constexpr bool operator==(PageRange, PageRange) = default;

private:
    unsigned int first_;
    unsigned int last_;
};
