// HttpFetcher: one bounded HTTP GET. The host of the URL is looked up through NetworkGuard and
// handed to the transfer as a fixed address, so the transfer itself never resolves a name; no
// redirects are followed and no proxy is used, so the request goes only where the guard allowed.
#pragma once

#include "kvutil/networkguard.h"

#include <chrono>
#include <cstddef>
#include <string>

class HttpFetcher {
public:
    struct Options {
        std::chrono::milliseconds timeout{3000};
        // Larger answers are refused: device answers are outside input.
        std::size_t maxBytes = 1 << 20;
    };

    // The body of a 200 answer. Throws ExceptionInvalidArgument for a URL that is not http,
    // ExceptionNetworkRefused / ExceptionNetwork when the host may not or cannot be reached,
    // ExceptionNetwork for a failed transfer, another status, a timeout or an answer too large.
    static std::string Get(const std::string& url, const Options& options);
};
