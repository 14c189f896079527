// Costs of the data model's hot paths: one committed option change (constraints plus 300
// observers) and the rollback of a large transaction.
#include "kvcore/datamodel.h"
#include "kvcore/iobserver.h"
#include "kvcore/notificationbundle.h"
#include "kvcore/productloader.h"

#include <benchmark/benchmark.h>

#include <map>
#include <optional>

namespace {

constexpr int kObservers = 300;

// Counts the notifications inside each bundle it receives. A notification that is not a
// NotificationBundle adds nothing.
class CountingObserver : public IObserver {
public:
    void ProcessNotification(const INotification& notification, unsigned int) override {
        if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification))
            for (auto it = bundle->GetIterator(); it.MoreNotifications(); it.GetNext())
                ++seen;
    }
    long seen = 0;
};

// featureCount option features of four values; constraint i: feature i%n at its second value
// disables the third value of feature (7i+1)%n.
kvcore::ProductCatalogue generatedCatalogue(int featureCount, int constraintCount) {
    // With featureCount 400, constraint 3 targets feature 1000 + 22 = 1022, value 6002, when
    // feature 1003 equals 6001. All features share the value ids 6000 to 6003.
    kvcore::ProductCatalogue catalogue;
    for (int f = 0; f < featureCount; ++f) {
        kvcore::FeatureDefinition def;
        def.id = 1000 + f;
        def.name = "F" + std::to_string(f);
        for (int v = 0; v < 4; ++v)
            def.values.push_back({6000 + v, "V" + std::to_string(v), 0, L"", false, false});
        def.defaultValue = 6000;
        catalogue.features.push_back(def);
    }
    for (int c = 0; c < constraintCount; ++c) {
        kvcore::ConstraintDefinition def;
        def.name = "C" + std::to_string(c);
        def.targetPath = {1000 + (7 * c + 1) % featureCount};
        def.targetValues = {6002};
        def.anyOf = {{kvcore::ConditionTerm{{1000 + c % featureCount}, kvcore::Comparison::Equal, {6001}}}};
        catalogue.constraints.push_back(def);
    }
    return catalogue;
}

std::optional<kvcore::ProductCatalogue> demoCatalogue() {
    try {
        // Any std::exception from loading becomes nullopt, so the demo benchmark skips instead of
        // aborting.
        return kvcore::ProductLoader::LoadCatalogue(kvcore::EmbeddedDemoProductFiles());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The option feature of the catalogue that the most constraints read, with two values to toggle.
std::pair<int, std::pair<int, int>> busiestOption(const kvcore::ProductCatalogue& catalogue) {
    // Only terms whose feature path has one element are counted. Looking up a feature no term
    // reads inserts a count of 0.
    std::map<int, int> readers;
    for (const auto& constraint : catalogue.constraints)
        for (const auto& clause : constraint.anyOf)
            for (const auto& term : clause)
                if (term.featurePath.size() == 1)
                    ++readers[term.featurePath.front()];
    int best = 0, bestCount = -1;
    std::pair<int, int> values;
    for (const auto& def : catalogue.features) {
        // The strict comparison keeps the first feature in catalogue order on a tie. Because
        // bestCount starts at -1, any option with two values wins even with no readers. If none
        // qualifies, the result is id 0 with value-initialised values. For 400 features and 150
        // generated constraints, features 1000 to 1149 are read once each, so 1000 is chosen.
        if (def.kind != kvcore::FeatureKind::Option || def.values.size() < 2 || readers[def.id] <= bestCount)
            continue;
        best = def.id;
        bestCount = readers[def.id];
        values = {def.values[0].id, def.values[1].id};
    }
    return {best, values};
}

void commitOptionChange(benchmark::State& state, kvcore::ProductCatalogue catalogue) {
    const auto [feature, values] = busiestOption(catalogue);
    kvcore::DataModel model(std::move(catalogue));
    // The observers are registered by reference, and the vector is sized here and not resized
    // afterwards.
    std::vector<CountingObserver> observers(kObservers);
    for (CountingObserver& observer : observers)
        model.RegisterFeatureObserver(observer, DataModelIds::kRegisterCurrentSettings, FeatureId(feature),
                                      DataModelIds::kPriorityMolecule);
    OptionFeatureRef option = model.GetOptionFeature(FeatureId(feature));
    bool flip = false;
    for (auto _ : state) {
        TransactionRef transaction = model.CreateTransaction();
        // Alternates between the two values so that every commit is a change. The first iteration
        // sets the second value.
        option.SetValue(ValueId((flip = !flip) ? values.second : values.first));
        // The committing close is timed here. BM_RollbackOf1000Writes times Close(false).
        transaction.Close(true);
    }
    // Reports the catalogue's constraint count next to the timing, so runs on different catalogues
    // can be compared.
    state.counters["constraints"] = static_cast<double>(model.GetCatalogue().constraints.size());
    benchmark::DoNotOptimize(observers.front().seen);
}

void BM_CommitOptionChange_Generated(benchmark::State& state) {
    commitOptionChange(state, generatedCatalogue(400, static_cast<int>(state.range(0))));
}
// The arguments are the generated constraint counts. The catalogue always has 400 features.
BENCHMARK(BM_CommitOptionChange_Generated)->Arg(150)->Arg(1500)->Arg(15000);

void BM_CommitOptionChange_Demo(benchmark::State& state) {
    auto catalogue = demoCatalogue();
    if (!catalogue) {
        state.SkipWithError("the demo printer does not load");
        return;
    }
    commitOptionChange(state, std::move(*catalogue));
}
BENCHMARK(BM_CommitOptionChange_Demo);

void BM_RollbackOf1000Writes(benchmark::State& state) {
    kvcore::DataModel model(generatedCatalogue(400, 150));
    ListOfFeaturesRef settings = model.GetCurrentSettings();
    for (auto _ : state) {
        TransactionRef transaction = model.CreateTransaction();
        for (int i = 0; i < 1000; ++i)
            settings.GetOptionFeature(FeatureId(1000 + (i * 13) % 400)).SetValue(ValueId(6000 + 1 + i % 3));
        // Discards all 1000 writes, so each iteration starts from the same settings.
        transaction.Close(false);
    }
}
BENCHMARK(BM_RollbackOf1000Writes)->Unit(benchmark::kMicrosecond);

} // namespace
