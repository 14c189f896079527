/*
 * Builds one property-sheet page per tab of a description, each from a copy of dialog template 101
 * that is patched with the tab's size, its identifier as the caption and, for a right-to-left
 * language, a mirrored layout. makePage keeps each patched template and title in the manager's
 * deques, so the pointers the page carries stay valid while it is shown. createPropertySheetPages
 * turns the pages into handles, and initializeForCPSUI hands each page to the common
 * property-sheet UI callback. Every page's lParam points at the manager's messageManager_ field,
 * and CPSUIDialogProcedure reads it there and offers the page's messages to the tab-manager
 * handlers. Any failure throws ExceptionTabCreationFailure through fail.
 */
#include "guidll/uitabmanager.h"

#include "guidll/uidata.h"
#include "guidll/uimessagemanager.h"
#include "kvutil/korvanexception.h"
#include "kvutil/textresourceloader.h"

#include <cstdio>
#include <cstring>

KV_DEFINE_EXCEPTION(ExceptionTabCreationFailure);

namespace {

constexpr WORD kPageTemplate = 101;
constexpr UINT kAddPropertySheetPage = 1; // CPSFUNC_ADD_PROPSHEETPAGEW
constexpr int kCaptionDigits = 7;         // the template's placeholder caption "9999999"

// Offsets in an extended dialog template.
constexpr std::size_t kExStyleOffset = 8;
constexpr std::size_t kWidthOffset = 22;
constexpr std::size_t kHeightOffset = 24;
constexpr std::size_t kMenuOffset = 26;

// Every failure in this file goes through here, so the exception always names the same method and
// carries the reason text.
[[noreturn]] void fail(const std::string& why) {
    throw ExceptionTabCreationFailure(0, CKString("*Throwing* ExceptionTabCreationFailure: " + why),
                                      "UITabManager::createAndAddPage", "uitabmanager", __LINE__);
}

// A menu or class field in the template is either 0xFFFF followed by a 16-bit ordinal (two units)
// or a NUL-terminated UTF-16 string, and this answers the offset just past it. For example, at
// offset 26, 0xFFFF gives 30 and an empty string (a single 0) gives 28. A string with no
// terminator stops at the end of the buffer.
std::size_t skipNameOrOrdinal(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    WCHAR first = 0;
    std::memcpy(&first, bytes.data() + offset, sizeof first);
    if (static_cast<unsigned>(first) == 0xFFFF) {
        return offset + 2 * sizeof(WCHAR);
    }
    while (offset + sizeof(WCHAR) <= bytes.size()) {
        WCHAR unit = 0;
        std::memcpy(&unit, bytes.data() + offset, sizeof unit);
        offset += sizeof(WCHAR);
        if (unit == L'\0') {
            break;
        }
    }
    return offset;
}

// Template 101 with the page's size, its identifier as the seven-digit caption and, for a
// right-to-left language, a mirrored layout.
std::vector<std::uint8_t> pageTemplate(HINSTANCE instance, const UIContainerData& tab) {
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(kPageTemplate), RT_DIALOG);
    HGLOBAL loaded = resource != nullptr ? LoadResource(instance, resource) : nullptr;
    const auto* data = static_cast<const std::uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (data == nullptr) {
        fail("dialog template 101 is missing");
    }
    std::vector<std::uint8_t> bytes(data, data + SizeofResource(instance, resource));
    // 26 bytes of header plus three units is the shortest menu-and-class pair: an ordinal menu
    // (two units) and an empty class (one unit), which is 32 bytes.
    if (bytes.size() < kMenuOffset + 3 * sizeof(WCHAR)) {
        fail("dialog template 101 is too short");
    }
    // The extended style is a DWORD at offset 8 of the extended template; only the layout bit is
    // added and every other bit is kept.
    if (TextResourceLoader::IsRightToLeftLanguage()) {
        DWORD exStyle = 0;
        std::memcpy(&exStyle, bytes.data() + kExStyleOffset, sizeof exStyle);
        exStyle |= WS_EX_LAYOUTRTL;
        std::memcpy(bytes.data() + kExStyleOffset, &exStyle, sizeof exStyle);
    }
    // The template's cx and cy are 16-bit, so the tab's size is narrowed to short.
    const auto width = static_cast<short>(tab.getWidth());
    const auto height = static_cast<short>(tab.getHeight());
    std::memcpy(bytes.data() + kWidthOffset, &width, sizeof width);
    std::memcpy(bytes.data() + kHeightOffset, &height, sizeof height);
    // The title follows the menu field and then the class field, so skipping both reaches it.
    const std::size_t title = skipNameOrOrdinal(bytes, skipNameOrOrdinal(bytes, kMenuOffset));
    char caption[16];
    // The identifier is reduced modulo 10,000,000 and zero-padded, so 42 becomes "0000042" and
    // 12345678 becomes "2345678". This always gives seven digits, and they overwrite the
    // placeholder in place, so the template keeps its length.
    std::snprintf(caption, sizeof caption, "%07u", tab.getIdentifier() % 10000000u);
    // There must be room for the seven digits plus the terminator that already follows them.
    if (title + (kCaptionDigits + 1) * sizeof(WCHAR) > bytes.size()) {
        fail("dialog template 101 has no room for the caption");
    }
    for (int i = 0; i < kCaptionDigits; ++i) {
        // The ASCII digits are widened one at a time to UTF-16 units.
        const WCHAR unit = static_cast<WCHAR>(caption[i]);
        std::memcpy(bytes.data() + title + i * sizeof(WCHAR), &unit, sizeof unit);
    }
    return bytes;
}

