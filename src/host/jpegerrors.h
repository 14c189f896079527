#pragma once

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <string>

namespace kvhost {

// libjpeg's error manager turned into a jump back to the caller with the message kept, and its
// warning about missing data turned into a flag: a truncated file is an error here, not a grey
// lower half. The manager comes first so libjpeg's pointer to it leads back here.
struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    bool truncated = false;
    char text[JMSG_LENGTH_MAX] = {};

    jpeg_error_mgr* install();
    std::string message() const { return text; }
};

} // namespace kvhost
