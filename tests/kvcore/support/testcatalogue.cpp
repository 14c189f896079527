/*
 * Builds the small catalogue that the data-model tests share, its message strings, and the
 * Recorder observer's handling of notifications. makeCatalogue pushes feature definitions of each
 * kind through the feature and option helpers, then adds three constraints built by constraint.
 * makeStrings parses the texts for the message ids that those constraints and Staple use. Recorder
 * sorts each notification by its dynamic type, storing a bundle's feature changes as one vector
 * per delivery and keeping event ids; all and saw search what was recorded.
 */
#include "testcatalogue.h"

#include <utility>

namespace kvtest {

using kvcore::ConditionTerm;
using kvcore::ConstraintDefinition;
using kvcore::FeatureDefinition;
using kvcore::FeatureKind;

namespace {

// Sets only id, name and kind; every other field keeps the default from FeatureDefinition.
FeatureDefinition feature(int id, std::string name, FeatureKind kind) {
    FeatureDefinition def;
    def.id = id;
    def.name = std::move(name);
    def.kind = kind;
    return def;
}

FeatureDefinition option(int id, std::string name, std::vector<std::pair<int, std::string>> values, int initial) {
    FeatureDefinition def = feature(id, std::move(name), FeatureKind::Option);
    for (auto& [value, valueName] : values) {
        kvcore::ValueDefinition v;
        v.id = value;
        v.name = valueName;
        // The display string widens the name one char at a time and appends " text", so "Normal"
        // shows as L"Normal text"; the names must be ASCII for the wide text to match.
        v.displayString = std::wstring(valueName.begin(), valueName.end()) + L" text";
        def.values.push_back(v);
    }
    // initial is stored as the default value without a check that it is one of values.
    def.defaultValue = initial;
    return def;
}

// Builds a rule whose target path is a single root feature and whose anyOf holds one group with
// one Equal term comparing feature when with whenValues; the effect keeps the ConstraintDefinition
// default unless the caller changes it.
ConstraintDefinition constraint(std::string name, int target, std::vector<int> values, int when,
                                std::vector<long long> whenValues, int message) {
    ConstraintDefinition def;
    def.name = std::move(name);
    def.targetPath = {target};
    def.targetValues = std::move(values);
    def.messageId = message;
    def.anyOf = {{ConditionTerm{{when}, kvcore::Comparison::Equal, std::move(whenValues)}}};
    return def;
}

} // namespace

kvcore::ProductCatalogue makeCatalogue() {
    kvcore::ProductCatalogue catalogue;
    auto& f = catalogue.features;
    f.push_back(option(kJobType, "JobType", {{7890, "Normal"}, {7891, "Secure"}, {7903, "Stored"}}, 7890));
    f.push_back(option(kDuplex, "Duplex", {{5420, "OneSided"}, {5421, "LongEdge"}, {5422, "ShortEdge"}}, 5420));
    f.push_back(option(kFold, "Fold", {{6101, "NoFold"}, {6102, "CFold"}, {6103, "ZFold"}}, 6101));
    f.push_back(option(kStaple, "Staple", {{6001, "NoStaple"}, {6002, "TopLeft"}, {6003, "Dual"}}, 6001));
    // f.back() is the definition just pushed, so the info message id 200 goes to Staple.
    f.back().infoMessageId = 200;
    f.push_back(feature(kBooklet, "Booklet", FeatureKind::Boolean));
    FeatureDefinition copies = feature(kCopies, "Copies", FeatureKind::Integer);
    copies.minimum = 1;
    copies.maximum = 999;
    copies.defaultInteger = 1;
    f.push_back(copies);
    FeatureDefinition name = feature(kJobName, "JobName", FeatureKind::String);
    name.maximumCharacters = 20;
    // Only ASCII letters, digits and space are accepted, up to the 20 characters set above.
    name.supportedCharacters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";
    f.push_back(name);
    f.push_back(feature(kPasscode, "Passcode", FeatureKind::Bytes));
    FeatureDefinition width = feature(kWidth, "Width", FeatureKind::Dimension);
    width.dimensionUnits = 2; // millimetres
    width.minimum = 100;
    width.maximum = 320;
    width.defaultInteger = 210;
    f.push_back(width);
    FeatureDefinition pages = feature(kPages, "Pages", FeatureKind::Range);
    pages.minimum = 1;
    pages.maximum = 9999;
    pages.defaultInteger = 1;
    // The default range runs from defaultInteger 1 to defaultRangeTo 1, inside the 1 to 9999
    // limits.
    pages.defaultRangeTo = 1;
    f.push_back(pages);
    f.push_back(option(kOutput, "Output", {{5950, "Bin1"}, {5951, "Bin2"}, {5952, "Bin3"}, {5953, "Bin4"}}, 5950));
    FeatureDefinition group = feature(kOutputGroup, "OutputGroup", FeatureKind::ListOfFeatures);
    // Listing Output's id as a member is what puts a second Output, with the same number 186,
    // inside the group.
    group.memberFeatures = {kOutput};
    f.push_back(group);
    FeatureDefinition mailbox = feature(kMailbox, "Mailbox", FeatureKind::ListOfFeatures);
    mailbox.memberFeatures = {kMailboxItems};
    f.push_back(mailbox);
    FeatureDefinition items = feature(kMailboxItems, "MailboxItems", FeatureKind::ListOfValues);
    items.memberFeatures = {kItemPasscode, kItemColor};
    // Each item holds an ItemPasscode and an ItemColor, and the list starts with one item.
    items.defaultItemCount = 1;
    f.push_back(items);
    f.push_back(feature(kItemPasscode, "ItemPasscode", FeatureKind::Bytes));
    f.push_back(option(kItemColor, "ItemColor", {{7001, "Colour"}, {7002, "Mono"}}, 7001));
    f.push_back(feature(kPhrases, "Phrases", FeatureKind::ListOfValues));
    FeatureDefinition codes = option(kCodes, "Codes", {{10327, "Prompt"}, {10328, "Fixed"}, {10329, "Card"}}, 10327);
    // Built as an option to get its three values, then switched to a list of values, so each item
    // is drawn from 10327, 10328 and 10329.
    codes.kind = FeatureKind::ListOfValues;
    f.push_back(codes);
    FeatureDefinition paper = option(kPaper, "Paper", {{7300, "Plain"}, {7301, "Heavy"}}, 7300);
    paper.supportsUserDefinedValues = true;
    f.push_back(paper);

    catalogue.constraints.push_back(constraint("duplex-fold", kFold, {6102, 6103}, kDuplex, {5421, 5422}, 100));
    catalogue.constraints.push_back(constraint("secure-duplex", kDuplex, {5420}, kJobType, {7891}, 101));
    ConstraintDefinition booklet = constraint("booklet-staple", kStaple, {}, kBooklet, {1}, 102);
    // No target values are passed and the effect is switched to Hide; the Boolean Booklet is
    // compared against the value 1.
    booklet.effect = kvcore::ConstraintEffect::Hide;
    catalogue.constraints.push_back(booklet);
    return catalogue;
}

ProductStringLoader makeStrings(const kvcore::ProductCatalogue& catalogue) {
    // Each line is a message id followed by its text; the ids match the three constraints'
    // messageId values and Staple's infoMessageId, and "test.strings" is passed as the table's
    // name.
    return ProductStringLoader(catalogue, StringTable::Parse("100 Folding needs one-sided printing\n"
                                                             "101 Secure jobs print on both sides\n"
                                                             "102 Booklets are stapled by the booklet maker\n"
                                                             "200 Stapling needs the finisher\n",
                                                             "test.strings"));
}

void Recorder::ProcessNotification(const INotification& notification, unsigned int) {
    // order_ is optional; when it is set, each delivery appends this recorder's name, so several
    // recorders sharing one vector show the order in which they were called.
    if (order_) {
        order_->push_back(name_);
    }
    if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        std::vector<RecordedChange> entries;
        for (auto it = bundle->GetIterator(); it.MoreNotifications();) {
            // Each member is cast by reference, so any notification in a bundle that is not a
            // FeatureChangeNotification throws std::bad_cast.
            const auto& change = dynamic_cast<const FeatureChangeNotification&>(it.GetNext());
            entries.push_back({change.GetSettingsInstanceId().GetSettingsEnum(),
                               change.GetFeatureChangeId().GetFeatureChangeEnum(), change.GetSettingIdWithContext()});
        }
        // One entry per bundle, so bundles.size() counts deliveries and each entry keeps the order
        // of its changes.
        bundles.push_back(std::move(entries));
    } else if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        events.push_back(event->GetEventId().GetEventEnum());
        // A feature path is added only for events that carry one, so events and eventFeatures line
        // up by index only when every event carries a feature.
        if (const auto* withFeature = dynamic_cast<const EventWithFeatureNotification*>(event)) {
            eventFeatures.push_back(withFeature->GetFeatureIdWithContext());
        }
    }
    // onNotify runs after recording, so a callback already sees this notification counted.
    if (onNotify) {
        onNotify(notification);
    }
}

// Joins the bundles in delivery order, so changes from separate commits appear as one sequence.
std::vector<RecordedChange> Recorder::all() const {
    std::vector<RecordedChange> flat;
    for (const auto& bundle : bundles) {
        flat.insert(flat.end(), bundle.begin(), bundle.end());
    }
    return flat;
}

// Compares the path's GetSetting number, the settings instance and the change kind; all() is
// rebuilt on every call.
bool Recorder::saw(int feature, int instance, int kind) const {
    for (const RecordedChange& change : all()) {
        if (change.path.GetSetting() == feature && change.instance == instance && change.kind == kind) {
            return true;
        }
    }
    return false;
}

} // namespace kvtest
