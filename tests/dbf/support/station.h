// SPDX-License-Identifier: MIT
// Starts the dbf_station helper as a separate process and talks to it line by line.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

namespace bora::dbf::testing {

class Station {
public:
    // Starts the helper and waits (bounded) for its "ready" line; throws std::runtime_error.
    Station();
    // Sends quit and waits at most a few seconds before killing the process.
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    void send(const std::string& line);
    // The next answer line; throws std::runtime_error when none comes within timeout.
    std::string receive(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    std::string ask(const std::string& line) { send(line); return receive(); }

    // Ends the process at once (SIGKILL), as a crashed workstation.
    void kill();

private:
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_pending;
};

} // namespace bora::dbf::testing
