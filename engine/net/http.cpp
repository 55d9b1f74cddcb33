/*
 * Runs HTTP requests side by side on one libcurl multi handle, without blocking. Start puts a
 * request on the shared list and hands curl an easy handle; Poll drives the transfers, Collect
 * turns each ended one into a reply, and Poll then takes it off the list and runs its callback.
 * Finished means curl is through, Done means the reply was delivered or aborted. The shared state
 * has no lock, so all calls belong on one thread.
 */
#include "engine/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>

#include "engine/base/log.h"

#ifndef LH_VERSION
#define LH_VERSION "dev"
#endif

namespace lh {

// libcurl's side of one request; gone once the transfer has ended.
struct HttpRequest::Transfer {
    // Null before the start and after ReleaseEasy. While it is set, curl holds raw pointers to the
    // request and to ErrorBuffer.
    CURL* Easy = nullptr;
    // Starts zeroed, so an empty first byte means curl left no message.
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    // Set by WriteBody, because curl itself reports the refusal only as a write error.
    bool TooLarge = false;
    // Finished in curl, waiting for Poll to deliver it.
    bool Finished = false;
};

// A delivered 404 with no transport error gives "HTTP 404"; a request still under way gives an
// empty text.
std::string HttpReply::ErrorText() const {
    if (!Error.empty()) return Error;
    if (Done && (Status < 200 || Status >= 300)) return "HTTP " + std::to_string(Status);
    return {};
}

// The one friend of HttpRequest, through which the free functions below reach its private members.
struct HttpAccess {
    using Transfer = HttpRequest::Transfer;
    // Uses new because std::make_shared cannot call the private constructor.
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
    // Built from the two members above, which must stay declared before it to be initialised
    // first.
    std::string UserAgent = AppName + "/" + AppVersion;
    // True while Poll runs, so a callback that calls Poll returns at once.
    bool Polling = false;
    ~HttpState();
};

HttpState& State() {
    static HttpState s;
    return s;
}

// The two steps are checked separately: if only the multi handle fails, the next request retries
// just that, and after a shutdown both run again.
bool EnsureStarted() {
    auto& s = State();
    if (!s.GlobalReady) {
        CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) {
            Debug::LogError(std::string("HTTP: libcurl failed to start: ") + curl_easy_strerror(rc));
            return false;
        }
        s.GlobalReady = true;
    }
    if (!s.Multi) {
        s.Multi = curl_multi_init();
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
    if (it == s.Requests.end()) return nullptr;
    // Moved out before the erase, so that erasing cannot destroy the request while a caller still
    // works on it.
    HttpRequestPtr kept = std::move(*it);
    s.Requests.erase(it);
    return kept;
}

// Does nothing on a second call. The handle has to leave the multi handle before it is cleaned up.
void ReleaseEasy(CURLM* multi, HttpAccess::Transfer& t) {
    if (!t.Easy) return;
    if (multi) curl_multi_remove_handle(multi, t.Easy);
    curl_easy_cleanup(t.Easy);
    t.Easy = nullptr;
}

// Leaves the list alone, which is the caller's job. A reply that was finished but not yet
// delivered is overwritten too, and dropping OnDone releases whatever the callback captured.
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
    // The local list keeps the requests alive while they are aborted. MarkAborted gets the multi
    // handle passed in for the same reason that State() is off limits here.
    std::vector<HttpRequestPtr> all = std::move(s.Requests);
    s.Requests.clear();
    for (const auto& r : all)
        if (!r->IsDone()) MarkAborted(*r, s.Multi);
    all.clear();
    // Order matters: the easy handles are gone by now, then the multi handle goes, and libcurl's
    // global cleanup comes last.
    if (s.Multi) {
        curl_multi_cleanup(s.Multi);
        s.Multi = nullptr;
    }
    if (s.GlobalReady) {
        curl_global_cleanup();
        s.GlobalReady = false;
    }
}

HttpState::~HttpState() { ShutdownState(*this); }

// Curl calls this for each piece of the body. A body of exactly MaxBodyBytes passes; with a limit
// of 100, 90 bytes held and 20 arriving, the piece is refused whole.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    auto& reply = HttpAccess::Reply(*request);
    size_t bytes = size * count;
    if (reply.Body.size() + bytes > HttpAccess::MaxBody(*request)) {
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
    // Done stays false, so the caller has the request in hand before Poll runs its callback.
    t.Finished = true;
}

