/*
 * Runs a pop-up dialog modally from a dialog template, building a message handler for it from the
 * pop-up's description. displayDialog opens a data-model transaction and lists the handler in the
 * message manager's pop-up list. It passes the handler's address to the dialog box, whose
 * procedure stores it in the window and routes every later message to it. The handler ends the
 * dialog with 1 on OK and 0 on Cancel or Close. The launcher commits only on a positive result;
 * any other exit, including an exception, closes the transaction without committing.
 */
#include "guidll/uipopuplauncher.h"

#include "guidll/uidata.h"
#include "guidll/uimessagemanager.h"
#include "kvutil/korvanexception.h"
#include "kvutil/textresourceloader.h"

namespace {

constexpr WORD kPopupTemplate = 101;
constexpr DialogId kSignInDialog = 301;
constexpr int kOkFromDialog = 1000; // a command that ends the dialog with OK without the checks
constexpr unsigned int kOkText = 2519;
constexpr unsigned int kCancelText = 9193;

// The pop-up dialog while it is shown: takes its window's messages from the third list of the
// message manager and ends the dialog on OK, Cancel or Close.
class PopupDialog : public UIMessageHandler {
public:
    explicit PopupDialog(std::unique_ptr<UIContainerData> description) : description_(std::move(description)) {}

    bool handleMessage(_UIWindowsMessage& message) override {
        // Until WM_INITDIALOG has recorded the window, every message is accepted; after that,
        // messages for other windows fall through with false.
        if (window_ != nullptr && message.window != window_) {
            return false;
        }
        switch (message.message) {
        case WM_INITDIALOG:
            // The window is known only from this message on, and addButtons and every EndDialog
            // call depend on it being set first.
            window_ = message.window;
            SetWindowTextW(window_, description_->getTitle().GetString());
            addButtons();
            // TRUE from WM_INITDIALOG lets the system set the keyboard focus; DialogProcedure
            // returns this value directly instead of storing it in DWLP_MSGRESULT.
            message.result = TRUE;
            return true;
        // Closing the window ends the dialog with 0, which displayDialog treats like Cancel and
        // rolls back.
        case WM_CLOSE: EndDialog(window_, 0); return true;
        case WM_COMMAND:
            switch (LOWORD(message.wParam)) {
            case IDOK:
            // The standard OK and the dialog's own OK command both end with 1, the only result
            // displayDialog commits on.
            case kOkFromDialog: EndDialog(window_, 1); return true;
            case IDCANCEL: EndDialog(window_, 0); return true;
            // Other commands return false, so DialogProcedure answers FALSE and the default dialog
            // handling applies.
            default: return false;
            }
        default: return false;
        }
    }

private:
    // OK and Cancel at the bottom right, the way every pop-up ends.
    void addButtons() {
        constexpr int kWidth = 75, kHeight = 23, kMargin = 7;
        RECT client{};
        GetClientRect(window_, &client);
        // With a 400 by 300 client area, both buttons sit at top 270, Cancel at left 318 and OK at
        // left 236, 7 pixels apart and 7 pixels from the right and bottom edges.
        const int top = client.bottom - kMargin - kHeight;
        const int cancelLeft = client.right - kMargin - kWidth;
        const int okLeft = cancelLeft - kMargin - kWidth;
        HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
        const CKString ok = TextResourceLoader::LoadStringW(kOkText);
        const CKString cancel = TextResourceLoader::LoadStringW(kCancelText);
        // OK is the default push button and carries IDOK as its control id, so Enter or a click
        // reaches the IDOK case above.
        CreateWindowExW(0, L"BUTTON", ok.GetString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, okLeft,
                        top, kWidth, kHeight, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance,
                        nullptr);
        CreateWindowExW(0, L"BUTTON", cancel.GetString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                        cancelLeft, top, kWidth, kHeight, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)), instance, nullptr);
    }

    std::unique_ptr<UIContainerData> description_;
    HWND window_ = nullptr;
};

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            // lParam is the handler pointer passed to DialogBoxParamW; keeping it in the window's
            // user data lets every later message find it. Messages that arrive before this one
            // find no handler and get FALSE.
            SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
        }
        auto* handler = reinterpret_cast<UIMessageHandler*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (handler == nullptr) {
            return FALSE;
        }
        _UIWindowsMessage record{_UIWindowsMessage::FromPopup, window, message, wParam, lParam};
        if (!handler->handleMessage(record)) {
            return FALSE;
        }
        // A dialog procedure returns the result of these two messages directly; for all others it
        // returns TRUE and leaves the result in DWLP_MSGRESULT.
        if (message == WM_INITDIALOG || message == WM_CTLCOLORSTATIC) {
            return record.result;
        }
        SetWindowLongPtrW(window, DWLP_MSGRESULT, record.result);
        return TRUE;
    } catch (const std::exception& caught) {
        KorvanException::DisplayExceptionMessage(caught, "DialogProcedure", __LINE__, __FILE__, window);
        return FALSE;
    }
}

