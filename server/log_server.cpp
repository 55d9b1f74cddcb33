/*
 * Answers the gameplay log's HTTP requests and limits how many each address may make. The
 * constructor installs the handlers, Bind takes the port and Run then blocks, serving until
 * another thread calls Stop. A request passes the rate limiter first, then the form checks, and
 * only then reaches the report store. The handlers run on several worker threads, so the limiter
 * locks its table.
 */
#include "server/log_server.h"

#include <httplib.h>

#include <sys/socket.h>

#include <algorithm>

namespace lhs {

// A token bucket per address: a request costs one token, and tokens come back with time. At a rate
// of 50 a new address starts with 100; once they are spent, half a second of quiet earns 25 more.
bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    if (_rate <= 0) return true;
    std::lock_guard lock(_mutex);
    // Old addresses are dropped now and then, so a scan of many addresses cannot grow the table forever.
    if (_buckets.size() > 100000) {
        // An empty bucket refills in two seconds at whatever rate, so an address quiet for a
        // minute loses nothing when its entry goes: it would start full again.
        for (auto it = _buckets.begin(); it != _buckets.end();)
            it = now - it->second.last > std::chrono::seconds(60) ? _buckets.erase(it) : std::next(it);
    }
    auto [it, fresh] = _buckets.try_emplace(address);
    Bucket& b = it->second;
    const double burst = 2 * _rate;
    if (fresh) {
        b.tokens = burst;
    } else {
        double seconds = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(burst, b.tokens + seconds * _rate);
    }
    // Moved forward on a refusal too. The time up to now is already turned into tokens, fractions
    // included, so counting it again would hand them out twice.
    b.last = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

namespace {
void Fail(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content("error: " + why, "text/plain");
}
}  // namespace

// The store is kept by reference and must outlive the server. Members are set in the order of
// their declaration, so _limiter has to read the rate from _settings, not from the parameter,
// which has been moved from by then.
LogServer::LogServer(ReportStore& store, ServerSettings settings)
    : _store(store),
      _settings(std::move(settings)),
      _limiter(_settings.RatePerSecond),
      _http(std::make_unique<httplib::Server>()) {
    Routes();
}

LogServer::~LogServer() {
    Stop();
}

void LogServer::Routes() {
    httplib::Server& http = *_http;
    const int threads = std::max(1, _settings.Threads);
    // The library takes ownership of the pool. The count is captured by value because this runs
    // after Routes has returned.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // The library listens with a backlog of 5, which turns a burst of players away; the socket is
    // remembered here so that Bind can listen on it again with a longer queue.
    http.set_socket_options([this](socket_t sock) {
        // Lets a restarted server take its port again while old connections are still winding
        // down.
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        _socket = sock;
    });
    http.set_payload_max_length(_settings.MaxRequestBytes);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_keep_alive_max_count(100);
    http.set_keep_alive_timeout(_settings.KeepAliveSeconds);
    // Runs ahead of routing, so files from the mounted folder count against the allowance as well.
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (_limiter.Allow(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        Fail(res, 429, "too many requests");
        return httplib::Server::HandlerResponse::Handled;
    });
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) { Fail(res, 500, "internal error"); });
    if (!_settings.CrossPromotionDir.empty()) http.set_mount_point("/crosspromotion", _settings.CrossPromotionDir);

    http.Get("/lanternhollow/log.php",
             [](const httplib::Request&, httplib::Response& res) { Fail(res, 405, "use POST with a form"); });
    http.Post("/lanternhollow/log.php", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string type = req.get_header_value("Content-Type");
        // A prefix test, so a type followed by "; charset=UTF-8" passes.
        if (type.rfind("application/x-www-form-urlencoded", 0) != 0) return Fail(res, 415, "expected a form");
        FormFields form = ParseForm(req.body);
        if (!form.Ok()) return Fail(res, 400, form.Error);
        const std::string* operation = form.Find("operation");
        if (!operation) return Fail(res, 400, "field 'operation' is missing");
        if (*operation == "savelog") {
            Checked report = CheckReport(form);
            if (!report.Value) return Fail(res, 400, report.Error);
            if (!_store.Save(*report.Value)) return Fail(res, 500, "the report was not stored");
            res.set_content("0", "text/plain");
            return;
        }
        if (*operation != "select" && *operation != "selectall") return Fail(res, 400, "unknown operation");
        if (std::string e = CheckGame(form); !e.empty()) return Fail(res, 400, e);
        // Left empty for "selectall", which makes the store return the reports of every level.
        std::optional<int> level;
        if (*operation == "select") {
            std::string e;
            level = CheckLevel(form, e);
            if (!level) return Fail(res, 400, e);
        }
        auto rows = _store.Select(GameNumber, level, _settings.SelectLimit);
        // No value means the read failed; an empty list is a normal answer.
        if (!rows) return Fail(res, 500, "the reports could not be read");
        res.set_content(ReportsToJson(*rows), "application/json");
    });
}

int LogServer::Bind() {
    if (_settings.Port == 0) {
        _port = _http->bind_to_any_port(_settings.Host);
    } else {
        _port = _http->bind_to_port(_settings.Host, _settings.Port) ? _settings.Port : -1;
    }
    if (_port > 0 && _socket >= 0) ::listen(_socket, 1024);
    return _port;
}

// Returns false at once unless Bind has succeeded, as _port is then still -1.
bool LogServer::Run() {
    return _port > 0 && _http->listen_after_bind();
}

// Reached from the signal thread in main and again from the destructor, so it has to bear a second
// call.
void LogServer::Stop() {
    if (_http) _http->stop();
}

}  // namespace lhs
