// The module's entry on the demo printer: what the manager creates, hands over and deletes, in
// their three orders; the single dialog and the module's own property sheet run by a scripted
// user; the execution-context record of initializeForCPSUI; and nothing left registered after
// the manager is gone.
#include "guidll/uimanager.h"

#include "guidll/uidata.h"
#include "guidll/uidatasource.h"
#include "guidll/uieventprocessor.h"
#include "guidll/uilifecycletrace.h"
#include "guidll/uipopuplauncher.h"
#include "guidll/uitabmanager.h"
#include "handlers/uibooklettrimwidthcapabilitieshandler.h"
#include "handlers/uidatadrivenstringgenerator.h"
#include "handlers/uidfafinisherprofilehandler.h"
#include "handlers/uispecialfeaturehandler.h"
#include "handlers/uitrayhandler.h"
#include "handlers/uitraymappinghandler.h"
#include "handlers/uiusedbgfsettingshandler.h"
#include "kvcore/eventnotification.h"
#include "kvtest/modulefixture.h"
#include "kvutil/korvanexception.h"
#include "kvutil/textresourceloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The order in which the UIManager constructor creates the objects it owns directly, as reported
// through UILifecycleTrace.
const std::vector<std::string> kCreationOrder = {
    "UIDataSource",
    "UIFinishingHandler",
    "UIColorAccessPinHandler",
    "UIExceptionsAndInsertsDataSource",
    "UIColorHandler",
    "UIDelayHandler",
    "UIMRUHandler",
    "UISpecialFeatureHandler",
    "UIUsedBGFSettingsHandler",
    "UINaturalLanguageColorHandler",
    "UIGreenFeaturesHandler",
    "UIOffsetHandler",
    "UILineWeightAdjustmentHandler",
    "UILANFaxConfirmationSheetHandler",
    "UIClearCoatHandler",
    "UIDFAFinisherProfileHandler",
    "UIBookletTrimWidthCapabilitiesHandler",
    "UIPadPrintingHandler",
    "UIJobAccountingPromptHandler",
    "UITrayMappingHandler",
};

// The order in which addDataSources appends the same twenty objects. The offset, line-weight,
// fax-confirmation and job-accounting handlers move up, while the tray mapping handler stays last.
const std::vector<std::string> kHandOverOrder = {
    "UIDataSource",
    "UIFinishingHandler",
    "UIOffsetHandler",
    "UILineWeightAdjustmentHandler",
    "UILANFaxConfirmationSheetHandler",
    "UIJobAccountingPromptHandler",
    "UIColorAccessPinHandler",
    "UIExceptionsAndInsertsDataSource",
    "UIClearCoatHandler",
    "UIDFAFinisherProfileHandler",
    "UIBookletTrimWidthCapabilitiesHandler",
    "UIPadPrintingHandler",
    "UIColorHandler",
    "UIDelayHandler",
    "UIMRUHandler",
    "UISpecialFeatureHandler",
    "UIUsedBGFSettingsHandler",
    "UINaturalLanguageColorHandler",
    "UIGreenFeaturesHandler",
    "UITrayMappingHandler",
};

// Objects created only by initializeForCPSUI, not by the constructor.
const std::vector<std::string> kInitializationOrder = {
    "UIData",          "UIServices",       "UIMessageManager", "UIDataDrivenStringGenerator",
    "UIPopupLauncher", "UIEventProcessor", "UITabManager",
};

// The destruction order matches neither list above. It holds all 27 objects: the handed-over
// objects (without tray mapping) in a further order, then the seven initialization objects, and
// the tray mapping handler last.
const std::vector<std::string> kDestructionOrder = {
    "UIDataSource",
    "UIFinishingHandler",
    "UIOffsetHandler",
    "UILineWeightAdjustmentHandler",
    "UILANFaxConfirmationSheetHandler",
    "UIJobAccountingPromptHandler",
    "UIClearCoatHandler",
    "UIDFAFinisherProfileHandler",
    "UIBookletTrimWidthCapabilitiesHandler",
    "UIPadPrintingHandler",
    "UIColorAccessPinHandler",
    "UIExceptionsAndInsertsDataSource",
    "UIColorHandler",
    "UIDelayHandler",
    "UIMRUHandler",
    "UISpecialFeatureHandler",
    "UIUsedBGFSettingsHandler",
    "UINaturalLanguageColorHandler",
    "UIGreenFeaturesHandler",
    "UITabManager",
    "UIPopupLauncher",
    "UIEventProcessor",
    "UIMessageManager",
    "UIData",
    "UIDataDrivenStringGenerator",
    "UIServices",
    "UITrayMappingHandler",
};

