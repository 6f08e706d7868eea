#pragma once

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <QString>

namespace platform {

// libcurl, loaded the first time a file is downloaded: a command that downloads nothing does not map
// it and the TLS libraries beneath it.
class CurlLibrary {
public:
    // Loaded and initialised once; nullptr when libcurl is missing or broken (error() says why).
    static const CurlLibrary* shared();
    static QString error();

    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
};

} // namespace platform
