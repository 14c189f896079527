/*
 * Holds the constant kind-to-molecule-class table and answers lookups by kind with a binary search
 * over it. The table is checked at compile time to be in ascending kind order, which the
 * lower_bound in Find depends on. HasNestedContainer and IsContainerLayoutKind both build on Find.
 * A kind missing from the table therefore counts as having no nested container and, apart from
 * kind 4, as not laid out by the column layout.
 */
#include "guidll/uimoleculekinds.h"

#include <algorithm>
#include <array>

namespace {

using C = UIMoleculeClass;

// Each entry gives a kind, the molecule class created for it, that class's name and whether the
// record carries one nested container. Several kinds share a class: 51 and 52; 56, 57, 58 and 100;
// 60 and 101. Kinds 1 and 2 share a class, but only 2 has the nested container. Kinds 28, 33, 46,
// 98 and 99 have no entry, so Find returns null for them. Kind 66 has an empty class name because
// its class is the hosting container's hook rather than a named molecule.
constexpr std::array kKinds{
    UIMoleculeKindEntry{1, C::CompositeMolecule, "UICompositeMolecule", false},
    UIMoleculeKindEntry{2, C::CompositeMolecule, "UICompositeMolecule", true},
    UIMoleculeKindEntry{3, C::PaperSizeSetupMolecule, "UIPaperSizeSetupMolecule", true},
    UIMoleculeKindEntry{4, C::BranchMolecule, "UIBranchMolecule", false},
    UIMoleculeKindEntry{5, C::ComboBoxMolecule, "UIComboBoxMolecule", false},
    UIMoleculeKindEntry{6, C::ListBoxMolecule, "UIListBoxMolecule", false},
    UIMoleculeKindEntry{7, C::PickOneRadioMolecule, "UIPickOneRadioMolecule", false},
    UIMoleculeKindEntry{8, C::RadioButtonMolecule, "UIRadioButtonMolecule", false},
    UIMoleculeKindEntry{9, C::RadioPushButtonMolecule, "UIRadioPushButtonMolecule", false},
    UIMoleculeKindEntry{10, C::RadioImageMolecule, "UIRadioImageMolecule", false},
    UIMoleculeKindEntry{11, C::CheckBoxMolecule, "UICheckBoxMolecule", false},
    UIMoleculeKindEntry{12, C::SpinMolecule, "UISpinMolecule", false},
    UIMoleculeKindEntry{13, C::EditMolecule, "UIEditMolecule", false},
    UIMoleculeKindEntry{14, C::SliderMolecule, "UISliderMolecule", false},
    UIMoleculeKindEntry{15, C::SummaryMolecule, "UISummaryMolecule", false},
    UIMoleculeKindEntry{16, C::TextMolecule, "UITextMolecule", false},
    UIMoleculeKindEntry{17, C::HyperlinkTextMolecule, "UIHyperlinkTextMolecule", false},
    UIMoleculeKindEntry{18, C::ImageMolecule, "UIImageMolecule", false},
    UIMoleculeKindEntry{19, C::ButtonMolecule, "UIButtonMolecule", false},
    UIMoleculeKindEntry{20, C::BitmapButtonMolecule, "UIBitmapButtonMolecule", false},
    UIMoleculeKindEntry{21, C::OptionBitmapButtonMolecule, "UIOptionBitmapButtonMolecule", false},
    UIMoleculeKindEntry{22, C::OptionButtonMolecule, "UIOptionButtonMolecule", false},
    UIMoleculeKindEntry{23, C::MenuMolecule, "UIMenuMolecule", false},
    UIMoleculeKindEntry{24, C::DimensionSpinMolecule, "UIDimensionSpinMolecule", false},
    UIMoleculeKindEntry{25, C::GroupBoxMolecule, "UIGroupBoxMolecule", false},
    UIMoleculeKindEntry{26, C::EditableListMolecule, "UIEditableListMolecule", false},
    UIMoleculeKindEntry{27, C::JobNotesPreferenceMolecule, "UIJobNotesPreferenceMolecule", false},
    UIMoleculeKindEntry{29, C::RangeOfIntegerMolecule, "UIRangeOfIntegerMolecule", false},
    UIMoleculeKindEntry{30, C::MRUSummaryMolecule, "UIMRUSummaryMolecule", false},
    UIMoleculeKindEntry{31, C::ShortcutXYIntegerMolecule, "UIShortcutXYIntegerMolecule", false},
    UIMoleculeKindEntry{32, C::TabMolecule, "UITabMolecule", false},
    UIMoleculeKindEntry{34, C::PageLayoutV2Molecule, "UIPageLayoutV2Molecule", false},
    UIMoleculeKindEntry{35, C::SavedSettingsMolecule, "UISavedSettingsMolecule", false},
    UIMoleculeKindEntry{36, C::StatusMolecule, "UIStatusMolecule", false},
    UIMoleculeKindEntry{37, C::EnTraySummaryMolecule, "UIEnTraySummaryMolecule", false},
    UIMoleculeKindEntry{38, C::PhTraySummaryMolecule, "UIPhTraySummaryMolecule", false},
    UIMoleculeKindEntry{39, C::OKButtonMolecule, "UIOKButtonMolecule", false},
    UIMoleculeKindEntry{40, C::CustomSizeMolecule, "UICustomSizeMolecule", false},
    UIMoleculeKindEntry{41, C::EnJobAccountingCodesMolecule, "UIEnJobAccountingCodesMolecule", false},
    UIMoleculeKindEntry{42, C::PaperMenuMolecule, "UIPaperMenuMolecule", false},
    UIMoleculeKindEntry{43, C::PhNoPushPaperMismatchMolecule, "UIPhNoPushPaperMismatchMolecule", false},
    UIMoleculeKindEntry{44, C::EnPaperMismatchMolecule, "UIEnPaperMismatchMolecule", false},
    UIMoleculeKindEntry{45, C::PaperSizeMenuMolecule, "UIPaperSizeMenuMolecule", false},
    UIMoleculeKindEntry{47, C::PaperSummaryMolecule, "UIPaperSummaryMolecule", false},
    UIMoleculeKindEntry{48, C::SpecialPagesSummaryMolecule, "UISpecialPagesSummaryMolecule", false},
    UIMoleculeKindEntry{49, C::SecurePrintMolecule, "UISecurePrintMolecule", false},
    UIMoleculeKindEntry{50, C::BGFCycleStartMolecule, "UIBGFCycleStartMolecule", false},
    UIMoleculeKindEntry{51, C::DelayPrintMolecule, "UIDelayPrintMolecule", false},
    UIMoleculeKindEntry{52, C::DelayPrintMolecule, "UIDelayPrintMolecule", false},
    UIMoleculeKindEntry{53, C::CopiesSelectionMolecule, "UICopiesSelectionMolecule", false},
    UIMoleculeKindEntry{54, C::MultiFinishingMolecule, "UIMultiFinishingMolecule", false},
    UIMoleculeKindEntry{55, C::PCLPaperTraysMolecule, "UIPCLPaperTraysMolecule", false},
    UIMoleculeKindEntry{56, C::LANFaxRecipientsMolecule, "UILANFaxRecipientsMolecule", false},
    UIMoleculeKindEntry{57, C::LANFaxRecipientsMolecule, "UILANFaxRecipientsMolecule", false},
    UIMoleculeKindEntry{58, C::LANFaxRecipientsMolecule, "UILANFaxRecipientsMolecule", false},
    UIMoleculeKindEntry{59, C::LANFaxBadRecipientsMolecule, "UILANFaxBadRecipientsMolecule", false},
    UIMoleculeKindEntry{60, C::PhonebookRecipientsMolecule, "UIPhonebookRecipientsMolecule", false},
    UIMoleculeKindEntry{61, C::LANFaxUserPreferencesMolecule, "UILANFaxUserPreferencesMolecule", false},
    UIMoleculeKindEntry{62, C::PrintWithSourceListMolecule, "UIPrintWithSourceListMolecule", false},
    UIMoleculeKindEntry{63, C::PrintWithSelectionListMolecule, "UIPrintWithSelectionListMolecule", false},
    UIMoleculeKindEntry{64, C::CustomColorMolecule, "UICustomColorMolecule", false},
    UIMoleculeKindEntry{65, C::DuplexMolecule, "UIDuplexMolecule", false},
    UIMoleculeKindEntry{66, C::ContainerHook, "", false},
    UIMoleculeKindEntry{67, C::PaperScaleImageMolecule, "UIPaperScaleImageMolecule", false},
    UIMoleculeKindEntry{68, C::ColorAdjustmentImageMolecule, "UIColorAdjustmentImageMolecule", false},
    UIMoleculeKindEntry{69, C::BWAdjustmentImageMolecule, "UIBWAdjustmentImageMolecule", false},
    UIMoleculeKindEntry{70, C::BWSlidersMolecule, "UIBWSlidersMolecule", false},
    UIMoleculeKindEntry{71, C::FaxCoverSheetImageMolecule, "UIFaxCoverSheetImageMolecule", false},
    UIMoleculeKindEntry{72, C::NamedPaperSummaryMolecule, "UINamedPaperSummaryMolecule", false},
    UIMoleculeKindEntry{73, C::ColorAccessPinMolecule, "UIColorAccessPinMolecule", false},
    UIMoleculeKindEntry{74, C::LANFaxGroupRecipientsMolecule, "UILANFaxGroupRecipientsMolecule", false},
    UIMoleculeKindEntry{75, C::SavedJobRadioButtonMolecule, "UISavedJobRadioButtonMolecule", false},
    UIMoleculeKindEntry{76, C::ImageShiftMolecule, "UIImageShiftMolecule", true},
    UIMoleculeKindEntry{77, C::ColorAdjustmentsSummaryMolecule, "UIColorAdjustmentsSummaryMolecule", false},
    UIMoleculeKindEntry{78, C::ShareSavedSettingsMolecule, "UIShareSavedSettingsMolecule", false},
    UIMoleculeKindEntry{79, C::ColorAdjustmentsMolecule, "UIColorAdjustmentsMolecule", true},
    UIMoleculeKindEntry{80, C::NaturalLanguageListMolecule, "UINaturalLanguageListMolecule", false},
    UIMoleculeKindEntry{81, C::CustomColorSliderMolecule, "UICustomColorSliderMolecule", false},
    UIMoleculeKindEntry{82, C::AccountingComboBoxMolecule, "UIAccountingComboBoxMolecule", false},
    UIMoleculeKindEntry{83, C::AccountingEditMolecule, "UIAccountingEditMolecule", false},
    UIMoleculeKindEntry{84, C::GRAccountingEditMolecule, "UIGRAccountingEditMolecule", false},
    UIMoleculeKindEntry{85, C::GRAccountingEditableListMolecule, "UIGRAccountingEditableListMolecule", false},
    UIMoleculeKindEntry{86, C::CustomAccountingPromptMolecule, "UICustomAccountingPromptMolecule", false},
    UIMoleculeKindEntry{87, C::NaturalLanguageCompositeMolecule, "UINaturalLanguageCompositeMolecule", false},
    UIMoleculeKindEntry{88, C::DisplayColorCorrectionRadioMolecule, "UIDisplayColorCorrectionRadioMolecule", false},
    UIMoleculeKindEntry{89, C::MultiPasscodeMenuMolecule, "UIMultiPasscodeMenuMolecule", false},
    UIMoleculeKindEntry{90, C::JobTypeMolecule, "UIJobTypeMolecule", false},
    UIMoleculeKindEntry{91, C::WatermarkMolecule, "UIWatermarkMolecule", false},
    UIMoleculeKindEntry{92, C::WebLinkMolecule, "UIWebLinkMolecule", false},
    UIMoleculeKindEntry{93, C::TrayMappingListViewMolecule, "UITrayMappingListViewMolecule", false},
    UIMoleculeKindEntry{94, C::TrayMappingMenuMolecule, "UITrayMappingMenuMolecule", false},
    UIMoleculeKindEntry{95, C::TrayMappingCompositeMolecule, "UITrayMappingCompositeMolecule", false},
    UIMoleculeKindEntry{96, C::BlackAndWhiteSyncMolecule, "UIBlackAndWhiteSyncMolecule", false},
    UIMoleculeKindEntry{97, C::ColorCorrectionMenuMolecule, "UIColorCorrectionMenuMolecule", false},
    UIMoleculeKindEntry{100, C::LANFaxRecipientsMolecule, "UILANFaxRecipientsMolecule", false},
    UIMoleculeKindEntry{101, C::PhonebookRecipientsMolecule, "UIPhonebookRecipientsMolecule", false},
    UIMoleculeKindEntry{102, C::LANFaxEmailRecipientsMolecule, "UILANFaxEmailRecipientsMolecule", false},
    UIMoleculeKindEntry{103, C::PDLEncryptionCheckBoxMolecule, "UIPDLEncryptionCheckBoxMolecule", false},
};

// The check covers order only, not uniqueness. A repeated kind would still compile, and Find would
// return the first of the equal entries, since lower_bound stops at the first element not less
// than the key.
static_assert(std::ranges::is_sorted(kKinds, {}, &UIMoleculeKindEntry::kind),
              "the kind table is looked up by bisection");

} // namespace

