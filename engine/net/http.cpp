/*
 * Runs HTTP requests on libcurl's multi interface without a thread of its own: transfers advance
 * when Poll is called. Start puts a new request on the shared list in State() before anything can
 * fail, then hands its easy handle to the one multi handle. In Poll, curl moves the bytes through
 * WriteBody into the reply, Collect turns a finished transfer into a status or an error, and the
 * handlers then run from a snapshot of the list. The list keeps a request alive while curl holds
 * raw pointers to it, so the easy handle must be released before the request leaves the list.
 */
#include "engine/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <string>
#include <type_traits>

#include "engine/base/log.h"
#include "engine/base/shared_library.h"
#include "engine/scene/world.h"

#ifndef LH_VERSION
#define LH_VERSION "dev"
#endif

namespace lh {

namespace {
// libcurl is opened on the first request rather than linked: with the libraries it brings
// (TLS, Kerberos, LDAP, SSH...) it is a quarter of what the game would load at every start,
// and most starts never talk to a server.
struct CurlLibrary {
// decltype takes the pointer type from curl's header without using the symbol, so nothing has to
// be linked. A function added here needs its entry in the constructor's list too, or its pointer
// stays null.
#define LH_CURL_FN(name) decltype(&curl_##name) name = nullptr;
    LH_CURL_FN(global_init) LH_CURL_FN(global_cleanup) LH_CURL_FN(easy_init) LH_CURL_FN(easy_cleanup)
    LH_CURL_FN(easy_setopt) LH_CURL_FN(easy_getinfo) LH_CURL_FN(easy_strerror) LH_CURL_FN(multi_init)
    LH_CURL_FN(multi_cleanup) LH_CURL_FN(multi_add_handle) LH_CURL_FN(multi_remove_handle)
    LH_CURL_FN(multi_perform) LH_CURL_FN(multi_info_read) LH_CURL_FN(multi_strerror)
#undef LH_CURL_FN
    SharedLibrary Library{"libcurl.so.4"};

