#pragma once
// A throwaway PostgreSQL cluster in a temporary folder: initdb, pg_ctl start on a Unix socket in
// that folder, pg_ctl stop at the end. The server programs refuse to run as root, so a root test
// runs them as the "postgres" user. Where no PostgreSQL is installed or it cannot start, Ok() is
// false and Why() says why.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace lh::test {

class PostgresCluster {
public:
    PostgresCluster() {
        namespace fs = std::filesystem;
        std::string bin;
        std::error_code ec;
        if (fs::is_directory("/usr/lib/postgresql", ec))
            for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
                if (fs::exists(e.path() / "bin" / "initdb")) bin = (e.path() / "bin").string();
        if (bin.empty()) {
            _why = "no PostgreSQL server programs (Debian package postgresql) are installed";
            return;
        }
        _asUser = ::geteuid() == 0 ? "runuser -u postgres -- " : "";
        if (!_asUser.empty() && std::system("id postgres >/dev/null 2>&1") != 0) {
            _why = "running as root and there is no 'postgres' user to run the cluster";
            return;
        }
        _data = _dir / "data";
        if (!_asUser.empty()) std::system(("chown postgres " + _dir.Path()).c_str());
        _port = 20000 + static_cast<int>(::getpid() % 20000);
        std::string log = _dir / "pg.log";
        if (Run(bin + "/initdb -A trust -U postgres -D " + _data + " >" + log + " 2>&1") != 0) {
            _why = "initdb failed (see " + log + ")";
            return;
        }
        std::string opts = "-c listen_addresses='' -c unix_socket_directories=" + _dir.Path() + " -p " +
                           std::to_string(_port) + " -c fsync=off";
        // The server's own log is written by the cluster's user, so it goes inside the data folder.
        if (Run(bin + "/pg_ctl -D " + _data + " -l " + _data + "/server.log -w -t 30 -o \"" + opts +
                "\" start >/dev/null 2>&1") != 0) {
            _why = "pg_ctl could not start the cluster";
            return;
        }
        _bin = bin;
        _started = true;
    }
    ~PostgresCluster() {
        if (_started) Run(_bin + "/pg_ctl -D " + _data + " -m fast -w stop >/dev/null 2>&1");
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool Ok() const { return _started; }
    const std::string& Why() const { return _why; }
    std::string Connection() const {
        return "host=" + _dir.Path() + " port=" + std::to_string(_port) + " dbname=postgres user=postgres";
    }

private:
    int Run(const std::string& command) { return std::system((_asUser + command).c_str()); }
    TempDir _dir;
    std::string _data, _bin, _why, _asUser;
    int _port = 0;
    bool _started = false;
};

}  // namespace lh::test
