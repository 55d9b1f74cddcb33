// lantern-hollow-server: the gameplay log and cross-promotion server.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>

#include "server/log_server.h"

namespace {
const char* Usage =
    "usage: lantern-hollow-server [options]\n"
    "  --port N              port to listen on (default 8080; 0 picks a free one)\n"
    "  --host ADDRESS        address to listen on (default 127.0.0.1)\n"
    "  --db FILE             SQLite file for the reports (default logs.sqlite)\n"
    "  --postgres CONNINFO   keep the reports in PostgreSQL instead (libpq connection string)\n"
    "  --crosspromotion DIR  serve DIR under /crosspromotion/\n"
    "  --rate-limit N        requests per second per address, bursts of 2N (default 50; 0: no limit)\n"
    "  --max-request-bytes N largest request body accepted (default 16384)\n"
    "  --select-limit N      most reports one select answers with (default 10000)\n"
    "  --threads N           worker threads (default 32)\n"
    "The connection string may also come from the environment variable LH_SERVER_POSTGRES, which\n"
    "keeps a password off the command line.\n";

// Accepts a whole decimal number from lo to hi and leaves out untouched otherwise. "80x" fails
// because end stops at the x, "" because end never moves, and a number too big for long through
// errno, which strtol sets only on failure and so is cleared first.
bool Number(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno || !end || *end || end == text || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    lhs::ServerSettings settings;
    std::string db = "logs.sqlite";
    std::string postgres;
    // Read before the arguments, so --postgres on the command line wins.
    if (const char* env = std::getenv("LH_SERVER_POSTGRES")) postgres = env;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Tested before the check for a value, since this is the one option that takes none.
        if (a == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "lantern-hollow-server: %s needs a value\n%s", a.c_str(), Usage);
            return 2;
        }
        const char* v = argv[++i];
        long n = 0;
        auto number = [&](long lo, long hi) { return Number(v, lo, hi, n); };
        bool ok = true;
        // The assignment inside the condition keeps a bad value apart from an unknown name. With
        // "--port 70000" the name matches but ok turns false, so no later branch is taken and the
        // error is printed. An unknown name leaves ok true until the last branch clears it.
        if (a == "--port" && (ok = number(0, 65535))) {
            settings.Port = static_cast<int>(n);
        } else if (a == "--rate-limit" && (ok = number(0, 1000000))) {
            settings.RatePerSecond = static_cast<double>(n);
        } else if (a == "--max-request-bytes" && (ok = number(256, 16 << 20))) {
            settings.MaxRequestBytes = static_cast<std::size_t>(n);
        } else if (a == "--select-limit" && (ok = number(1, 10000000))) {
            settings.SelectLimit = static_cast<int>(n);
        } else if (a == "--threads" && (ok = number(1, 256))) {
            settings.Threads = static_cast<int>(n);
        } else if (a == "--host") {
            settings.Host = v;
        } else if (a == "--db") {
            db = v;
        } else if (a == "--postgres") {
            postgres = v;
        } else if (a == "--crosspromotion") {
            settings.CrossPromotionDir = v;
        } else if (ok) {
            ok = false;  // an unknown option
        }
        if (!ok) {
            std::fprintf(stderr, "lantern-hollow-server: bad option %s %s\n%s", a.c_str(), v, Usage);
            return 2;
        }
    }

    std::string error;
    // PostgreSQL gets one connection per worker thread, so a worker holding one at a time need not
    // wait for another to finish.
    auto store =
        postgres.empty() ? lhs::OpenSqliteStore(db, error) : lhs::OpenPostgresStore(postgres, settings.Threads, error);
    if (!store) {
        std::fprintf(stderr, "lantern-hollow-server: %s\n", error.c_str());
        return 1;
    }

    // Signals are taken by one thread with sigwait, which may then stop the server safely.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before the waiter and the server's workers start, because threads inherit this
    // mask. A thread with the signals unblocked could receive one, and its default action would
    // end the process without a clean stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed would otherwise kill the process; now the
    // write just fails.
    std::signal(SIGPIPE, SIG_IGN);

    lhs::LogServer server(*store, settings);
    if (server.Bind() <= 0) {
        std::fprintf(stderr, "lantern-hollow-server: cannot listen on %s port %d\n", settings.Host.c_str(),
                     settings.Port);
        return 1;
    }
    // Asks the server for the port, not the settings, which still hold 0 when a free one was
    // requested.
    std::printf("listening on port %d\n", server.Port());
    // Output to a pipe is buffered in blocks, so without this a parent process waiting for the
    // port would not see the line.
    std::fflush(stdout);
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&signals, &sig);
        server.Stop();
    });
    bool ok = server.Run();
    // Run can end without a signal (a failed listen); wake the waiter so it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return ok ? 0 : 1;
}
