/*
 * Tests the Http client against a small server that runs on loopback inside the test process. The
 * server gives each connection its own thread and answers by path, with fixed bodies, an echo, a
 * redirect, a late reply, oversized bodies and a gate that holds replies until the test opens it.
 * Replies are delivered through Http::Poll, which the fixture's helpers call frame by frame, so
 * tests decide when completion can happen. TearDown shuts the client down first and then stops the
 * server, which joins its threads.
 */
#include "engine/net/http.h"
#include "engine/services/services.h"
#include "engine/scene/world.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lh {
namespace {

using namespace std::chrono_literals;

// The bytes C3 A1 are one accented letter in UTF-8, so the text cases also show that bytes outside
// ASCII arrive unchanged.
const std::string HelloBody = "Hello from the hollow, Ol\xC3\xA1!\n";
// The length is given because the data holds NUL bytes; built from the literal alone, the string
// would end after 8 of its 13 bytes.
const std::string BinaryBody("\x89PNG\r\n\x1A\n\x00\x00\xFF\x7Fz", 13);
constexpr std::size_t BigBytes = 9u * 1024u * 1024u;  // over the default limit

// One send may take only part of the data, so the loop moves on by what was accepted. MSG_NOSIGNAL
// turns a write to a closed connection into an error return; without it the SIGPIPE signal would
// end the whole test process.
bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A one-request-per-connection HTTP/1.1 server on 127.0.0.1, one thread per
// connection so a held reply never delays the others.
class LoopbackServer {
public:
    void Start() {
        _listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(_listenFd, 0);
        int yes = 1;
        ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, and getsockname below reads back which one it
        // was. The socket already listens when the acceptor thread starts, so a connection made
        // right after Start waits in the backlog.
        addr.sin_port = 0;
        ASSERT_EQ(::bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::listen(_listenFd, 16), 0);
        socklen_t len = sizeof addr;
        ASSERT_EQ(::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
        _port = ntohs(addr.sin_port);
        _acceptor = std::thread([this] { AcceptLoop(); });
    }

    // The order matters. The flag and the wake-up release held replies, and joining the acceptor
    // ensures that no worker is added after that. The workers are then joined, and the listening
    // socket is closed once no thread uses it.
    void Stop() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        if (_acceptor.joinable()) _acceptor.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(_mutex);
            // The list is moved out so that the joins run without the lock; a worker still waking
            // in WaitFor needs the mutex to finish.
            workers.swap(_workers);
        }
        for (auto& w : workers) w.join();
        if (_listenFd >= 0) ::close(_listenFd);
        _listenFd = -1;
    }

    // Lets every reply held on /gate go out.
    void OpenGate() {
        {
            // Set under the lock so that a thread between testing the flag and going to sleep
            // cannot miss the wake-up. The gate never closes again, so later requests to /gate are
            // answered at once.
            std::lock_guard lock(_mutex);
            _gateOpen = true;
        }
        _wake.notify_all();
    }

    // Waits (at most 5 s) until /gate has sent this many replies.
    bool WaitForGateReplies(int count) {
        // Returns false if the count is not reached in time.
        std::unique_lock lock(_mutex);
        return _wake.wait_for(lock, 5s, [&] { return _gateReplies >= count; });
    }

    int Port() const { return _port; }

private:
    void AcceptLoop() {
        for (;;) {
            {
                std::lock_guard lock(_mutex);
                if (_stop) return;
            }
            pollfd p{_listenFd, POLLIN, 0};
            // Waiting at most 20 ms at a time lets the loop look at _stop regularly; a plain
            // accept could block for ever and keep Stop from returning.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(_listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(_mutex);
            // The socket number is captured by value, and the close after Serve covers each of its
            // early returns.
            _workers.emplace_back([this, fd] {
                Serve(fd);
                ::close(fd);
            });
        }
    }

