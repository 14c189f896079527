// Failures the data model raises.
#pragma once

#include "kvutil/korvanexception.h"

KV_DEFINE_EXCEPTION(ExceptionFeatureNotSupported); // the product has no such feature (or item)
KV_DEFINE_EXCEPTION(ExceptionInvalidFeatureValue); // a value the feature does not define
KV_DEFINE_EXCEPTION(ExceptionWrongFeatureKind);    // e.g. an option reference to an integer feature
KV_DEFINE_EXCEPTION(ExceptionTransactionOrder);    // transactions closed out of order
KV_DEFINE_EXCEPTION(ExceptionNotificationLoop);    // observers or constraints that never settle
KV_DEFINE_EXCEPTION(ExceptionJobSettingsFile);     // a job-settings file that cannot be used at all