    CurlLibrary() {
// The name is pasted into the symbol to look up: easy_init asks for "curl_easy_init".
#define LH_CURL_WANT(name) Library.Want(name, "curl_" #name);
        LH_CURL_WANT(global_init) LH_CURL_WANT(global_cleanup) LH_CURL_WANT(easy_init) LH_CURL_WANT(easy_cleanup)
        LH_CURL_WANT(easy_setopt) LH_CURL_WANT(easy_getinfo) LH_CURL_WANT(easy_strerror) LH_CURL_WANT(multi_init)
        LH_CURL_WANT(multi_cleanup) LH_CURL_WANT(multi_add_handle) LH_CURL_WANT(multi_remove_handle)
        LH_CURL_WANT(multi_perform) LH_CURL_WANT(multi_info_read) LH_CURL_WANT(multi_strerror)
#undef LH_CURL_WANT
    }
    bool Load() { return Library.Open(); }
    const std::string& Error() const { return Library.Error(); }
};

CurlLibrary& Curl() {
    static CurlLibrary library;
    return library;
}
}  // namespace

// libcurl's side of one request; gone once the transfer has ended.
struct HttpRequest::Transfer {
    CURL* Easy = nullptr;
    // Curl writes here for as long as the easy handle lives, so the buffer sits beside the handle.
    // It starts zeroed, which lets Collect tell by the first byte whether curl left a message.
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    bool TooLarge = false;
    // Finished in curl, waiting for Poll to deliver it.
    bool Finished = false;
};

// A transport error wins over the status. With no error, a finished reply outside 200..299 yields
// its code, so 404 gives "HTTP 404"; a pending or successful request gives an empty string.
std::string HttpReply::ErrorText() const {
    if (!Error.empty()) return Error;
    if (Done && (Status < 200 || Status >= 300)) return "HTTP " + std::to_string(Status);
    return {};
}

// The way for the file-local functions below to reach a request's reply, options and transfer.
struct HttpAccess {
    using Transfer = HttpRequest::Transfer;
    static HttpRequestPtr Make(std::string_view url, HttpOptions options) {
        return HttpRequestPtr(new HttpRequest(std::string(url), std::move(options)));
    }
    static Transfer& T(HttpRequest& r) { return *r._transfer; }
    static HttpReply& Reply(HttpRequest& r) { return r._reply; }
    static HttpOptions& Options(HttpRequest& r) { return r._options; }
    static size_t MaxBody(const HttpRequest& r) { return r._options.MaxBodyBytes; }
};

namespace {

struct HttpState {
    bool GlobalReady = false;
    CURLM* Multi = nullptr;
    // Every request not yet delivered, in the order they were made.
    std::vector<HttpRequestPtr> Requests;
    std::string AppName = "lh-engine";  // the game sets its own
    std::string AppVersion = LH_VERSION;
    // Built from the two members above, so it must stay declared after them: members are
    // initialised in declaration order.
    std::string UserAgent = AppName + "/" + AppVersion;
    // True while Poll runs, so that a handler calling Poll returns at once instead of delivering
    // replies inside another delivery.
    bool Polling = false;
    ~HttpState();
};

HttpState& State() {
    static HttpState s;
    return s;
}

// Loads libcurl, then initialises it, then creates the multi handle, and remembers the last two
// steps separately. After a failure the next request tries again from the step that failed, and
// after ShutdownState it starts afresh.
bool EnsureStarted() {
    auto& s = State();
    if (!s.GlobalReady) {
        if (!Curl().Load()) {
            Debug::LogError("HTTP: libcurl cannot be loaded: " + Curl().Error());
            return false;
        }
        CURLcode rc = Curl().global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) {
            Debug::LogError(std::string("HTTP: libcurl failed to start: ") + Curl().easy_strerror(rc));
            return false;
        }
        s.GlobalReady = true;
    }
    if (!s.Multi) {
        s.Multi = Curl().multi_init();
        if (!s.Multi) {
            Debug::LogError("HTTP: libcurl failed to create its transfer pool");
            return false;
        }
    }
    return true;
}

// Takes the request off the list; the caller keeps it alive while it finishes.
HttpRequestPtr Unlink(HttpRequest& request) {
    auto& s = State();
    auto it = std::find_if(s.Requests.begin(), s.Requests.end(),
                           [&](const HttpRequestPtr& p) { return p.get() == &request; });
    // Null when the request has already left the list.
    if (it == s.Requests.end()) return nullptr;
    HttpRequestPtr kept = std::move(*it);
    // Erasing keeps the order of the rest, which Poll relies on to deliver in the order of the
    // requests.
    s.Requests.erase(it);
    return kept;
}

// Does nothing without an easy handle, so it can run twice, or when libcurl never loaded. The
// handle leaves the multi handle before it is destroyed, as curl requires. The multi handle is a
// parameter because the shutdown path must not call State().
void ReleaseEasy(CURLM* multi, HttpAccess::Transfer& t) {
    if (!t.Easy) return;
    if (multi) Curl().multi_remove_handle(multi, t.Easy);
    Curl().easy_cleanup(t.Easy);
    t.Easy = nullptr;
}

// Ends a request in a uniform state whatever it had received: status 0, no body, error "aborted".
// Its handler is dropped, so an aborted request is not reported through OnDone. Taking it off the
// list is left to the caller.
void MarkAborted(HttpRequest& request, CURLM* multi) {
    auto& t = HttpAccess::T(request);
    auto& reply = HttpAccess::Reply(request);
    ReleaseEasy(multi, t);
    t.Finished = false;
    reply.Done = true;
    reply.Status = 0;
    reply.Body.clear();
    reply.Error = "aborted";
    HttpAccess::Options(request).OnDone = nullptr;
}

// Also runs at exit, so it must not reach State() again.
void ShutdownState(HttpState& s) {
    // The list is emptied first. Requests that finished but were not yet delivered count as
    // aborted too.
    std::vector<HttpRequestPtr> all = std::move(s.Requests);
    s.Requests.clear();
    for (const auto& r : all)
        if (!r->IsDone()) MarkAborted(*r, s.Multi);
    all.clear();
    // Teardown runs in reverse of the start: easy handles are gone by now, then the multi handle,
    // then curl's global state.
    if (s.Multi) {
        Curl().multi_cleanup(s.Multi);
        s.Multi = nullptr;
    }
    if (s.GlobalReady) {
        Curl().global_cleanup();
        s.GlobalReady = false;
    }
}

HttpState::~HttpState() { ShutdownState(*this); }

// Receives the body in chunks and refuses a chunk that would pass the limit as a whole. With a
// limit of 1000 and 900 bytes held, 100 more fit exactly, while 200 more set TooLarge and end the
// transfer. This also covers replies that announce no length.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    auto& reply = HttpAccess::Reply(*request);
    size_t bytes = size * count;
    if (reply.Body.size() + bytes > HttpAccess::MaxBody(*request)) {
        // Curl will report only a general write error, so the flag lets Collect name the real
        // cause.
        HttpAccess::T(*request).TooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    reply.Body.append(data, bytes);
    return bytes;
}

std::string TooLargeText(const HttpRequest& request) {
    return "reply larger than " + std::to_string(HttpAccess::MaxBody(request)) + " bytes";
}

// A request that cannot start still completes through Poll, like any other.
void FailEarly(HttpRequest& request, std::string error) {
    auto& t = HttpAccess::T(request);
    ReleaseEasy(State().Multi, t);
    HttpAccess::Reply(request).Error = std::move(error);
    t.Finished = true;
}

HttpRequestPtr Start(std::string_view url, HttpOptions options, const std::string* postBody) {
    auto& s = State();
    HttpRequestPtr request = HttpAccess::Make(url, std::move(options));
    // Listed before the first step that can fail, so that Poll finds a failed request and its
    // handler hears of it on a later Poll, not inside this call.
    s.Requests.push_back(request);
    if (!EnsureStarted()) {
        FailEarly(*request, "HTTP unavailable");
        return request;
    }
    CURL* easy = Curl().easy_init();
    if (!easy) {
        FailEarly(*request, "HTTP: could not create a transfer");
        return request;
    }
    auto& t = HttpAccess::T(*request);
    t.Easy = easy;
    const HttpOptions& o = HttpAccess::Options(*request);
    // easy_setopt is variadic and converts nothing: numbers must be passed as the exact type the
    // option reads, hence the L suffixes and the curl_off_t casts. Curl copies the strings given
    // here, but keeps the error buffer and the request pointers as they are.
    Curl().easy_setopt(easy, CURLOPT_URL, request->Url().c_str());
    Curl().easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, t.ErrorBuffer);
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Zero would mean no time limit to curl, so zero and negative values become 1 ms.
    Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, o.TimeoutMs));
    Curl().easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1");
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_USERAGENT, s.UserAgent.c_str());
    // Refuse early when the server announces a length over the limit.
    Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.MaxBodyBytes));
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    if (postBody) {
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once;
        // otherwise curl would stop at the first zero byte. Because of the copy, PostForm's local
        // body may go away when Start returns.
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        Curl().easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
    }
    CURLMcode mc = Curl().multi_add_handle(s.Multi, easy);
    if (mc != CURLM_OK) FailEarly(*request, std::string("HTTP: ") + Curl().multi_strerror(mc));
    return request;
}

