#pragma once
// A log server for one test: the real server code on a free local port, reports in an SQLite
// file of a temporary folder (or a store the test gives), optionally serving a cross-promotion folder.
#include <memory>
#include <string>
#include <thread>

#include "server/log_server.h"
#include "support/temp_dir.h"

namespace lh::test {

class RunningLogServer {
public:
    explicit RunningLogServer(lhs::ServerSettings settings = {}, std::string dbPath = "") {
        std::string error;
        _store = lhs::OpenSqliteStore(dbPath.empty() ? _dir / "logs.sqlite" : dbPath, error);
        Serve(settings);
    }
    // Over a store the test opened (a PostgreSQL one, say); none leaves Ok() false.
    explicit RunningLogServer(std::unique_ptr<lhs::ReportStore> store, lhs::ServerSettings settings = {})
        : _store(std::move(store)) {
        Serve(settings);
    }
    ~RunningLogServer() { Stop(); }
    RunningLogServer(const RunningLogServer&) = delete;
    RunningLogServer& operator=(const RunningLogServer&) = delete;

    void Stop() {
        if (_server) _server->Stop();
        if (_thread.joinable()) _thread.join();
    }
    bool Ok() const { return _server && _server->Port() > 0; }
    int Port() const { return _server ? _server->Port() : -1; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port()); }
    lhs::ReportStore& Store() { return *_store; }

private:
    void Serve(lhs::ServerSettings settings) {
        if (!_store) return;
        settings.Port = 0;
        settings.KeepAliveSeconds = 1;  // stopping waits for idle connections
        _server = std::make_unique<lhs::LogServer>(*_store, settings);
        if (_server->Bind() <= 0) return;
        _thread = std::thread([this] { _server->Run(); });
    }
    TempDir _dir;
    std::unique_ptr<lhs::ReportStore> _store;
    std::unique_ptr<lhs::LogServer> _server;
    std::thread _thread;
};

}  // namespace lh::test