// Writes down the creation and destruction of everything the manager owns directly (objects
// that those own in turn are left out).
class LifecycleRecorder {
public:
    // The name set filters the trace down to directly owned objects. SetSink returns the earlier
    // sink, which the destructor restores, so recorders can nest and later tests keep their sink.
    // Destruction events arrive during manager.reset(), so the recorder must be declared before
    // the manager.
    LifecycleRecorder() {
        std::set<std::string> owned(kCreationOrder.begin(), kCreationOrder.end());
        owned.insert(kInitializationOrder.begin(), kInitializationOrder.end());
        previous_ = UILifecycleTrace::SetSink([this, owned](std::string_view name, bool created) {
            if (owned.count(std::string(name)) != 0) {
                (created ? created_ : destroyed_).emplace_back(name);
            }
        });
    }
    ~LifecycleRecorder() { UILifecycleTrace::SetSink(previous_); }
    std::vector<std::string> created_, destroyed_;

private:
    UILifecycleTrace::Sink previous_;
};

// Records the data-model events the manager sends.
class EventRecorder : public IObserver {
public:
    // Only EventNotification instances are kept; other notifications and the second argument are
    // ignored.
    void ProcessNotification(const INotification& notification, unsigned int) override {
        if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
            events.push_back(event->GetEventId().GetEventEnum());
        }
    }
    std::vector<int> events;
};

// The two events the fixture observes. DialogRun rows state them as the raw numbers 21150 and
// 21151.
constexpr auto kDialogOk = static_cast<DataModelIds::EventEnum>(21150);
constexpr auto kDialogNotOk = static_cast<DataModelIds::EventEnum>(21151);

class UIManagerTest : public ::testing::Test {
protected:
    kvtest::ModuleFixture module;
    // This uses module, so module must stay declared above it: members are constructed in
    // declaration order.
    ProductStringLoader strings{module.product().GetCatalogue(), module.product().GetStringTable("en-us")};
    EventRecorder recorder;

    // Both dialog events are registered at page priority. TearDown unregisters the recorder so the
    // data model cannot reach it after the fixture goes away.
    void SetUp() override {
        module.dataModel().RegisterEventObserver(recorder, EventId(kDialogOk), DataModelIds::kPriorityPage);
        module.dataModel().RegisterEventObserver(recorder, EventId(kDialogNotOk), DataModelIds::kPriorityPage);
    }
    void TearDown() override { module.dataModel().UnregisterObserver(recorder); }

    // Every manager built here gets the address of driverHandle, flag 0x10, the standard workflow
    // and no explorer context. One test checks that this address reaches the special-feature
    // handler.
    std::unique_ptr<UIManager> makeManager(UIMode mode) {
        return std::make_unique<UIManager>(module.product(), &driverHandle, mode, 0x10, WorkflowStandard,
                                           Application::ExplorerContextNone);
    }
    int driverHandle = 0;
};

std::string nameOf(DataSource* source) {
    // Sources that are not observers come out as "?", which can never match an expected class
    // name.
    auto* observer = dynamic_cast<IObserver*>(source);
    return observer != nullptr ? observer->GetObserverClassNameHeirarchy().ToUtf8() : "?";
}

// Page callbacks for initializeForCPSUI. Returning 1 accepts a page, while 0 makes tab creation
// raise, as the failure test below relies on.
std::int64_t AcceptPage(void*, unsigned int, std::int64_t, std::int64_t) { return 1; }
std::int64_t RefusePage(void*, unsigned int, std::int64_t, std::int64_t) { return 0; }

TEST_F(UIManagerTest, CreatesHandsOverAndDeletesInThreeDifferentOrders) {
    LifecycleRecorder lifecycle;
    auto manager = makeManager(UIModePreferences);
    EXPECT_EQ(lifecycle.created_, kCreationOrder);

    std::vector<DataSource*> sources;
    manager->addDataSources(sources);
    std::vector<std::string> names;
    std::ranges::transform(sources, std::back_inserter(names), nameOf);
    EXPECT_EQ(names, kHandOverOrder);

    // created_ is cleared so that only objects made by initializeForCPSUI are compared with
    // kInitializationOrder.
    lifecycle.created_.clear();
    manager->initializeForCPSUI(nullptr, AcceptPage, module.featureServices(), strings, nullptr, false);
    EXPECT_EQ(lifecycle.created_, kInitializationOrder);

    manager.reset();
    EXPECT_EQ(lifecycle.destroyed_, kDestructionOrder);
}