// A null postBody makes a GET. The result is never null; failures show up in the reply.
HttpRequestPtr Start(std::string_view url, HttpOptions options, const std::string* postBody) {
    auto& s = State();
    HttpRequestPtr request = HttpAccess::Make(url, std::move(options));
    // Listed before anything can fail, since Poll delivers only what is on the list.
    s.Requests.push_back(request);
    if (!EnsureStarted()) {
        FailEarly(*request, "HTTP unavailable");
        return request;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        FailEarly(*request, "HTTP: could not create a transfer");
        return request;
    }
    auto& t = HttpAccess::T(*request);
    t.Easy = easy;
    const HttpOptions& o = HttpAccess::Options(*request);
    curl_easy_setopt(easy, CURLOPT_URL, request->Url().c_str());
    // A raw pointer is enough: the list owns the request until its easy handle has been released.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.ErrorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Curl reads 0 as no time limit, so zero and negative values become 1 ms.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, o.TimeoutMs));
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two schemes as the first URL.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, s.UserAgent.c_str());
    // Refuse early when the server announces a length over the limit.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.MaxBodyBytes));
    // Also enforces the limit when the server announces no length, which the option above cannot
    // do.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    if (postBody) {
        // The size must be set before COPYPOSTFIELDS, which otherwise measures the body up to its
        // first zero byte. Curl has to copy, because PostForm's string is gone once it returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
    }
    // This only queues the transfer; it moves when Poll calls curl_multi_perform.
    CURLMcode mc = curl_multi_add_handle(s.Multi, easy);
    if (mc != CURLM_OK) FailEarly(*request, std::string("HTTP: ") + curl_multi_strerror(mc));
    return request;
}

// Fills in the reply and frees the handle, but leaves Done and the callback to Poll.
void Collect(CURL* easy, CURLcode result) {
    char* priv = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
    auto* request = reinterpret_cast<HttpRequest*>(priv);
    if (!request) return;
    auto& t = HttpAccess::T(*request);
    auto& reply = HttpAccess::Reply(*request);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    reply.Status = status;
    // Checked before the general case, so that the caller reads about the size limit and not about
    // a write error.
    if (t.TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        reply.Error = TooLargeText(*request);
    } else if (result != CURLE_OK) {
        reply.Error = t.ErrorBuffer[0] ? std::string(t.ErrorBuffer) : curl_easy_strerror(result);
    }
    // Drops a partly received body. An HTTP status such as 404 leaves Error empty, so its body
    // stays.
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
    // Marked first, while the list still shares ownership; kept then holds the request until this
    // method returns.
    MarkAborted(*this, State().Multi);
    HttpRequestPtr kept = Unlink(*this);
}

namespace Http {

HttpRequestPtr Get(std::string_view url, HttpOptions options) {
    return Start(url, std::move(options), nullptr);
}

// Takes the same path as Get, since Body stores the bytes unchanged in both cases.
HttpRequestPtr GetBytes(std::string_view url, HttpOptions options) {
    return Start(url, std::move(options), nullptr);
}

HttpRequestPtr PostForm(std::string_view url, const HttpFields& fields, HttpOptions options) {
    std::string body = FormEncode(fields);
    return Start(url, std::move(options), &body);
}

// The fields {"a", "x y"} and {"b", ""} give "a=x%20y&b=".
std::string FormEncode(const HttpFields& fields) {
    auto escape = [](const std::string& text, std::string& out) {
        if (text.empty()) return;
        // The handle argument is ignored by libcurl since 7.82.
        char* e = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
        if (!e) {
            Debug::LogError("HTTP: could not escape a form field");
            return;
        }
        out += e;
        curl_free(e);
    };
    std::string out;
    for (const auto& [name, value] : fields) {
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
    // Without a multi handle this is skipped, but requests that failed early are still delivered
    // below.
    if (s.Multi) {
        int running = 0;
        CURLMcode mc = curl_multi_perform(s.Multi, &running);
        if (mc != CURLM_OK) Debug::LogError(std::string("HTTP: ") + curl_multi_strerror(mc));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(s.Multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copy out first: the message dies with its handle.
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            Collect(easy, result);
        }
    }
    // Callbacks may start, abort or cancel requests: work from a snapshot.
    std::vector<HttpRequestPtr> ready;
    // A request started by a callback is not in this snapshot and waits for a later Poll.
    for (const auto& r : s.Requests)
        if (HttpAccess::T(*r).Finished) ready.push_back(r);
    for (const auto& r : ready) {
        if (r->IsDone()) continue;  // aborted by an earlier callback
        auto& reply = HttpAccess::Reply(*r);
        // Done is set and the request unlinked before the callback, which therefore sees a
        // finished reply, a PendingCount without it, and an Abort that has no effect.
        reply.Done = true;
        HttpAccess::T(*r).Finished = false;
        Unlink(*r);  // the snapshot still holds it
        // Moving the callback out breaks the ownership cycle of a callback that captured its own
        // request.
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
}

std::size_t PendingCount() { return State().Requests.size(); }

void CancelSceneRequests() {
    // A copy, because each Abort erases from the shared list.
    std::vector<HttpRequestPtr> all = State().Requests;
    for (const auto& r : all)
        if (!r->KeepAcrossScenes()) r->Abort();
}

// Also ends requests marked KeepAcrossScenes.
void Shutdown() { ShutdownState(State()); }

// Affects only requests started afterwards, as curl copies the User-Agent when Start sets it.
void SetAppVersion(std::string_view version) {
    HttpState& s = State();
    s.AppVersion = std::string(version);
    s.UserAgent = s.AppName + "/" + s.AppVersion;
}

void SetAppName(std::string_view name) {
    HttpState& s = State();
    s.AppName = std::string(name);
    s.UserAgent = s.AppName + "/" + s.AppVersion;
}

}  // namespace Http

}  // namespace lh
