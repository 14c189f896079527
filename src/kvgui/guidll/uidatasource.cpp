/*
 * Feeds product-specific rules and derived settings into the data model. During integration it
 * adds constraint rules from the common, flavour and model groups and presets option defaults for
 * each flavour. Once current settings exist, it computes the passcode state, the tray count and
 * the product variant. The observer registrations name the changes the data model reports, and
 * ProcessNotification recomputes only what those changes affect. UpdateCurrentSettings must run
 * before notifications have any effect, because it stores the feature services that every later
 * update writes through.
 */
#include "guidll/uidatasource.h"

#include "guidll/uiconstraintgroups.h"
#include "guidll/uifeaturepath.h"
#include "handlers/uiimageshifthandler.h"
#include "handlers/uimischandler.h"
#include "handlers/uimultiunspecifiedhandler.h"
#include "handlers/uitrayhandler.h"
#include "kvcore/datamodelobserverinterfaces.h"
#include "kvcore/featurechangenotification.h"
#include "kvcore/featureservices.h"
#include "kvcore/notificationbundle.h"
#include "kvcore/sourcedataintegratorinterfaces.h"

#include <algorithm>
#include <vector>

namespace {

using namespace DataModelIds;

constexpr SettingsInstanceId kCurrent{kCurrentSettings};
constexpr SettingsInstanceId kIntegrated{kIntegratedSourceData};
// Every registration uses this one molecule priority.
constexpr ObserverPriorityEnum kPriority = kPriorityMolecule;

// Features this data source reads and writes.
constexpr int kDeviceConfiguration = 2;
constexpr int kTrayList = 192;
constexpr int kTraySetupSource = 191;
constexpr int kControllerMode = 231;
constexpr int kServerKind = 233;
constexpr int kFlavour = 285;
constexpr int kFinisherPaper = 162;
constexpr int kSecurePasscode = 638;
constexpr int kPasscodeState = 2292;
constexpr int kProductVariant = 2369;

constexpr int kFlavourCompact = 8432;

// Builds a path from a list of feature ids written outermost first.
FeatureIdWithContext path(std::initializer_list<int> features) { return FeatureIdWithContext(features); }

struct Registration {
    SettingsInstanceId instance;
    FeatureIdWithContext feature;
    int kind;                // 0: every kind of change
    bool anyContext = false; // the feature wherever it occurs
};

// Paths are written outermost first: 210/193 is feature 193 inside 210.
std::vector<Registration> integratedRegistrations() {
    return {
        {kIntegrated, path({kDeviceConfiguration}), kSettingsReplaced},
        {kIntegrated, path({36}), kValueChanged},
        {kIntegrated, path({kTraySetupSource}), kValueChanged},
        {kIntegrated, path({673}), kValueChanged},
        {kIntegrated, path({597}), kDefaultChanged},
        {kIntegrated, path({201}), kDefaultChanged},
        {kIntegrated, path({143}), kDefaultChanged},
        {kIntegrated, path({202, 203}), kDefaultChanged},
        {kIntegrated, path({926, 239}), kDefaultChanged},
        {kIntegrated, path({984, 987, 209}), kDefaultChanged},
    };
}

std::vector<Registration> currentRegistrations() {
    return {
        {kIntegrated, path({kDeviceConfiguration}), kSettingsReplaced},
        {kIntegrated, path({kTraySetupSource}), kValueChanged},
        {kIntegrated, path({143}), kDefaultChanged},
        {kIntegrated, path({984, 987, 209}), kDefaultChanged},
        // 193 lives only inside 210, and 210 only inside groups and list items (the job's paper,
        // the covers): a registration on the path 210/193 would never fire, so 193 is watched in
        // every 210 it occurs in.
        {kCurrent, path({193}), kValueChanged, true},
        {kCurrent, path({477, 210, 175}), kValueChanged},
        {kCurrent, path({936}), kValueChanged},
        {kCurrent, path({420, 419}), kValueChanged},
        {kCurrent, path({kFlavour}), 0},
        {kCurrent, path({kControllerMode}), 0},
        // 2369 is derived from 233 too; without this it would go stale when 233 changes.
        {kCurrent, path({kServerKind}), 0},
    };
}

// Chooses one of three registration forms. Any-context entries pass only the feature id and always
// a change kind. Kind 0 registers without a change filter. Any other kind filters on that kind.
void registerAll(DataModelObserverInterfaces& observers, IObserver& observer, const std::vector<Registration>& list) {
    for (const Registration& r : list) {
        if (r.anyContext) {
            observers.RegisterFeatureObserverInAnyContext(observer, r.instance, r.feature.GetFeatureId(), kPriority,
                                                          FeatureChangeId(static_cast<FeatureChangeEnum>(r.kind)));
        } else if (r.kind == 0) {
            observers.RegisterFeatureObserver(observer, r.instance, r.feature, kPriority);
        } else {
            observers.RegisterFeatureObserver(observer, r.instance, r.feature, kPriority,
                                              FeatureChangeId(static_cast<FeatureChangeEnum>(r.kind)));
        }
    }
}

// A linear scan of the product's feature catalogue.
bool hasFeature(const kvcore::ProductData& product, int feature) {
    const auto& features = product.GetCatalogue().features;
    return std::ranges::any_of(features, [feature](const kvcore::FeatureDefinition& f) { return f.id == feature; });
}

// Zero steps in the outer path are skipped; every other step and the feature itself must be in the
// catalogue. For example, a path of 210 then 193 needs both 210 and 193.
bool hasPath(const kvcore::ProductData& product, const UIFeaturePath& outer, int feature) {
    for (int step : outer.outer) {
        if (step != 0 && !hasFeature(product, step)) {
            return false;
        }
    }
    return hasFeature(product, feature);
}

// Returns the fallback when the feature is absent or its value cannot be read, so callers get 0 by
// default and no error.
int optionValue(FeatureServices& services, int feature, int fallback = 0) {
    if (!services.IsFeaturePresent(FeatureId(feature))) {
        return fallback;
    }
    ValueId value;
    if (!services.GetOptionFeature(FeatureId(feature)).GetValue(value)) {
        return fallback;
    }
    return value.GetValueEnum();
}

// Skips the write when the value is already there; an unreadable current value reads as 0, so
// setting 0 is then skipped too.
void setOption(FeatureServices& services, int feature, int value) {
    if (!services.IsFeaturePresent(FeatureId(feature)) || optionValue(services, feature) == value) {
        return;
    }
    services.GetOptionFeature(FeatureId(feature)).SetValue(ValueId(value));
}

// Adds one rule when the product has every feature it names; rules of features a product lacks
// do not apply to it.
void addRule(SourceDataIntegratorInterfaces& integrator, const kvcore::ProductData& product,
             const UIConstraintRule& rule) {
    if (!hasPath(product, rule.whenPath, rule.whenFeature) || !hasPath(product, rule.targetPath, rule.targetFeature)) {
        return;
    }
    // A rule scoped to a list of values also needs that list feature in the product.
    if (rule.contextList != 0 && !hasFeature(product, rule.contextList)) {
        return;
    }
    // Zero slots are skipped wherever they fall, and every non-zero slot joins the one set the
    // condition tests.
    ValSet whenValues;
    for (long long value : rule.whenValues) {
        if (value != 0) {
            whenValues = whenValues | value;
        }
    }
    // The condition holds while the when-feature equals any value of the set.
    const Condition when(MakeFeatureIdWithContext(rule.whenPath, rule.whenFeature), kEqual, whenValues);
    const FeatureIdWithContext target = MakeFeatureIdWithContext(rule.targetPath, rule.targetFeature);
    ConstraintMkIIOptions options;
    options.hide = rule.hide;
    options.messageId = rule.message;
    // The context is the list feature alone, so both paths resolve relative to each of its items.
    if (rule.contextList != 0) {
        options.context = ContextSet(FeatureIdWithContext(FeatureId(rule.contextList)));
    }
    // Only the first slot decides: a zero there disables the whole target, whatever the later
    // slots hold.
    if (rule.targetValues[0] == 0) {
        integrator.AddConstraint(ConstraintMkIIDefinition(when, DisableCondition(target), options, rule.name));
        return;
    }
    // Otherwise the non-zero target values form the set of values the rule disables or hides.
    ValSet targetValues;
    for (int value : rule.targetValues) {
        if (value != 0) {
            targetValues = targetValues | value;
        }
    }
    integrator.AddConstraint(
        ConstraintMkIIDefinition(when, Condition(target, kEqual, targetValues), options, rule.name));
}

// Rules go in group order, and each one is checked on its own, so a product may receive only part
// of a group.
void addGroup(SourceDataIntegratorInterfaces& integrator, const kvcore::ProductData& product,
              const UIConstraintGroup& group) {
    for (const UIConstraintRule& rule : group.rules) {
        addRule(integrator, product, rule);
    }
}

// Product defaults per flavour: option feature and value.
struct ProductDefault {
    int flavour;
    int feature;
    int value;
};

// Used only during integration, and only when the flavour matches and the product has the feature.
constexpr ProductDefault kProductDefaults[] = {
    {8432, 133, 40901}, // the compact printers print black and white
    {8433, 148, 40179}, // production jobs are offset
    {8434, 211, 40137}, // graphic arts start from the vivid profile
};

} // namespace

