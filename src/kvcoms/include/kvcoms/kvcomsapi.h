// The entries of kvcomsQC that the module resolves at run time (dlsym), one by one, the first
// time it needs each. Plain C: types and names that do not depend on how either side was built.
// Texts are UTF-8; out buffers are always terminated; no entry throws.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KVCOMS_LIBRARY_NAME "libkvcomsQC.so"

typedef struct KvComsIdentity {
    char model[512];
    char description[512];
    char systemName[256];
    int isKorvan;
    int isColor;
    int canDuplex;
} KvComsIdentity;

// Asks the device at address ("host[:port]") who it is, within timeoutMs. 1 when it answered
// (identity filled), 0 otherwise.
typedef int (*KvComsIdentifyFn)(const char* address, const char* community, int connectionKind, int timeoutMs,
                                KvComsIdentity* identity);
// Reverse lookup of a numeric address; 1 with the name, 0 when none is known.
typedef int (*KvComsConvertIPAddressToDNSFn)(const char* address, char* name, size_t nameSize);
// Up to `attempts` bounded connection attempts; 1 when the host answered (address filled).
typedef int (*KvComsPingFn)(const char* address, int timeoutMs, int attempts, char* answered, size_t answeredSize);
// 1 when text is a numeric address of the version (4, 6, 0 for either).
typedef int (*KvComsValidateIPFormatFn)(const char* text, int version, int allowPort);

int kvcoms_PrintingDevice_Identify(const char* address, const char* community, int connectionKind, int timeoutMs,
                                   KvComsIdentity* identity);
int kvcoms_CIPAddress_ConvertIPAddressToDNS(const char* address, char* name, size_t nameSize);
int kvcoms_CIPAddress_Ping(const char* address, int timeoutMs, int attempts, char* answered, size_t answeredSize);
int kvcoms_CIPAddress_ValidateIPFormat(const char* text, int version, int allowPort);

#ifdef __cplusplus
}
#endif