// Turns curl's result into the reply. The request is found through the pointer stored as
// CURLOPT_PRIVATE, and all that is needed from the easy handle is read before it is released. Done
// stays false here; Poll sets it on delivery.
void Collect(CURL* easy, CURLcode result) {
    char* priv = nullptr;
    Curl().easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
    auto* request = reinterpret_cast<HttpRequest*>(priv);
    if (!request) return;
    auto& t = HttpAccess::T(*request);
    auto& reply = HttpAccess::Reply(*request);
    long status = 0;
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    reply.Status = status;
    if (t.TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        reply.Error = TooLargeText(*request);
    } else if (result != CURLE_OK) {
        // The buffer holds the more detailed message when curl wrote one; the general text for the
        // code is the fallback.
        reply.Error = t.ErrorBuffer[0] ? std::string(t.ErrorBuffer) : Curl().easy_strerror(result);
    }
    // A failed transfer leaves no partial body. An HTTP status such as 404 is not a transfer
    // error, so the server's error page is kept.
    if (!reply.Error.empty()) reply.Body.clear();
    ReleaseEasy(State().Multi, t);
    t.Finished = true;
}

}  // namespace

HttpRequest::HttpRequest(std::string url, HttpOptions options)
    : _url(std::move(url)), _options(std::move(options)), _transfer(std::make_unique<Transfer>()) {}

// A request leaves the list before its last owner can drop it, so its
// transfer is always over by now.
HttpRequest::~HttpRequest() = default;

void HttpRequest::Abort() {
    if (_reply.Done) return;
    MarkAborted(*this, State().Multi);
    // The list may hold the last reference; this one keeps the object alive until the function
    // returns.
    HttpRequestPtr kept = Unlink(*this);
}