// Closes the transaction unless it was closed: a dialog that fails half-way rolls back.
class OpenTransaction {
public:
    explicit OpenTransaction(TransactionRef transaction) : transaction_(std::move(transaction)) {}
    // Any exit that did not call close rolls the transaction back.
    ~OpenTransaction() {
        if (!closed_) {
            transaction_.Close(false);
        }
    }
    OpenTransaction(const OpenTransaction&) = delete;
    OpenTransaction& operator=(const OpenTransaction&) = delete;
    // closed_ is set before Close, so a Close that throws is not repeated by the destructor.
    void close(bool commit) {
        closed_ = true;
        transaction_.Close(commit);
    }

private:
    TransactionRef transaction_;
    bool closed_ = false;
};

} // namespace

// Stores the given pointers without taking ownership; the event processor stays null until
// setEventProcessor is called.
UIPopupLauncher::UIPopupLauncher(UIMessageManager* messageManager, HINSTANCE instance, FeatureServices* services,
                                 UIDataDrivenStringGenerator* generator, kvcore::ProductData* product,
                                 UIData* description, UIServices* uiServices, void* activationContext, UIMode mode)
    : messageManager_(messageManager), instance_(instance), services_(services), generator_(generator),
      product_(product), description_(description), uiServices_(uiServices), activationContext_(activationContext),
      mode_(mode) {}

UIPopupLauncher::~UIPopupLauncher() = default;

bool UIPopupLauncher::displayDialog(DialogId id, ListOfFeaturesRef, HWND owner, void*) {
    // findPopup hands over ownership of the description. Without a description or a matching
    // pop-up, no transaction is opened and nothing is shown.
    std::unique_ptr<UIContainerData> popup = description_ != nullptr ? description_->findPopup(id) : nullptr;
    if (popup == nullptr) {
        return false;
    }
    // The transaction is opened before the dialog exists, so an exception anywhere below rolls the
    // changes back through the destructor.
    OpenTransaction transaction(services_->CreateTransaction());
    PopupDialog dialog(std::move(popup));
    messageManager_->add(UIMessageManager::Popups, &dialog);
    // Unlist is declared after dialog, so it is destroyed first. It removes the handler from the
    // pop-up list on every exit, including exceptions, before the handler itself goes away.
    struct Unlist {
        UIMessageManager* manager;
        UIMessageHandler* dialog;
        ~Unlist() { manager->remove(UIMessageManager::Popups, dialog); }
    } unlist{messageManager_, &dialog};
    const INT_PTR result = DialogBoxParamW(instance_, MAKEINTRESOURCEW(kPopupTemplate), owner, DialogProcedure,
                                           reinterpret_cast<LPARAM>(static_cast<UIMessageHandler*>(&dialog)));
    // DialogBoxParamW returns -1 when the dialog cannot be created and otherwise the EndDialog
    // value, so only the 1 from OK counts as success.
    const bool ok = result > 0;
    transaction.close(ok);
    return ok;
}

bool UIPopupLauncher::runStartUpCheck(HWND owner) {
    constexpr int kLanFax = 332;
    constexpr int kAddressBookUse = 1019;
    constexpr int kAddressBookAccess = 1048;
    constexpr int kLogIn = 11022;
    // Each early return of true passes the check without showing anything.
    if (!services_->IsFeaturePresent(FeatureIdWithContext({kLanFax, kAddressBookUse}))) {
        return true;
    }
    if (!product_->SupportsDeviceAddressBook() || !product_->GetInfo("KBDS_SUPPORT").IsBlank()) {
        return true;
    }
    ValueId access;
    // A value that cannot be read also passes the check.
    if (!services_->IsFeaturePresent(FeatureId(kAddressBookAccess)) ||
        !services_->GetOptionFeature(FeatureId(kAddressBookAccess)).GetValue(access) ||
        access.GetValueEnum() != kLogIn) {
        return true;
    }
    return displayDialog(kSignInDialog, services_->GetCurrentSettings(), owner, nullptr);
}