TEST_F(UIManagerTest, BookletTrimHandlerIsHandedOverAsItsDataSourcePart) {
    auto manager = makeManager(UIModePreferences);
    std::vector<DataSource*> sources;
    manager->addDataSources(sources);
    // Index 10 is the booklet handler's position in kHandOverOrder.
    ASSERT_EQ(sources.size(), 20u);
    auto* booklet = dynamic_cast<UIBookletTrimWidthCapabilitiesHandler*>(sources[10]);
    ASSERT_NE(booklet, nullptr);
    // Comparing as DataSource* converts booklet back to its base, so these pointers agree.
    // Compared as raw addresses they differ, which shows the handler is handed over as its base
    // subobject.
    EXPECT_EQ(sources[10], static_cast<DataSource*>(booklet));
    EXPECT_NE(static_cast<void*>(sources[10]), static_cast<void*>(booklet)); // DataSource is its second base
}

TEST_F(UIManagerTest, ManagerNeverInitializedDeletesOnlyDataSourceAndHandlers) {
    LifecycleRecorder lifecycle;
    makeManager(UIModePreferences).reset();
    std::vector<std::string> expected;
    // This keeps kDestructionOrder's relative order but drops the seven objects only
    // initialization creates, leaving the twenty from the constructor.
    std::ranges::copy_if(kDestructionOrder, std::back_inserter(expected), [](const std::string& name) {
        return std::ranges::find(kCreationOrder, name) != kCreationOrder.end();
    });
    EXPECT_EQ(lifecycle.destroyed_, expected);
}

TEST_F(UIManagerTest, EventProcessorAndStringGeneratorReachTheHandlersThatNeedThem) {
    auto manager = makeManager(UIModePreferences);
    // runAsDialog returns false in preferences mode, yet the event processor exists afterwards. It
    // is shared by the pop-up launcher, the data source, its tray handler and the other handlers.
    EXPECT_FALSE(manager->runAsDialog(module.featureServices(), strings, nullptr));
    UIEventProcessor* events = manager->getEventProcessor();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(manager->getPopupLauncher()->getEventProcessor(), events);
    EXPECT_EQ(manager->getDataSource()->getEventProcessor(), events);
    EXPECT_EQ(manager->getDataSource()->getTrayHandler()->getEventProcessor(), events);
    // The tray handler must receive the manager's own string generator.
    EXPECT_EQ(manager->getDataSource()->getTrayHandler()->getStringGenerator(), manager->getStringGenerator());
    EXPECT_EQ(manager->getSpecialFeatureHandler()->getEventProcessor(), events);
    EXPECT_EQ(manager->getDFAFinisherProfileHandler()->getEventProcessor(), events);
    EXPECT_EQ(manager->getTrayMappingHandler()->getEventProcessor(), events);
    EXPECT_EQ(manager->getUsedBGFSettingsHandler()->getEventProcessor(), events);
    EXPECT_EQ(manager->getSpecialFeatureHandler()->getDriverHandle(), &driverHandle);
    EXPECT_EQ(manager->getTabManager(), nullptr); // the single dialog has no tabs
}

TEST_F(UIManagerTest, DialogOutsideModeThreeShowsNothingAndSendsNoEvent) {
    for (UIMode mode : {UIModePreferences, UIModeProperties, UIModePopup, UIModeStartUpSheet}) {
        auto manager = makeManager(mode);
        // Each of the four managers shows nothing and sends no event, so the recorder must still
        // be empty after all of them.
        EXPECT_FALSE(manager->runAsDialog(module.featureServices(), strings, nullptr)) << mode;
    }
    EXPECT_TRUE(recorder.events.empty());
}

struct DialogRun {
    const char* name;
    int addressBookAccess;                              // 1048: 11022 asks for the sign-in dialog 301 first
    std::vector<std::pair<std::uint32_t, int>> answers; // expected dialog title, then IDOK / IDCANCEL / 0 (close box)
    bool result;
    int event;
};