namespace Http {

HttpRequestPtr Get(std::string_view url, HttpOptions options) {
    return Start(url, std::move(options), nullptr);
}

HttpRequestPtr GetBytes(std::string_view url, HttpOptions options) {
    return Start(url, std::move(options), nullptr);
}

HttpRequestPtr PostForm(std::string_view url, const HttpFields& fields, HttpOptions options) {
    std::string body = FormEncode(fields);
    return Start(url, std::move(options), &body);
}

std::string FormEncode(const HttpFields& fields) {
    // Percent-escaping of everything but the unreserved characters of RFC 3986, as curl_easy_escape.
    auto escape = [](const std::string& text, std::string& out) {
        static const char hex[] = "0123456789ABCDEF";
        // The unsigned type keeps bytes above 127 positive, so both hex indexes stay within 0..15.
        // Byte 0xC3 gives 12 and 3, hence "%C3"; a space becomes "%20", not "+".
        for (unsigned char c : text) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                               c == '.' || c == '_' || c == '~';
            if (plain) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    };
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even a field with an empty name and value writes "=", so a non-empty output means a
        // field came before: an empty pair followed by a=1 gives "=&a=1".
        if (!out.empty()) out += '&';
        escape(name, out);
        out += '=';
        escape(value, out);
    }
    return out;
}

void Poll() {
    auto& s = State();
    if (s.Polling || s.Requests.empty()) return;
    s.Polling = true;
    if (s.Multi) {
        int running = 0;
        // Does what can be done without blocking and returns. Handlers run after it, outside
        // curl's own callbacks, where curl allows adding and removing transfers.
        CURLMcode mc = Curl().multi_perform(s.Multi, &running);
        if (mc != CURLM_OK) Debug::LogError(std::string("HTTP: ") + Curl().multi_strerror(mc));
        int left = 0;
        while (CURLMsg* msg = Curl().multi_info_read(s.Multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copy out first: the message dies with its handle.
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            Collect(easy, result);
        }
    }
    // Callbacks may start, abort or cancel requests: work from a snapshot.
    std::vector<HttpRequestPtr> ready;
    // Replies ready in the same call are delivered in the order the requests were made, not the
    // order they ended. Requests started by a handler are not in the snapshot and wait for the
    // next Poll.
    for (const auto& r : s.Requests)
        if (HttpAccess::T(*r).Finished) ready.push_back(r);
    for (const auto& r : ready) {
        if (r->IsDone()) continue;  // aborted by an earlier callback
        auto& reply = HttpAccess::Reply(*r);
        // Set before the handler runs, so that Abort called from it on the same request does
        // nothing and the reply stays intact.
        reply.Done = true;
        HttpAccess::T(*r).Finished = false;
        Unlink(*r);  // the snapshot still holds it
        // Moved out of the request so that whatever the handler captured, perhaps the request
        // itself, is released after this delivery.
        HttpCallback callback = std::move(HttpAccess::Options(*r).OnDone);
        HttpAccess::Options(*r).OnDone = nullptr;
        if (!callback) continue;
        // One faulty handler must not stall every later reply.
        try {
            callback(reply);
        } catch (const std::exception& e) {
            Debug::LogError("HTTP: reply handler for " + r->Url() + " failed", e);
        }
    }
    s.Polling = false;
    // Replies arrive on their own: a sleeping window looks again soon.
    if (!s.Requests.empty()) World::WakeIn(0.05f);
}

// Includes requests that have finished but whose reply Poll has not delivered yet.
std::size_t PendingCount() { return State().Requests.size(); }

void CancelSceneRequests() {
    // A copy, since Abort erases from the list being walked.
    std::vector<HttpRequestPtr> all = State().Requests;
    for (const auto& r : all)
        if (!r->KeepAcrossScenes()) r->Abort();
}

void Shutdown() { ShutdownState(State()); }

void SetAppVersion(std::string_view version) {
    HttpState& s = State();
    s.AppVersion = std::string(version);
    // Requests already started keep the old user agent, since curl copied it.
    s.UserAgent = s.AppName + "/" + s.AppVersion;
}

void SetAppName(std::string_view name) {
    HttpState& s = State();
    s.AppName = std::string(name);
    s.UserAgent = s.AppName + "/" + s.AppVersion;
}

}  // namespace Http

}  // namespace lh