    // Waits until released or stopped; false when stopped.
    bool WaitFor(std::chrono::milliseconds limit, const bool* release) {
        // Running out of time is not a failure: the result is true, so /slow answers after 3 s and
        // /gate after 10 s even if nobody opens it. The release flag is read under _mutex and must
        // be written under it too; a null pointer means only time or Stop ends the wait.
        std::unique_lock lock(_mutex);
        _wake.wait_for(lock, limit, [&] { return _stop || (release && *release); });
        return !_stop;
    }

    void Serve(int fd) {
        timeval tv{2, 0};  // a silent client never keeps this thread
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::string in;
        char buf[4096];
        std::size_t headerEnd;
        // Headers may arrive in several pieces, so data is gathered until the blank line. What was
        // read past it is already the start of the body.
        while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            in.append(buf, static_cast<std::size_t>(n));
        }
        std::string head = in.substr(0, headerEnd);
        std::string method = head.substr(0, head.find(' '));
        // For "GET /hello HTTP/1.1" the method is the first 3 characters, the path starts at 4 and
        // runs to the next space.
        std::size_t pathStart = method.size() + 1;
        std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
        std::string headLower = Lower(head);
        // Finds the name in the lowered copy but cuts the value from the original, so the value
        // keeps its case. Callers pass names in lower case. The leading line break stops a match
        // in the middle of a longer name, and the 3 added to the name's length skips that break
        // and the colon. A missing header gives an empty string.
        auto header = [&](const std::string& name) -> std::string {
            std::size_t at = headLower.find("\r\n" + name + ":");
            if (at == std::string::npos) return {};
            std::size_t from = at + name.size() + 3;
            while (from < head.size() && head[from] == ' ') ++from;
            return head.substr(from, head.find("\r\n", from) - from);
        };
        std::size_t length = 0;
        // Without a Content-Length the length stays 0 and no body is waited for.
        if (std::string cl = header("content-length"); !cl.empty()) length = std::stoul(cl);
        std::string body = in.substr(headerEnd + 4);
        while (body.size() < length) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            body.append(buf, static_cast<std::size_t>(n));
        }

        // Each extra header must bring its own line break, as the Location header of /redirect
        // does.
        auto reply = [&](int status, const std::string& type, const std::string& content,
                         const std::string& extra = {}) {
            std::string out = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Other") +
                              "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                              std::to_string(content.size()) + "\r\n" + extra + "Connection: close\r\n\r\n" +
                              content;
            SendAll(fd, out.data(), out.size());
        };
        if (path == "/hello") {
            reply(200, "text/plain; charset=utf-8", HelloBody);
        } else if (path == "/bytes") {
            reply(200, "image/png", BinaryBody);
        } else if (path == "/echo") {
            reply(200, "text/plain", method + "\n" + header("content-type") + "\n" + body);
        } else if (path == "/agent") {
            reply(200, "text/plain", header("user-agent"));
        } else if (path == "/redirect") {
            reply(302, "text/plain", "", "Location: /hello\r\n");
        } else if (path == "/slow") {
            // The 3 s are far longer than the 300 ms limit of the timeout test, so the client
            // gives up first. When the server is stopping, no reply is sent.
            if (WaitFor(3s, nullptr)) reply(200, "text/plain", "late");
        } else if (path == "/gate") {
            if (WaitFor(10s, &_gateOpen)) {
                reply(200, "text/plain", "opened");
                {
                    std::lock_guard lock(_mutex);
                    // Counted after the send, so a test that has waited for the count knows the
                    // server has finished sending those replies.
                    ++_gateReplies;
                }
                _wake.notify_all();
            }
        } else if (path == "/big" || path == "/bigstream") {
            // /big announces its length; /bigstream only ends by closing.
            std::string head200 = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
            if (path == "/big") head200 += "Content-Length: " + std::to_string(BigBytes) + "\r\n";
            head200 += "Connection: close\r\n\r\n";
            if (!SendAll(fd, head200.data(), head200.size())) return;
            std::string chunk(64 * 1024, 'x');
            // 9 MiB in pieces of 64 KiB makes exactly 144 sends, which matches the announced
            // length. A client that closes on reaching its limit makes SendAll fail, and the
            // thread ends early.
            for (std::size_t sent = 0; sent < BigBytes; sent += chunk.size())
                if (!SendAll(fd, chunk.data(), chunk.size())) return;
        } else {
            reply(404, "text/plain", "no such page");
        }
    }

    int _listenFd = -1;
    int _port = 0;
    std::thread _acceptor;
    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake;
    // _mutex guards this flag, the two gate fields and the list of workers; changes to the flags
    // and the count are announced through _wake.
    bool _stop = false;
    bool _gateOpen = false;
    int _gateReplies = 0;
};

