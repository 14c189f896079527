/*
 * Performs one bounded HTTP GET with libcurl. The URL is parsed with libcurl's URL API and refused
 * unless its scheme is http. Its host is resolved once through NetworkGuard, and the destination
 * is checked. That address is pinned into the transfer with CURLOPT_RESOLVE, so curl connects only
 * there. The body accumulates in a Body through collect up to maxBytes; an oversized answer, a
 * failed transfer or any status other than 200 throws.
 */
#include "kvutil/httpfetcher.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

// curl_global_init must run once before any handle is made; call_once gives that even when several
// threads fetch at the same time.
void initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlText {
    char* text = nullptr;
    ~CurlText() { curl_free(text); }
};

struct Body {
    std::string bytes;
    std::size_t limit = 0;
    bool tooLarge = false;
};

// Returning fewer bytes than were given makes curl abort the transfer. For example, with a limit
// of 1048576, 1048000 bytes held and a 1000-byte chunk, the total would be 1049000, so the
// transfer stops and tooLarge is set.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t length = size * count;
    if (body->bytes.size() + length > body->limit) {
        body->tooLarge = true;
        return 0; // ends the transfer
    }
    body->bytes.append(data, length);
    return length;
}

// Answers an empty string when the part is absent or cannot be read; CurlText frees curl's copy on
// every path.
std::string urlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
    CurlText text;
    if (curl_url_get(url, part, &text.text, flags) != CURLUE_OK || text.text == nullptr) {
        return {};
    }
    return text.text;
}

} // namespace

std::string HttpFetcher::Get(const std::string& urlText, const Options& options) {
    initialiseLibrary();
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (curl_url_set(url.get(), CURLUPART_URL, urlText.c_str(), 0) != CURLUE_OK) {
        KV_THROW(ExceptionInvalidArgument, 0, "not a URL: \"" + urlText + "\"");
    }
    if (urlPart(url.get(), CURLUPART_SCHEME) != "http") {
        KV_THROW(ExceptionInvalidArgument, 0, "only http URLs are fetched: \"" + urlText + "\"");
    }
    std::string host = urlPart(url.get(), CURLUPART_HOST);
    const std::string portText = urlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    // CURLU_DEFAULT_PORT supplies the scheme's port when the URL names none; 80 is used only if
    // that still comes back empty.
    const unsigned short port = static_cast<unsigned short>(std::stoi(portText.empty() ? "80" : portText));
    std::string bareHost = host;
    // An IPv6 host comes bracketed, as "[::1]", and must be bare, "::1", for lookup.
    if (bareHost.size() >= 2 && bareHost.front() == '[') {
        bareHost = bareHost.substr(1, bareHost.size() - 2);
    }
    const NetworkAddress address = NetworkGuard::ResolveOne(bareHost, port);
    NetworkGuard::CheckDestination(address);

    // The resolve entry reads "host:port:address", with IPv6 addresses bracketed again, as
    // "[::1]".
    std::string fixedAddress = address.Family() == AF_INET6 ? "[" + address.ToString() + "]" : address.ToString();
    std::unique_ptr<curl_slist, ListDeleter> resolve(
        curl_slist_append(nullptr, (host + ":" + std::to_string(port) + ":" + fixedAddress).c_str()));

    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle || !resolve) {
        KV_THROW(ExceptionNetwork, 0, "cannot start an HTTP transfer");
    }
    Body body;
    body.limit = options.maxBytes;
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, urlText.c_str());
    curl_easy_setopt(h, CURLOPT_RESOLVE, resolve.get());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
    // Without redirects and proxies, the connection cannot leave the address the guard checked.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);

    const CURLcode result = curl_easy_perform(h);
    // Checked before result, because the deliberate abort also shows up as a curl error.
    if (body.tooLarge) {
        KV_THROW(ExceptionNetwork, 0,
                 urlText + ": answer larger than " + std::to_string(options.maxBytes) + " bytes, refused");
    }
    if (result != CURLE_OK) {
        KV_THROW(ExceptionNetwork, result, urlText + ": " + curl_easy_strerror(result));
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        KV_THROW(ExceptionNetwork, status, urlText + ": HTTP status " + std::to_string(status));
    }
    return std::move(body.bytes);
}