namespace UIMoleculeKinds {

// The span views static storage, so it stays valid for the whole program and needs no copy.
std::span<const UIMoleculeKindEntry> Table() { return kKinds; }

const UIMoleculeKindEntry* Find(std::uint32_t kind) {
    // lower_bound yields the first entry whose kind is not less than the argument: for 28 that is
    // the entry for 29, and for 104 it is end().
    const auto* it = std::ranges::lower_bound(kKinds, kind, {}, &UIMoleculeKindEntry::kind);
    // Running past the end and landing on a larger kind both count as absent. Find(28) compares 29
    // with 28 and returns null; Find(5) lands on 5 and returns that entry.
    return it != kKinds.end() && it->kind == kind ? it : nullptr;
}

bool HasNestedContainer(std::uint32_t kind) {
    // A null entry must be checked before nestedContainer is read.
    const UIMoleculeKindEntry* entry = Find(kind);
    // An unknown kind yields false rather than failing, so UIMoleculeData wraps the record's child
    // molecules for it instead of looking for a container.
    return entry != nullptr && entry->nestedContainer;
}

// Kind 4 needs its own test because its entry's nestedContainer flag is false, so
// HasNestedContainer alone would leave the branch molecule out.
bool IsContainerLayoutKind(std::uint32_t kind) { return kind == 4 || HasNestedContainer(kind); }

} // namespace UIMoleculeKinds
