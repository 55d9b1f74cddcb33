#pragma once
// Asynchronous HTTP client on libcurl's multi interface. Nothing here blocks:
// the frame loop calls Http::Poll() once per frame, which moves every transfer
// along without waiting and runs completion callbacks on the main thread.
//
//   auto req = Http::Get(url, {.OnDone = [](const HttpReply& r) { ... }});
//   ... later, from a sequence: wait until req->IsDone(), then read req->Reply().
//
// Only http and https are allowed; file:// pictures are read by the file layer.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/sequence.h"

namespace lh {

struct HttpReply {
    // Set once the reply has been delivered (or the request aborted).
    bool Done = false;
    // The server's status code; 0 when no reply arrived.
    long Status = 0;
    // Text or raw bytes, exactly as received.
    std::string Body;
    // Transport failures only (no connection, timeout, size limit, "aborted").
    // A 404 is not an error here: it keeps Status and Body.
    std::string Error;

    bool Ok() const { return Done && Error.empty() && Status >= 200 && Status < 300; }
    // What a log line calls "the error": the transport error, else "HTTP <status>"
    // for a non-2xx reply, else empty.
    std::string ErrorText() const;
};

using HttpCallback = std::function<void(const HttpReply&)>;
// Form fields in the order they are sent.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpOptions {
    long TimeoutMs = 10000;
    // Larger replies end with an error and an empty body.
    std::size_t MaxBodyBytes = 8u * 1024u * 1024u;
    // Runs on the main thread from Http::Poll(); never for aborted requests.
    HttpCallback OnDone;
    // Survives Http::CancelSceneRequests() (uploads that outlive a screen).
    bool KeepAcrossScenes = false;
};

class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const HttpReply& Reply() const { return _reply; }
    bool IsDone() const { return _reply.Done; }
    const std::string& Url() const { return _url; }
    bool KeepAcrossScenes() const { return _options.KeepAcrossScenes; }
    // Stops the transfer; the reply becomes Done with Error "aborted" and the
    // callback never runs. No effect once done.
    void Abort();

private:
    friend struct HttpAccess;
    struct Transfer;
    HttpRequest(std::string url, HttpOptions options);

    std::string _url;
    HttpOptions _options;
    HttpReply _reply;
    std::unique_ptr<Transfer> _transfer;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

namespace Http {
// A text reply.
HttpRequestPtr Get(std::string_view url, HttpOptions options = {});
// A binary reply (pictures); the body is kept byte for byte.
HttpRequestPtr GetBytes(std::string_view url, HttpOptions options = {});
// application/x-www-form-urlencoded POST, fields in order, names and values escaped.
HttpRequestPtr PostForm(std::string_view url, const HttpFields& fields, HttpOptions options = {});

// The body PostForm sends: name=value pairs joined by '&', each side percent-escaped.
std::string FormEncode(const HttpFields& fields);

// Once per frame: advance transfers without waiting and deliver finished replies.
void Poll();
// Requests not yet delivered (the frame loop keeps waking while this is non-zero).
std::size_t PendingCount();
// On a scene change: abort every request not marked KeepAcrossScenes.
void CancelSceneRequests();
// Aborts everything and releases libcurl; a later request starts it again.
void Shutdown();

// The User-Agent is "<name>/<version>"; the game sets both.
void SetAppVersion(std::string_view version);
void SetAppName(std::string_view name);

// For timed sequences: co_await Http::Reply(request); then read request->Reply().
inline WaitUntil Reply(HttpRequestPtr request) {
    return WaitUntil([request] { return !request || request->IsDone(); });
}
}  // namespace Http

}  // namespace lh
