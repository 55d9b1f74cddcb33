/*
 * Runs one child program at a time and gathers its standard output through a pipe. Start drops the
 * previous child and spawns the new one; repeated Poll calls then drain the pipe and reap the
 * process, two steps that can finish in either order. Stop ends both early and also serves Start
 * and the destructor.
 */
#include "engine/base/child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lh {

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::vector<std::string>& argv) {
    Stop();
    _output.clear();
    _exitCode = -1;
    if (argv.empty()) return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The descriptor made by dup2 lacks the close-on-exec flag, so it survives exec while both
    // original pipe ends close in the child.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    // The parent's write end is closed as well: while it stays open, read would never report the
    // end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return false;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    _pid = pid;
    _fd = fds[0];
    return true;
}

bool ChildProcess::Poll() {
    if (_fd >= 0) {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(_fd, buffer, sizeof buffer);
            if (n > 0) {
                _output.append(buffer, static_cast<size_t>(n));
                continue;
            }
            // EAGAIN means the pipe is empty for now, so it stays open for the next Poll.
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                ::close(_fd);
                _fd = -1;
            }
            break;
        }
    }
    if (_pid > 0) {
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    // Done once the child ended and its output is read to the end.
    return _pid > 0 || _fd >= 0;
}

// A child ended here keeps the exit code -1, because its status is dropped; waiting for it leaves
// no zombie.
void ChildProcess::Stop() {
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
}

std::string ChildProcess::SelfPath() {
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace lh
