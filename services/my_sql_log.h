#pragma once
// The gameplay-log uploader. Each completed level gives one "savelog" form; the form joins a
// queue kept in the data folder ("pending-logs.json") before it is sent, so a report that cannot
// reach the server (none running, no network, a server error) waits there and goes out with a
// later upload or the next retry. Requests are asynchronous and answered on the main thread; no
// frame ever waits for the server.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/net/http.h"

namespace lh {

class CardBoard;
struct GameConfig;
struct Player;

class MySqlLog {
public:
    // The setting with the server's address ("http://127.0.0.1:8080"); empty: no uploads.
    static constexpr const char* ServerKey = "LogServer";
    static constexpr const char* Path = "/lanternhollow/log.php";
    static constexpr const char* QueueFile = "pending-logs.json";
    static constexpr const char* GameNumber = "4";
    // Seconds of real time between tries while reports wait.
    static constexpr float RetrySeconds = 30;
    // The oldest reports give way beyond this many, so the file stays small on a machine that
    // is never online.
    static constexpr std::size_t MaxQueued = 500;

    static MySqlLog& Instance();

    // The address is checked: only "http://" or "https://" with a host is taken.
    static bool SetServer(const std::string& url);
    static std::string Server();
    // The log endpoint of the configured server, or "" without one.
    static std::string Endpoint();
    // The save request of the level just completed, fields in the order the server reads them.
    static HttpFields SaveFields(const CardBoard& board, const Player& player, const GameConfig& config);

    // Queues the board's report and starts sending.
    void Log(const CardBoard& board);
    void Enqueue(HttpFields fields);
    // Sends the oldest waiting report unless one is on its way.
    void Flush();
    // Real seconds since the last frame: retries after RetrySeconds.
    void Update(float realSeconds);
    std::size_t Pending();
    // The queue file is read again at the next use (a new run of the game, another data folder).
    void Forget();
    bool Sending() const { return _inFlight != nullptr; }

private:
    void LoadQueue();
    void SaveQueue();
    void Answered(const HttpReply& reply);

    std::vector<HttpFields> _queue;
    std::string _loadedFrom;
    HttpRequestPtr _inFlight;
    float _retryIn = 0;
};

}  // namespace lh
