#include "jpegerrors.h"

#include <jerror.h>

#include <type_traits>

namespace kvhost {

static_assert(std::is_standard_layout_v<JpegErrors>);

namespace {

JpegErrors& owner(j_common_ptr info) { return *reinterpret_cast<JpegErrors*>(info->err); }

[[noreturn]] void jumpBack(j_common_ptr info) {
    JpegErrors& errors = owner(info);
    info->err->format_message(info, errors.text);
    std::longjmp(errors.jump, 1);
}

void onError(j_common_ptr info) { jumpBack(info); }

// Level -1 is a warning; the other levels are trace messages, which are not shown.
void onMessage(j_common_ptr info, int level) {
    if (level != -1) {
        return;
    }
    owner(info).truncated = info->err->msg_code == JWRN_JPEG_EOF;
    jumpBack(info);
}

} // namespace

jpeg_error_mgr* JpegErrors::install() {
    jpeg_std_error(&manager);
    manager.error_exit = onError;
    manager.emit_message = onMessage;
    return &manager;
}

} // namespace kvhost
