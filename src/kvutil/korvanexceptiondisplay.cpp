// The window-bound half of KorvanException: showing a caught exception to the user.
#include "kvutil/korvanexception.h"
#include "kvutil/textresourceloader.h"

#include "win32/api.h"

namespace {

// The exception's own name for one of the family, else a plain word.
CKString CaptionFor(const std::exception& caught) {
    if (const auto* korvan = dynamic_cast<const KorvanException*>(&caught)) {
        return CKString(korvan->GetExceptionName());
    }
    return CKString(L"Error");
}

} // namespace

int KorvanException::DisplayExceptionMessage(const std::exception& caught, const char* function, int line,
                                             const char* file, HWND owner) {
    const CKString text = BuildDisplayMessage(caught, function, line, file);
    UINT flags = MB_OK | MB_ICONERROR;
    if (TextResourceLoader::IsRightToLeftLanguage()) {
        flags |= MB_RTLREADING;
    }
    return MessageBoxW(owner, text, CaptionFor(caught), flags);
}
