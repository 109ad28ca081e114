// The few libcurl calls the image cache and the online service client make, answered by libcurl
// loaded on the first of them. A run that never downloads a picture nor calls the service never
// maps libcurl and its TLS and network libraries (several megabytes, and time at start-up).
// Without libcurl every call fails cleanly: no handle, an error code, so a download or a service
// call reports a failure.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include "engine/LibraryOnDemand.h"
#include "engine/Log.h"

#include <cstdarg>
#include <mutex>

namespace {

struct CurlApi {
    CURLcode (*globalInit)(long) = nullptr;
    void (*globalCleanup)() = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    void (*easyReset)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    bool loaded = false;
};

const CurlApi& Api() {
    static CurlApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        eng::LibraryOnDemand library({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
        if (!library.Opened()) {
            eng::LogError("libcurl could not be loaded; no picture downloads and no online service");
            return;
        }
        library.Bind("curl_global_init", api.globalInit);
        library.Bind("curl_global_cleanup", api.globalCleanup);
        library.Bind("curl_easy_init", api.easyInit);
        library.Bind("curl_easy_cleanup", api.easyCleanup);
        library.Bind("curl_easy_reset", api.easyReset);
        library.Bind("curl_easy_setopt", api.easySetopt);
        library.Bind("curl_easy_perform", api.easyPerform);
        library.Bind("curl_easy_getinfo", api.easyGetinfo);
        library.Bind("curl_easy_strerror", api.easyStrerror);
        library.Bind("curl_slist_append", api.slistAppend);
        library.Bind("curl_slist_free_all", api.slistFreeAll);
        api.loaded = api.globalInit && api.easyInit && api.easyCleanup && api.easySetopt && api.easyPerform &&
                     api.easyStrerror;
        if (!api.loaded) eng::LogError("libcurl lacks calls the game needs; no picture downloads and no online service");
    });
    return api;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) { return Api().loaded ? Api().globalInit(flags) : CURLE_FAILED_INIT; }

void curl_global_cleanup() {
    if (Api().loaded && Api().globalCleanup) Api().globalCleanup();
}

CURL* curl_easy_init() { return Api().loaded ? Api().easyInit() : nullptr; }

void curl_easy_cleanup(CURL* handle) {
    if (Api().loaded && handle) Api().easyCleanup(handle);
}

void curl_easy_reset(CURL* handle) {
    if (Api().loaded && Api().easyReset && handle) Api().easyReset(handle);
}

// The one value after the option is a long, an object or function pointer, or a curl_off_t,
// as the option's number range says; it is passed on as that type.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    if (!Api().loaded || !handle) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    const int kind = static_cast<int>(option) / 10000 * 10000;
    if (kind == CURLOPTTYPE_LONG) {
        result = Api().easySetopt(handle, option, va_arg(args, long));
    } else if (kind == CURLOPTTYPE_OFF_T) {
        result = Api().easySetopt(handle, option, va_arg(args, curl_off_t));
    } else if (kind == CURLOPTTYPE_FUNCTIONPOINT) {
        result = Api().easySetopt(handle, option, va_arg(args, void (*)()));
    } else {
        result = Api().easySetopt(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

CURLcode curl_easy_perform(CURL* handle) { return Api().loaded && handle ? Api().easyPerform(handle) : CURLE_FAILED_INIT; }

// Every information item is written through the one pointer after it.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    if (!Api().loaded || !Api().easyGetinfo || !handle) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return Api().easyGetinfo(handle, info, out);
}

const char* curl_easy_strerror(CURLcode code) {
    return Api().loaded ? Api().easyStrerror(code) : "libcurl is not available";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return Api().loaded && Api().slistAppend ? Api().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    if (Api().loaded && Api().slistFreeAll && list) Api().slistFreeAll(list);
}

}  // extern "C"