// The tray and misc handlers live as long as this object; the image-shift and multi-unspecified
// handlers are built later, on each settings update.
UIDataSource::UIDataSource(void* driverHandle, kvcore::ProductData& product)
    : driverHandle_(driverHandle), product_(product), trayHandler_(std::make_unique<UITrayHandler>(product)),
      miscHandler_(std::make_unique<UIMiscHandler>()) {}

UIDataSource::~UIDataSource() {
    // Nothing may reach this object while its members are taken down.
    StopObservingAll();
}

// Integration-phase watches, all on the integrated source data.
void UIDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observers) {
    registerAll(observers, *this, integratedRegistrations());
}

// The flavour comes from the catalogue default of feature 285, not from current settings. If
// several entries match, the last one wins. If none matches, it stays 0, and only the common
// groups, and no product defaults, apply.
void UIDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& integrator) {
    flavour_ = 0;
    for (const kvcore::FeatureDefinition& feature : product_.GetCatalogue().features) {
        if (feature.id == kFlavour) {
            flavour_ = feature.defaultValue;
        }
    }
    // Groups are added from general to specific: common, then the flavour's own, then the product
    // model's.
    for (const UIConstraintGroup& group : UIConstraintGroups::Common()) {
        addGroup(integrator, product_, group);
    }
    for (const UIConstraintGroup& group : UIConstraintGroups::ForFlavour(flavour_)) {
        addGroup(integrator, product_, group);
    }
    // Looked up by the product's unique id; null for flavours that do not dispatch by model, in
    // which case nothing more is added.
    if (const UIConstraintGroup* model =
            UIConstraintGroups::ForModel(flavour_, product_.GetPrinterProductUniqueId().str())) {
        addGroup(integrator, product_, *model);
    }
    FeatureServices& services = integrator.GetFeatureServices();
    // The defaults are set after all constraints have been added, one option per matching entry.
    for (const ProductDefault& entry : kProductDefaults) {
        if (entry.flavour != flavour_ || !services.IsFeaturePresent(FeatureId(entry.feature))) {
            continue;
        }
        OptionFeatureRef option = services.GetOptionFeature(FeatureId(entry.feature));
        option.SetValue(ValueId(entry.value), true, true);
    }
}

void UIDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) {
    registerAll(observers, *this, currentRegistrations());
}

// Removes this observer as a whole rather than undoing each registration.
void UIDataSource::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) {
    observers.UnregisterObserver(*this);
}

void UIDataSource::UpdateCurrentSettings(FeatureServices& services) {
    // Stored first, because every helper called below returns early while services_ is null.
    services_ = &services;
    if (services.IsFeaturePresent(FeatureId(kFinisherPaper))) {
        // The finisher-paper preparation belongs to the data model, which keeps 162 consistent by
        // itself; nothing is left for the module to do here.
    }
    // Both old handlers are destroyed before either new one is built on the new services.
    imageShiftHandler_.reset();
    multiUnspecifiedHandler_.reset();
    multiUnspecifiedHandler_ = std::make_unique<UIMultiUnspecifiedHandler>(services);
    imageShiftHandler_ = std::make_unique<UIImageShiftHandler>(services);
    // countTrays must run before updateProductVariant, which reads trayCount_ for the compact
    // flavour.
    updatePasscodeState();
    countTrays();
    updateProductVariant();
    services.GetSpecialPagesServices().AddInsertFeaturesToExcludeFromUICopy(
        {2053, 2118, 2051, 2196, 2214, 435, 434, 436, 2087});
    services.GetSpecialPagesServices().AddExceptionFeaturesToExcludeFromUICopy(
        {2129, 2171, 2130, 2172, 2173, 2063, 2064, 2131, 2184, 2328, 2087});
}

