#pragma once
// The HTTP side: "/lanternhollow/log.php" with "savelog", "select" and "selectall", and the
// cross-promotion folder under "/crosspromotion/". Malformed requests get a 4xx answer whose
// body starts with "error"; nothing a request holds reaches a query except as a bound value.
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/report_store.h"

namespace httplib {
class Server;
}

namespace lhs {

// Requests per second per address, with a burst of twice that.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    explicit RateLimiter(double perSecond) : _rate(perSecond) {}
    // false when the address has used up its allowance; 0 or less lets everything through.
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    double _rate;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
};

struct ServerSettings {
    std::string Host = "127.0.0.1";
    int Port = 8080;                // 0 picks a free one
    std::string CrossPromotionDir;  // "" serves none
    double RatePerSecond = 50;
    std::size_t MaxRequestBytes = 16 * 1024;
    int SelectLimit = 10000;
    int Threads = 32;
    // An idle kept-alive connection is closed after this; stopping waits for it as well.
    int KeepAliveSeconds = 2;
};

class LogServer {
public:
    LogServer(ReportStore& store, ServerSettings settings);
    ~LogServer();
    // Binds the socket; the port it got, or -1.
    int Bind();
    // Serves until Stop(); call after Bind().
    bool Run();
    void Stop();
    int Port() const { return _port; }

private:
    void Routes();
    ReportStore& _store;
    ServerSettings _settings;
    RateLimiter _limiter;
    std::unique_ptr<httplib::Server> _http;
    int _port = -1;
    int _socket = -1;
};

}  // namespace lhs
