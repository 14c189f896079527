#pragma once

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <string>

namespace kvhost {

// libjpeg's error manager turned into a jump back to the caller with the message kept. Its
// warnings jump back too: libjpeg warns about missing or corrupt data (data ending early, a
// marker inside the scan, bytes it had to skip, codes that mean nothing) and would otherwise
// go on and fill the rest of the picture with grey. `truncated` tells the end of the file apart
// from the other damage. The manager comes first so libjpeg's pointer to it leads back here.
struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    bool truncated = false;
    char text[JMSG_LENGTH_MAX] = {};

    jpeg_error_mgr* install();
    std::string message() const { return text; }
};

} // namespace kvhost