// Ignores anything that is not a bundle, and everything until UpdateCurrentSettings has stored the
// services. Flags are gathered across the whole bundle, so the passcode and the variant are each
// recomputed at most once, after every change has been seen.
void UIDataSource::ProcessNotification(const INotification& notification, unsigned int) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (bundle == nullptr || services_ == nullptr) {
        return;
    }
    bool variant = false;
    bool passcode = false;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (change == nullptr) {
            continue;
        }
        const int feature = change->GetSettingIdWithContext().GetSetting();
        const int kind = change->GetFeatureChangeId().GetFeatureChangeEnum();
        // Replacing the device configuration makes both derived values stale.
        if (kind == kSettingsReplaced && feature == kDeviceConfiguration) {
            variant = passcode = true;
        } else if (change->GetSettingsInstanceId().GetSettingsEnum() == kCurrentSettings &&
                   (feature == kFlavour || feature == kControllerMode || feature == kServerKind)) {
            // Flavour, controller mode and server kind affect the variant only through their
            // current-settings values.
            variant = true;
        } else if (feature == kTraySetupSource) {
            // Trays are recounted immediately, so the variant computed below sees the new
            // trayCount_.
            countTrays();
            variant = true;
        }
    }
    if (passcode) {
        updatePasscodeState();
    }
    if (variant) {
        updateProductVariant();
    }
}

// Depends only on its arguments. The compact flavour 8432 looks only at server kind and trays:
// server kind 7421 gives 10603; otherwise one or more trays gives 10602 and none gives 10601.
// Other flavours branch on controller mode. For example, flavour 8431 with mode 7363, server kind
// 0 and a model other than kSpecialVariantModel gives 10599.
int UIDataSource::ProductVariantFor(int flavour, int controllerMode, int serverKind, std::wstring_view uniqueId,
                                    int trayCount) {
    const bool printServer = serverKind == 7421;
    if (flavour == kFlavourCompact) {
        if (printServer) {
            return 10603;
        }
        return trayCount > 0 ? 10602 : 10601;
    }
    // Only flavours 8431 and 8433 look at the model; for example, 8434 in mode 7363 without a
    // print server gives 10595.
    const bool modelFlavour = flavour == 8431 || flavour == 8433;
    const bool special = modelFlavour && uniqueId == kSpecialVariantModel;
    if (controllerMode == 7363) {
        if (printServer) {
            return 10597;
        }
        return modelFlavour ? (special ? 11064 : 10599) : 10595;
    }
    // Mode 7364 ignores flavour and model entirely and looks only at the server kind.
    if (controllerMode == 7364) {
        return printServer ? 10633 : 10634;
    }
    if (printServer) {
        return 10598;
    }
    return modelFlavour ? (special ? 11066 : 10600) : 10596;
}

// Does nothing until services are stored and the product has feature 2369; an absent input option
// counts as 0 in the calculation.
void UIDataSource::updateProductVariant() {
    if (services_ == nullptr || !services_->IsFeaturePresent(FeatureId(kProductVariant))) {
        return;
    }
    FeatureServices& services = *services_;
    const int flavour = optionValue(services, kFlavour);
    const int variant =
        ProductVariantFor(flavour, optionValue(services, kControllerMode), optionValue(services, kServerKind),
                          product_.GetPrinterProductUniqueId().str(), trayCount_);
    setOption(services, kProductVariant, variant);
}

void UIDataSource::updatePasscodeState() {
    if (services_ == nullptr || !services_->IsFeaturePresent(FeatureId(kSecurePasscode))) {
        return;
    }
    // The passcode feature counts as set when it holds a passcode.
    ByteBuffer passcode;
    // A failed read counts as not held, and so does a first dword of zero.
    const bool held =
        services_->GetBytesFeature(FeatureId(kSecurePasscode)).GetValue(passcode) && passcode.getDword() > 0;
    // 9787 when held, 9788 otherwise; a value that has not changed is not written again.
    setOption(*services_, kPasscodeState, held ? 9787 : 9788);
}

void UIDataSource::countTrays() {
    // Reset first, so that missing services or a missing tray list leave the count at 0 and not at
    // an old value.
    trayCount_ = 0;
    if (services_ == nullptr || !services_->IsFeaturePresent(FeatureId(kTrayList))) {
        return;
    }
    const int trays = services_->GetListOfValues(FeatureId(kTrayList)).GetNumItems();
    // One less than the number of items in the list, never below 0: a list of 3 gives 2, and an
    // empty list gives 0.
    trayCount_ = std::max(0, trays - 1);
}