TEST_F(UIManagerTest, SingleDialogEndsWithItsEvent) {
    // With 11021, only dialog 9180 appears. With 11022, dialog 9181 comes first: cancelling it
    // ends the run with 21151 before 9180 ever shows, and OK leads on to 9180.
    const DialogRun runs[] = {
        {"OK", 11021, {{9180, IDOK}}, true, 21150},
        {"Cancel", 11021, {{9180, IDCANCEL}}, false, 21151},
        {"close box", 11021, {{9180, 0}}, false, 21151},
        {"sign-in cancelled", 11022, {{9181, IDCANCEL}}, false, 21151},
        {"signed in, then OK", 11022, {{9181, IDOK}, {9180, IDOK}}, true, 21150},
    };
    for (const DialogRun& run : runs) {
        // The recorder is shared across runs, so earlier runs' events are dropped here.
        recorder.events.clear();
        // The feature is set before the manager is built, so the run sees the chosen address-book
        // access.
        module.featureServices().GetOptionFeature(FeatureId(1048)).SetValue(ValueId(run.addressBookAccess));
        std::vector<std::wstring> titles;
        for (const auto& [title, button] : run.answers) {
            // button is copied into the step, while titles is captured by reference. That works
            // because the steps run inside runAsDialog, while titles still exists. Steps are
            // consumed one per window shown, in the order queued.
            module.user().then(run.name, [&titles, button = button](platform::Automation& user) {
                wchar_t text[128] = {};
                // The buffer starts zeroed. A title longer than 127 characters comes back
                // truncated.
                GetWindowTextW(user.front(), text, 128);
                titles.emplace_back(text);
                if (button == 0) {
                    user.closeWindow();
                } else if (button == IDOK) {
                    user.pressOk();
                } else {
                    user.pressCancel();
                }
            });
        }
        auto manager = makeManager(UIModeDialog);
        EXPECT_EQ(manager->runAsDialog(module.featureServices(), strings, nullptr), run.result) << run.name;
        EXPECT_EQ(recorder.events, std::vector<int>{run.event}) << run.name;
        ASSERT_EQ(titles.size(), run.answers.size()) << run.name;
        for (std::size_t i = 0; i < titles.size(); ++i) {
            EXPECT_EQ(CKString(titles[i]), TextResourceLoader::LoadStringW(run.answers[i].first)) << run.name;
        }
        // No pending steps means every queued answer was used, so no expected window was skipped.
        EXPECT_FALSE(module.user().hasPendingSteps()) << run.name;
    }
}

TEST_F(UIManagerTest, OwnPropertySheetIsTrueOnlyWhenClosedWithOk) {
    for (const bool ok : {true, false}) {
        std::wstring caption;
        bool applyButton = true;
        module.user().then("close the sheet", [&](platform::Automation& user) {
            wchar_t text[128] = {};
            GetWindowTextW(user.front(), text, 128);
            caption = text;
            // This is false when the Apply control is missing or hidden. The test requires one of
            // these for both OK and Cancel.
            applyButton =
                user.find(IDC_PROPSHEET_APPLYNOW) != nullptr && IsWindowVisible(user.find(IDC_PROPSHEET_APPLYNOW));
            ok ? user.pressOk() : user.pressCancel();
        });
        auto manager = makeManager(UIModePreferences);
        EXPECT_EQ(manager->runAsPropertySheet(module.featureServices(), strings, nullptr), ok);
        // The sheet caption must be the text of string 9100.
        EXPECT_EQ(CKString(caption), TextResourceLoader::LoadStringW(9100));
        EXPECT_FALSE(applyButton);
    }
}

