/*
 * Formats the identifier as its name, or as its number when it has no name.
 */
#include "kvcore/valueid.h"

CKString ValueId::GetAsCpssString() const { return name_.empty() ? CKString(std::to_string(value_)) : CKString(name_); }