// A port nothing listens on: bound, then closed.
int RefusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port in addr stays 0, so the system picks a free one, and its number is read back before
    // the socket is closed.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Records what a completion callback saw.
struct Delivery {
    int Calls = 0;
    bool OnMainThread = false;
    HttpReply Seen;
    HttpCallback Callback() {
        // The callback keeps a pointer to this object, so the Delivery must outlive any request
        // that may still call it. The thread is noted when Callback() is called, which the tests
        // do on their own thread, and compared when the reply comes.
        return [this, main = std::this_thread::get_id()](const HttpReply& r) {
            ++Calls;
            OnMainThread = std::this_thread::get_id() == main;
            Seen = r;
        };
    }
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Http::SetAppName("EngineTest");
        Http::SetAppVersion("9.9.9-test");
        server.Start();
    }
    void TearDown() override {
        Http::Shutdown();
        server.Stop();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    }

    // A frame loop: Poll, then a short sleep, until the request is done (at most 5 s).
    // Returns the number of frames run.
    static int RunFrames(const HttpRequestPtr& request) {
        // The deadline keeps a lost reply from hanging the test, so callers check the request
        // afterwards. A request that is already done returns 0 without a Poll.
        auto deadline = std::chrono::steady_clock::now() + 5s;
        int frames = 0;
        while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
            Http::Poll();
            ++frames;
            if (!request->IsDone()) std::this_thread::sleep_for(2ms);
        }
        return frames;
    }

    // Runs the given number of polls whatever happens, which suits tests that need to give an
    // unwanted callback the chance to show up.
    static void RunFixedFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Http::Poll();
            std::this_thread::sleep_for(1ms);
        }
    }

    LoopbackServer server;
};

enum class Kind { Text, Bytes };

struct GetCase {
    const char* Name;
    const char* Path;
    Kind Fetch;
    std::size_t MaxBody;  // 0: the default
    // A body over the limit still has status 200, because the status came with the headers; only
    // Ok and the error tell of the failure.
    long Status;
    bool Ok;
    std::string Body;
    std::string ErrorFragment;  // empty: no transport error
};

