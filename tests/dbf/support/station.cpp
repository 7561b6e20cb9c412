// SPDX-License-Identifier: MIT
// Station: posix_spawn with two pipes; every read is bounded by poll.
#include "dbf/support/station.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// posix_spawn takes this environment pointer, so the helper inherits the test's environment.
extern char** environ;

namespace bora::dbf::testing {

Station::Station()
{
    int in[2];
    int out[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child. The dup2 actions below still give
    // the child stdin and stdout, because dup2 leaves close-on-exec off the new descriptors.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    char* argv[] = {const_cast<char*>(BORA_DBF_STATION), nullptr};
    const int rc = posix_spawn(&m_pid, BORA_DBF_STATION, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_toChild = in[1];
    m_fromChild = out[0];
    if (rc != 0)
        throw std::runtime_error("cannot start " + std::string(BORA_DBF_STATION));
    // The helper must answer "ready" within 10 seconds or construction fails.
    if (receive(std::chrono::seconds(10)) != "ready")
        throw std::runtime_error("station did not start");
}

Station::~Station()
{
    if (m_pid > 0) {
        const std::string quit = "quit\n";
        (void)!::write(m_toChild, quit.data(), quit.size());
        // 500 tries 10 ms apart bound the wait to about five seconds before SIGKILL.
        for (int i = 0; i < 500; ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_pid > 0)
            kill();
    }
    ::close(m_toChild);
    ::close(m_fromChild);
}

void Station::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);  // SIGKILL cannot be ignored: this returns
    m_pid = -1;
}

void Station::send(const std::string& line)
{
    const std::string text = line + "\n";
    // A short write is treated as failure, since the helper would get a cut line.
    if (::write(m_toChild, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("station is gone");
}

std::string Station::receive(std::chrono::milliseconds timeout)
{
    // One deadline covers the whole call, so repeated partial reads cannot stretch the wait past
    // timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Lines left over from an earlier read are returned first, without touching the pipe.
        const auto newline = m_pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error("no answer from the station");
        pollfd fd{m_fromChild, POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A poll timeout loops back, and the deadline check above then throws.
        if (ready <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(m_fromChild, buffer, sizeof buffer);
        // read returning 0 means the helper closed its output.
        if (n <= 0)
            throw std::runtime_error("station closed its output");
        // One read may bring several lines or part of one; the rest stays in m_pending for later
        // calls.
        m_pending.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace bora::dbf::testing