// At WM_INITDIALOG, lParam is the page structure, and its lParam is the address of the manager's
// messageManager_ field. That field is read then and the pointer is kept in the window's user
// data. Messages that arrive before this, or that no tab-manager handler takes, are answered
// FALSE. Exceptions are shown and answered 0, so none leaves through the Windows callback.
INT_PTR CALLBACK CPSUIDialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
            auto* const* cell = reinterpret_cast<UIMessageManager* const*>(page->lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(*cell));
        }
        auto* manager = reinterpret_cast<UIMessageManager*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (manager == nullptr) {
            return FALSE;
        }
        _UIWindowsMessage record{_UIWindowsMessage::FromPage, window, message, wParam, lParam};
        if (!manager->offer(UIMessageManager::TabManagers, record)) {
            return FALSE;
        }
        return record.result;
    } catch (const std::exception& caught) {
        KorvanException::DisplayExceptionMessage(caught, "CPSUIDialogProcedure", __LINE__, __FILE__, window);
        return 0;
    }
}

} // namespace

UITabManager::UITabManager(UIServices* services, UIMessageManager* messageManager, HINSTANCE instance,
                           FeatureServices* featureServices, UIDataDrivenStringGenerator* generator,
                           kvcore::ProductData* product, UIEventProcessor* eventProcessor, UIMode mode,
                           unsigned long flags)
    : services_(services), messageManager_(messageManager), instance_(instance), featureServices_(featureServices),
      generator_(generator), product_(product), eventProcessor_(eventProcessor), mode_(mode), flags_(flags) {}

UITabManager::~UITabManager() = default;

// The deques never move their elements on push_back, so earlier pages' pResource and pszTitle
// pointers stay valid. dwSize is the 104-byte SheetPage, with the header bitmap left zero.
// PSP_USETITLE makes the tab show the tab's title instead of the numeric caption. The activation
// context is used only when it is neither null nor INVALID_HANDLE_VALUE. Because lParam points
// into this manager, the manager must outlive its pages.
UITabManager::SheetPage UITabManager::makePage(const UIContainerData& tab, void* activationContext) {
    templates_.push_back(pageTemplate(instance_, tab));
    titles_.push_back(tab.getTitle());
    SheetPage sheetPage{};
    PROPSHEETPAGEW& page = sheetPage.page;
    page.dwSize = sizeof(SheetPage);
    page.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
    if (activationContext != nullptr && activationContext != INVALID_HANDLE_VALUE) {
        page.dwFlags |= PSP_USEFUSIONCONTEXT;
        page.hActCtx = activationContext;
    }
    page.hInstance = instance_;
    page.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(templates_.back().data());
    page.pszTitle = titles_.back().GetString();
    page.pfnDlgProc = CPSUIDialogProcedure;
    // The page's cell holding the message manager: the dialog procedure finds it there.
    page.lParam = reinterpret_cast<LPARAM>(&messageManager_);
    return sheetPage;
}

// The manager itself takes no message and leaves every message to the other handlers.
bool UITabManager::handleMessage(_UIWindowsMessage&) { return false; }

// Appends one handle per tab and answers the count, which equals the number of tabs when it
// returns. When a creation fails it throws, and the handles already appended stay in `pages`.
int UITabManager::createPropertySheetPages(std::vector<HPROPSHEETPAGE>& pages, const UIOwnedList<UIContainerData>& tabs,
                                           ListOfFeaturesRef, void* activationContext) {
    int built = 0;
    for (const auto& tab : tabs) {
        SheetPage page = makePage(*tab, activationContext);
        HPROPSHEETPAGE handle = CreatePropertySheetPageW(&page.page);
        if (handle == nullptr) {
            fail("CreatePropertySheetPageW failed for tab " + std::to_string(tab->getIdentifier()));
        }
        pages.push_back(handle);
        ++built;
    }
    return built;
}

// With no description, no page is built.
void UITabManager::initialize(HWND, UIData* description, void* activationContext) {
    if (description == nullptr) {
        return;
    }
    std::vector<HPROPSHEETPAGE> pages;
    createPropertySheetPages(pages, description->getTabs(), ListOfFeaturesRef(), activationContext);
}

// Each tab's page is passed to the callback as function 1, and an answer of 0 means the tab was
// refused and throws. Tabs already added stay added, and their templates and titles stay in the
// deques. A null description or a null callback does nothing.
void UITabManager::initializeForCPSUI(void* handle, CPSUICallback callback, UIData* description,
                                      void* activationContext, bool) {
    if (description == nullptr || callback == nullptr) {
        return;
    }
    for (const auto& tab : description->getTabs()) {
        SheetPage page = makePage(*tab, activationContext);
        if (callback(handle, kAddPropertySheetPage, reinterpret_cast<std::int64_t>(&page.page), 0) == 0) {
            fail("the common property-sheet UI refused tab " + std::to_string(tab->getIdentifier()));
        }
    }
}

// Only the number of off tabs is kept.
void UITabManager::setOffTabs(const UIOwnedList<UIContainerData>& offTabs) { offTabs_ = offTabs.size(); }