TEST_F(HttpTest, GetRepliesArriveThroughPoll) {
    const std::vector<GetCase> cases = {
        {"text", "/hello", Kind::Text, 0, 200, true, HelloBody, ""},
        {"binary with a NUL", "/bytes", Kind::Bytes, 0, 200, true, BinaryBody, ""},
        {"user agent", "/agent", Kind::Text, 0, 200, true, "EngineTest/9.9.9-test", ""},
        {"redirect followed", "/redirect", Kind::Text, 0, 200, true, HelloBody, ""},
        {"not found keeps status and body", "/404", Kind::Text, 0, 404, false, "no such page", ""},
        {"announced length over default limit", "/big", Kind::Bytes, 0, 200, false, "", "larger than"},
        {"streamed body over default limit", "/bigstream", Kind::Bytes, 0, 200, false, "", "larger than"},
        {"body exactly at the limit", "/hello", Kind::Text, HelloBody.size(), 200, true, HelloBody, ""},
        {"body one byte over the limit", "/hello", Kind::Text, HelloBody.size() - 1, 200, false, "",
         "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Delivery delivery;
        HttpOptions options;
        // The limit itself is allowed: a maximum equal to the body's size passes, and one byte
        // less fails.
        if (c.MaxBody) options.MaxBodyBytes = c.MaxBody;
        options.OnDone = delivery.Callback();
        HttpRequestPtr request = c.Fetch == Kind::Bytes ? Http::GetBytes(Url(c.Path), std::move(options))
                                                        : Http::Get(Url(c.Path), std::move(options));
        // Even a quick reply cannot complete the request here, because Poll has not yet run.
        EXPECT_FALSE(request->IsDone());
        RunFrames(request);

        ASSERT_TRUE(request->IsDone());
        const HttpReply& reply = request->Reply();
        EXPECT_EQ(reply.Status, c.Status);
        EXPECT_EQ(reply.Ok(), c.Ok);
        // When the limit is passed the expected body is empty, so no partial data is handed out.
        EXPECT_EQ(reply.Body, c.Body);
        if (c.ErrorFragment.empty()) {
            EXPECT_EQ(reply.Error, "");
        } else {
            EXPECT_NE(reply.Error.find(c.ErrorFragment), std::string::npos) << reply.Error;
        }
        EXPECT_EQ(delivery.Calls, 1);
        EXPECT_TRUE(delivery.OnMainThread);
        EXPECT_TRUE(delivery.Seen.Done);
        EXPECT_EQ(delivery.Seen.Body, reply.Body);
        EXPECT_EQ(Http::PendingCount(), 0u);
    }
}

TEST_F(HttpTest, ErrorTextNamesHttpStatusOnlyWhenTransportWorked) {
    HttpRequestPtr missing = Http::Get(Url("/404"));
    HttpRequestPtr fine = Http::Get(Url("/hello"));
    RunFrames(missing);
    // Poll serves all requests, so the first loop may already have finished this one.
    RunFrames(fine);
    EXPECT_EQ(missing->Reply().Error, "");
    EXPECT_EQ(missing->Reply().ErrorText(), "HTTP 404");
    EXPECT_EQ(fine->Reply().ErrorText(), "");
}

TEST_F(HttpTest, PostFormSendsFieldsInOrderEscaped) {
    const HttpFields fields = {
        {"operation", "savelog"},
        {"game", "4"},
        {"username", "Ana Ol\xC3\xA1 & co"},
        {"a=b", "x=y+z"},
        {"empty", ""},
    };
    // Spaces become %20 and not a plus sign, while a real plus becomes %2B. Names are escaped like
    // values, and an empty value keeps its equals sign.
    const std::string encoded =
        "operation=savelog&game=4&username=Ana%20Ol%C3%A1%20%26%20co&a%3Db=x%3Dy%2Bz&empty=";
    EXPECT_EQ(Http::FormEncode(fields), encoded);

    HttpRequestPtr request = Http::PostForm(Url("/echo"), fields);
    RunFrames(request);
    ASSERT_TRUE(request->Reply().Ok()) << request->Reply().ErrorText();
    // The echo page returns method, content type and body on separate lines, so this checks what
    // was really sent and not just the encoder.
    EXPECT_EQ(request->Reply().Body, "POST\napplication/x-www-form-urlencoded\n" + encoded);
}

struct FailureCase {
    const char* Name;
    bool UseRefusedPort;
    const char* Path;
    long TimeoutMs;
    bool ManyFrames;  // the failure can only show after frames have run
};

TEST_F(HttpTest, TransportFailuresReportAnError) {
    const std::vector<FailureCase> cases = {
        {"refused port", true, "/hello", 10000, false},
        {"timeout", false, "/slow", 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string url = c.UseRefusedPort ? "http://127.0.0.1:" + std::to_string(RefusedPort()) + c.Path
                                           : Url(c.Path);
        Delivery delivery;
        HttpOptions options;
        options.TimeoutMs = c.TimeoutMs;
        options.OnDone = delivery.Callback();
        HttpRequestPtr request = Http::Get(url, std::move(options));
        int frames = RunFrames(request);

        ASSERT_TRUE(request->IsDone());
        EXPECT_FALSE(request->Reply().Ok());
        EXPECT_NE(request->Reply().Error, "");
        // That text is kept for requests the program cancels itself; a failed connection must be
        // told apart from it.
        EXPECT_NE(request->Reply().Error, "aborted");
        // No HTTP reply came in, so there is no status to report.
        EXPECT_EQ(request->Reply().Status, 0);
        EXPECT_EQ(delivery.Calls, 1);
        EXPECT_EQ(delivery.Seen.Error, request->Reply().Error);
        if (c.ManyFrames) {
            // More than one frame shows that Poll returned while the request was waiting and did
            // not block until the timeout.
            EXPECT_GT(frames, 1);
        }
    }
}

TEST_F(HttpTest, FramesKeepRunningWhileAReplyIsHeld) {
    HttpRequestPtr request = Http::Get(Url("/gate"));
    for (int frame = 0; frame < 20; ++frame) {
        Http::Poll();
        // The server holds the reply, so completion here would be an error, and a Poll that waited
        // for the reply would stall this loop.
        ASSERT_FALSE(request->IsDone()) << "frame " << frame;
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(Http::PendingCount(), 1u);
    server.OpenGate();
    RunFrames(request);
    EXPECT_TRUE(request->Reply().Ok()) << request->Reply().ErrorText();
    EXPECT_EQ(request->Reply().Body, "opened");
}

TEST_F(HttpTest, SceneChangeAbortsSceneRequestsButKeepsMarkedOnes) {
    Delivery sceneDelivery;
    Delivery keptDelivery;
    HttpOptions sceneOptions;
    sceneOptions.OnDone = sceneDelivery.Callback();
    HttpOptions keptOptions;
    keptOptions.OnDone = keptDelivery.Callback();
    keptOptions.KeepAcrossScenes = true;
    HttpRequestPtr scene = Http::Get(Url("/gate"), std::move(sceneOptions));
    HttpRequestPtr kept = Http::PostForm(Url("/gate"), {{"operation", "savelog"}}, std::move(keptOptions));
    // A few frames get both requests under way before the scene changes.
    RunFixedFrames(5);
    ASSERT_FALSE(scene->IsDone());
    ASSERT_FALSE(kept->IsDone());

    Http::CancelSceneRequests();
    // The cancelled request is done at once, without another Poll.
    EXPECT_TRUE(scene->IsDone());
    EXPECT_EQ(scene->Reply().Error, "aborted");
    EXPECT_FALSE(scene->Reply().Ok());
    EXPECT_FALSE(kept->IsDone());

    server.OpenGate();
    RunFrames(kept);
    EXPECT_TRUE(kept->Reply().Ok()) << kept->Reply().ErrorText();
    EXPECT_EQ(kept->Reply().Body, "opened");
    EXPECT_EQ(keptDelivery.Calls, 1);
    // The open gate lets the server answer the cancelled request as well, yet its callback must
    // stay silent and its error must not change.
    EXPECT_EQ(sceneDelivery.Calls, 0);
    EXPECT_EQ(scene->Reply().Error, "aborted");
}

TEST_F(HttpTest, CallbacksMayStartAndAbortRequests) {
    // A picture download goes on with the next one from its callback; another
    // callback aborts a sibling that is still pending.
    HttpRequestPtr next;
    HttpRequestPtr held = Http::Get(Url("/gate"));
    HttpOptions options;
    // The callback captures next and held by reference, so both are declared before it and live
    // until the test ends. It runs inside Poll, which must therefore cope with requests being
    // added and aborted while it works.
    options.OnDone = [&](const HttpReply&) {
        next = Http::GetBytes(Url("/bytes"));
        held->Abort();
    };
    HttpRequestPtr first = Http::Get(Url("/hello"), std::move(options));
    RunFrames(first);
    ASSERT_TRUE(first->Reply().Ok());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(held->IsDone());
    EXPECT_EQ(held->Reply().Error, "aborted");
    RunFrames(next);
    EXPECT_EQ(next->Reply().Body, BinaryBody);
    EXPECT_EQ(Http::PendingCount(), 0u);
}

TEST_F(HttpTest, SceneChangeInACallbackSilencesRepliesOfTheSameFrame) {
    // Both replies are usually collected by one Poll; the first callback
    // changes scene, so the second, already finished, must stay silent.
    Delivery second;
    HttpOptions firstOptions;
    firstOptions.OnDone = [](const HttpReply&) { Http::CancelSceneRequests(); };
    // Keeps the cancel from hitting the request whose own callback is running.
    firstOptions.KeepAcrossScenes = true;
    HttpOptions secondOptions;
    secondOptions.OnDone = second.Callback();
    HttpRequestPtr first = Http::Get(Url("/gate"), std::move(firstOptions));
    HttpRequestPtr other = Http::Get(Url("/gate"), std::move(secondOptions));
    RunFixedFrames(3);
    server.OpenGate();
    // No Poll runs between opening the gate and this point, so both replies are already sent when
    // the next frame looks for them.
    ASSERT_TRUE(server.WaitForGateReplies(2));
    RunFrames(first);
    // The extra frames give a reply that was wrongly kept the chance to be delivered.
    RunFixedFrames(3);
    EXPECT_TRUE(first->Reply().Ok());
    EXPECT_TRUE(other->IsDone());
    EXPECT_EQ(other->Reply().Error, "aborted");
    EXPECT_EQ(second.Calls, 0);
}

TEST_F(HttpTest, FireAndForgetRequestStillCallsBack) {
    Delivery delivery;
    HttpOptions options;
    options.OnDone = delivery.Callback();
    // Only a weak pointer is held, so the client itself must keep the request alive until the
    // callback has run and let go of it afterwards. RunFrames needs a strong pointer, hence the
    // loop below.
    std::weak_ptr<HttpRequest> watch = Http::Get(Url("/hello"), std::move(options));
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (delivery.Calls == 0 && std::chrono::steady_clock::now() < deadline) {
        Http::Poll();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(delivery.Calls, 1);
    EXPECT_EQ(delivery.Seen.Body, HelloBody);
    EXPECT_TRUE(watch.expired());
}

// The address is taken by value so that the coroutine owns a copy while it is suspended; a
// reference to the caller's temporary string would dangle. The body pointer must stay valid until
// the sequence ends.
Task FetchInSequence(std::string url, std::string* body) {
    HttpRequestPtr request = Http::Get(url);
    co_await Http::Reply(request);
    *body = request->Reply().Body;
}

TEST_F(HttpTest, ASequenceAwaitsTheReplyWhileFramesRun) {
    struct Host : Behaviour {};
    World world;
    InstallEngineServices(world, {.Sound = false});
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    world.Frame(0);
    std::string body;
    SequenceHandle h = host->StartSequence(FetchInSequence(Url("/hello"), &body));
    int frames = 0;
    while (h.IsRunning() && frames < 500) {
        // The test never calls Http::Poll itself, so the frames of the world must bring the reply
        // in and resume the sequence. The limit of 500 frames ends the loop if that never happens.
        world.Frame(1.0f / 60);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(h.IsRunning());
    EXPECT_GT(frames, 0);
    EXPECT_FALSE(body.empty());
}

TEST_F(HttpTest, ShutdownAbortsPendingAndHttpStartsAgain) {
    Delivery delivery;
    HttpOptions options;
    options.OnDone = delivery.Callback();
    HttpRequestPtr pending = Http::Get(Url("/gate"), std::move(options));
    RunFixedFrames(3);
    Http::Shutdown();
    EXPECT_TRUE(pending->IsDone());
    EXPECT_EQ(pending->Reply().Error, "aborted");
    EXPECT_EQ(Http::PendingCount(), 0u);
    // Polling after the shutdown must be harmless and must not deliver the aborted request late.
    RunFixedFrames(3);
    EXPECT_EQ(delivery.Calls, 0);

    // No call is needed to start the client again; a new request is enough.
    HttpRequestPtr again = Http::Get(Url("/hello"));
    RunFrames(again);
    EXPECT_TRUE(again->Reply().Ok()) << again->Reply().ErrorText();
}

}  // namespace
}  // namespace lh
