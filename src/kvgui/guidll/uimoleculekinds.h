// The molecule kinds of the description records and the molecule class the container's factory
// creates for each: one constant table, looked up by kind. Kinds not in the table create nothing;
// kind 66 asks the hosting container's own creation hook.
#pragma once

#include <cstdint>
#include <span>

// One enumerator per molecule class a kind can create.
enum class UIMoleculeClass : std::uint8_t {
    None,
    ContainerHook, // kind 66: the hosting container's creation hook
    CompositeMolecule,
    PaperSizeSetupMolecule,
    BranchMolecule,
    ComboBoxMolecule,
    ListBoxMolecule,
    PickOneRadioMolecule,
    RadioButtonMolecule,
    RadioPushButtonMolecule,
    RadioImageMolecule,
    CheckBoxMolecule,
    SpinMolecule,
    EditMolecule,
    SliderMolecule,
    SummaryMolecule,
    TextMolecule,
    HyperlinkTextMolecule,
    ImageMolecule,
    ButtonMolecule,
    BitmapButtonMolecule,
    OptionBitmapButtonMolecule,
    OptionButtonMolecule,
    MenuMolecule,
    DimensionSpinMolecule,
    GroupBoxMolecule,
    EditableListMolecule,
    JobNotesPreferenceMolecule,
    RangeOfIntegerMolecule,
    MRUSummaryMolecule,
    ShortcutXYIntegerMolecule,
    TabMolecule,
    PageLayoutV2Molecule,
    SavedSettingsMolecule,
    StatusMolecule,
    EnTraySummaryMolecule,
    PhTraySummaryMolecule,
    OKButtonMolecule,
    CustomSizeMolecule,
    EnJobAccountingCodesMolecule,
    PaperMenuMolecule,
    PhNoPushPaperMismatchMolecule,
    EnPaperMismatchMolecule,
    PaperSizeMenuMolecule,
    PaperSummaryMolecule,
    SpecialPagesSummaryMolecule,
    SecurePrintMolecule,
    BGFCycleStartMolecule,
    DelayPrintMolecule,
    CopiesSelectionMolecule,
    MultiFinishingMolecule,
    PCLPaperTraysMolecule,
    LANFaxRecipientsMolecule,
    LANFaxBadRecipientsMolecule,
    PhonebookRecipientsMolecule,
    LANFaxUserPreferencesMolecule,
    PrintWithSourceListMolecule,
    PrintWithSelectionListMolecule,
    CustomColorMolecule,
    DuplexMolecule,
    PaperScaleImageMolecule,
    ColorAdjustmentImageMolecule,
    BWAdjustmentImageMolecule,
    BWSlidersMolecule,
    FaxCoverSheetImageMolecule,
    NamedPaperSummaryMolecule,
    ColorAccessPinMolecule,
    LANFaxGroupRecipientsMolecule,
    SavedJobRadioButtonMolecule,
    ImageShiftMolecule,
    ColorAdjustmentsSummaryMolecule,
    ShareSavedSettingsMolecule,
    ColorAdjustmentsMolecule,
    NaturalLanguageListMolecule,
    CustomColorSliderMolecule,
    AccountingComboBoxMolecule,
    AccountingEditMolecule,
    GRAccountingEditMolecule,
    GRAccountingEditableListMolecule,
    CustomAccountingPromptMolecule,
    NaturalLanguageCompositeMolecule,
    DisplayColorCorrectionRadioMolecule,
    MultiPasscodeMenuMolecule,
    JobTypeMolecule,
    WatermarkMolecule,
    WebLinkMolecule,
    TrayMappingListViewMolecule,
    TrayMappingMenuMolecule,
    TrayMappingCompositeMolecule,
    BlackAndWhiteSyncMolecule,
    ColorCorrectionMenuMolecule,
    LANFaxEmailRecipientsMolecule,
    PDLEncryptionCheckBoxMolecule,
};

struct UIMoleculeKindEntry {
    std::uint32_t kind;
    UIMoleculeClass moleculeClass;
    const char* className;
    bool nestedContainer; // the record's child pointer is one nested container record
};

namespace UIMoleculeKinds {

constexpr std::uint32_t kCustomHookKind = 66;

// Every kind that creates something, in ascending order.
std::span<const UIMoleculeKindEntry> Table();
// The entry of the kind; null for kinds that create nothing.
const UIMoleculeKindEntry* Find(std::uint32_t kind);
// Kinds 2, 3, 76 and 79: the record holds one nested container instead of child molecules.
bool HasNestedContainer(std::uint32_t kind);
// Kinds 2, 3, 4, 76 and 79: laid out by the column layout, placed from the column's own origin.
bool IsContainerLayoutKind(std::uint32_t kind);
// Kind 4: the record's lists stay unread below it.
constexpr bool IsBranchKind(std::uint32_t kind) { return kind == 4; }

} // namespace UIMoleculeKinds
