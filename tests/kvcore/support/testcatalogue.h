// A small printer catalogue for data-model tests, and an observer that records what it gets.
#pragma once

#include "kvcore/datamodel.h"
#include "kvcore/eventwithfeaturenotification.h"
#include "kvcore/featurechangenotification.h"
#include "kvcore/iobserver.h"
#include "kvcore/notificationbundle.h"

#include <functional>
#include <string>
#include <vector>

namespace kvtest {

// Feature numbers of the test catalogue.
enum : int {
    kJobType = 36,   // option: 7890 normal, 7891 secure, 7903 stored
    kDuplex = 46,    // option: 5420 one-sided, 5421 long edge, 5422 short edge
    kFold = 144,     // option: 6101 none, 6102 C-fold, 6103 Z-fold
    kStaple = 410,   // option: 6001 none, 6002 top left, 6003 dual
    kBooklet = 216,  // Boolean
    kCopies = 60,    // integer 1..999
    kJobName = 65,   // string, at most 20 characters of [A-Za-z0-9 ]
    kPasscode = 638, // bytes
    kWidth = 300,    // dimension in millimetres
    kPages = 301,    // range
    kOutput = 186,   // option 5950..5953, at the root and in group 197
    kOutputGroup = 197,
    kMailbox = 202,      // group holding the list 203
    kMailboxItems = 203, // list of values; items hold 640 and 641
    kItemPasscode = 640,
    kItemColor = 641, // option 7001 colour, 7002 mono
    kPhrases = 728,   // list of plain string items
    kCodes = 1006,    // list of plain option items (10327, 10328, 10329)
    kPaper = 710,     // option that accepts user-defined values
};

// Constraints: duplex (5421, 5422) disables C-fold and Z-fold (message 100); the secure job type
// disables one-sided duplex (message 101); booklet hides the stapler (message 102).
kvcore::ProductCatalogue makeCatalogue();
ProductStringLoader makeStrings(const kvcore::ProductCatalogue& catalogue);

struct RecordedChange {
    int instance = 0;
    int kind = 0;
    FeatureIdWithContext path;
};

class Recorder : public IObserver {
public:
    explicit Recorder(std::string name = {}, std::vector<std::string>* order = nullptr)
        : name_(std::move(name)), order_(order) {}

    void ProcessNotification(const INotification& notification, unsigned int) override;

    std::vector<std::vector<RecordedChange>> bundles;
    std::vector<int> events;
    std::vector<FeatureIdWithContext> eventFeatures;
    std::function<void(const INotification&)> onNotify;

    std::vector<RecordedChange> all() const;
    bool saw(int feature, int instance, int kind) const;

private:
    std::string name_;
    std::vector<std::string>* order_;
};

} // namespace kvtest