// Mode 4 has no root description of its own, so the sign-in dialog cannot be found: the check
// fails without showing anything, and so does the sheet.
TEST_F(UIManagerTest, StartUpSheetWhoseCheckFailsShowsNothing) {
    // Value 11022 asks for the sign-in dialog before the sheet.
    module.featureServices().GetOptionFeature(FeatureId(1048)).SetValue(ValueId(11022));
    auto manager = makeManager(UIModeStartUpSheet);
    EXPECT_FALSE(manager->runAsPropertySheet(module.featureServices(), strings, nullptr));
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(UIManagerTest, PropertySheetWithoutPagesIsNotOk) {
    // Value 8432 with pop-up mode is a pairing the selection test expects to have no root. The
    // description is empty, so the sheet reports false without a driver handle.
    module.featureServices().GetOptionFeature(FeatureId(285)).SetValue(ValueId(8432));
    auto manager = std::make_unique<UIManager>(module.product(), nullptr, UIModePopup, 0, WorkflowStandard,
                                               Application::ExplorerContextNone);
    EXPECT_FALSE(manager->runAsPropertySheet(module.featureServices(), strings, nullptr)); // empty description
    EXPECT_TRUE(manager->getDescription()->isEmpty());
}

TEST_F(UIManagerTest, PagesForTheCommonPropertySheetUICarryTheirTabIdentifierAsCaption) {
    // captions is static because collect must capture nothing to act as the page callback. It is
    // cleared here since a static keeps its contents across repeated runs.
    static std::vector<std::wstring> captions;
    captions.clear();
    auto collect = [](void*, unsigned int function, std::int64_t page, std::int64_t) -> std::int64_t {
        // Each call passes function code 1, with the page structure in the third argument.
        EXPECT_EQ(function, 1u);
        const auto* sheetPage = reinterpret_cast<const PROPSHEETPAGEW*>(page);
        EXPECT_EQ(sheetPage->dwSize, 104u); // the header bitmap follows the activation context
        EXPECT_EQ(sheetPage->dwFlags, DWORD(PSP_DLGINDIRECT | PSP_USETITLE));
        // Extended template: header of 26 bytes, no menu, no class, then the caption.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(sheetPage->pResource);
        std::wstring caption;
        // Reading starts at byte 26 + 2 * 2 = 30, past the header and the empty menu and class
        // entries. It reads one WCHAR at a time until a zero; memcpy avoids an unaligned read.
        for (std::size_t at = 26 + 2 * sizeof(WCHAR);; at += sizeof(WCHAR)) {
            WCHAR unit = 0;
            std::memcpy(&unit, bytes + at, sizeof unit);
            if (unit == 0) {
                break;
            }
            caption += unit;
        }
        captions.push_back(caption);
        return 1;
    };
    auto manager = makeManager(UIModePreferences);
    manager->initializeForCPSUI(nullptr, collect, module.featureServices(), strings, nullptr, false);
    // Seven pages, whose captions are the tab identifiers 100 to 106 written as seven zero-padded
    // digits.
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"0000100", L"0000101", L"0000102", L"0000103", L"0000104",
                                                   L"0000105", L"0000106"}));
}

TEST_F(UIManagerTest, FailureInsideInitializeForCPSUICarriesItsExecutionContext) {
    auto manager = makeManager(UIModePreferences);
    try {
        // RefusePage makes page creation raise, and the exception must carry a context record from
        // initializeForCPSUI giving its function, source name and line.
        manager->initializeForCPSUI(nullptr, RefusePage, module.featureServices(), strings, nullptr, false);
        // This is reached only if initializeForCPSUI returns normally.
        FAIL() << "a refused page must raise";
    } catch (const KorvanException& failure) {
        EXPECT_EQ(failure.GetExceptionName(), "ExceptionTabCreationFailure");
        EXPECT_EQ(failure.GetFunction(), "UITabManager::createAndAddPage");
        const auto& contexts = failure.GetContexts();
        const auto record =
            std::ranges::find_if(contexts, [](const ExecutionContextRecord& r) { return r.code == 31517; });
        ASSERT_NE(record, contexts.end());
        EXPECT_EQ(record->function, "UIManager::initializeForCPSUI");
        EXPECT_EQ(record->source, "uimanager");
        EXPECT_EQ(record->line, 189);
    }
    // The context record is popped during unwinding, so nothing stays on the current stack once
    // the call has left.
    EXPECT_TRUE(BasicExecutionContext::CurrentStack().empty()); // the record ends with the call
}

// Run under ASan: a data model that outlives the manager must not reach any of its observers.
TEST_F(UIManagerTest, DataModelOutlivingTheManagerReachesNothingOfIt) {
    auto manager = makeManager(UIModePreferences);
    std::vector<DataSource*> sources;
    manager->addDataSources(sources);
    // The sources are attached to the data model before the manager is destroyed. The settings
    // changes and the cancel event below then run against a model that outlived it.
    module.dataModel().AttachDataSources(sources);
    manager->initializeForCPSUI(nullptr, AcceptPage, module.featureServices(), strings, nullptr, false);
    manager.reset();
    ListOfFeaturesRef settings = module.featureServices().GetCurrentSettings();
    settings.GetOptionFeature(FeatureId(46)).SetValue(ValueId(5421));
    settings.GetOptionFeature(FeatureId(285)).SetValue(ValueId(8433));
    settings.GetOptionFeature(FeatureId(2087)).SetValue(ValueId(7153));
    // There are no expectations here: only a sanitizer report from reaching a destroyed observer
    // would fail this test.
    module.dataModel().NotifyEvent(EventNotification(DataModelIds::kEventCancel));
}

} // namespace
