#pragma once
// A child process whose standard output is collected without blocking: started with its arguments
// (never through a shell), polled once a frame, ended when dropped.
#include <string>
#include <sys/types.h>
#include <vector>

namespace lh {

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // argv[0] is the program's path. False (and nothing runs) when it cannot be started.
    bool Start(const std::vector<std::string>& argv);
    // Reads what the child wrote so far; true while it runs.
    bool Poll();
    bool Running() const { return _pid > 0; }
    const std::string& Output() const { return _output; }
    // The exit code once it ended (-1 when it was killed or never ran).
    int ExitCode() const { return _exitCode; }
    void Stop();

    // The running program's own path ("" when the system does not say).
    static std::string SelfPath();

private:
    pid_t _pid = -1;
    int _fd = -1;
    std::string _output;
    int _exitCode = -1;
};

}  // namespace lh
