/*
 * Runs an snmpsimd process that serves recorded SNMP devices on loopback for a test. The
 * constructor writes a hosts table that maps each device address to a name and points the network
 * guard at it. It then copies each recording into a private temporary folder under the file name
 * the agent looks up for that endpoint, picks a UDP port that is free on the device addresses, and
 * spawns the agent with one endpoint per device. It blocks in waitUntilAnswering() until every
 * device answers a Get. The destructor terminates and reaps the child and removes the folder.
 */
#include "snmpagent.h"

#include "kvutil/networkguard.h"
#include "kvutil/snmpsession.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::string deviceHost(std::size_t device) { return "127.0.0." + std::to_string(10 + device); }

bool udpPortFree(const std::string& host, unsigned short port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    // This is only a probe: the socket is closed straight away, so the port is free again for the
    // agent to bind.
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return free;
}

// A high port the kernel hands out that is also free on every device address.
unsigned short freePort(std::size_t devices) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, deviceHost(0).c_str(), &address.sin_addr);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        close(fd);
        const unsigned short port = ntohs(address.sin_port);
        bool allFree = port >= 1024;
        for (std::size_t i = 1; i <= devices && allFree; ++i) {
            allFree = udpPortFree(deviceHost(i), port);
        }
        if (allFree) {
            return port;
        }
    }
    throw std::runtime_error("no free UDP port on loopback");
}

} // namespace

void SnmpAgent::CloseNetworkGuard(const std::vector<std::string>& lines) {
    const char* root = std::getenv("KV_HOME");
    // The counter gives each call in one process its own file, for example hosts-1234-1 and then
    // hosts-1234-2.
    static int counter = 0;
    const std::filesystem::path hosts = std::filesystem::path(root != nullptr ? root : "/tmp") /
                                        ("hosts-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::ofstream file(hosts);
    for (const std::string& line : lines) {
        file << line << '\n';
    }
    file.close();
    // Overwrite is 1, so a later call replaces the table that the process's guard reads.
    setenv(NetworkGuard::kHostsVariable, hosts.c_str(), 1);
}

SnmpAgent::SnmpAgent(std::vector<std::string> recordings, std::vector<std::string> names)
    : recordings_(std::move(recordings)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvsnmpagent-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX inside pattern's own buffer, so pattern then names the folder
    // that was created.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    folder_ = pattern;
    std::vector<std::string> hostLines;
    for (std::size_t i = 0; i < recordings_.size(); ++i) {
        // When names is shorter than the recordings, the rest fall back to "device<i>"; with one
        // name, the third device becomes "device2".
        hostLines.push_back(deviceHost(i) + " " + (i < names.size() ? names[i] : "device" + std::to_string(i)));
    }
    CloseNetworkGuard(hostLines);

    // The agent picks a recording by community and endpoint: public/<transport id>.snmprec.
    const std::filesystem::path data = folder_ / "data" / "public";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(folder_ / "cache");
    for (std::size_t i = 0; i < recordings_.size(); ++i) {
        // The suffix i matches the i-th endpoint added further down, so device i serves recording
        // i.
        std::filesystem::copy_file(std::filesystem::path(KV_SNMPREC_DIR) / (recordings_[i] + ".snmprec"),
                                   data / ("1.3.6.1.6.1.1." + std::to_string(i) + ".snmprec"));
    }
    // Readable by the agent's unprivileged user; its index cache writable.
    chmod(folder_.c_str(), 0755);
    chmod((folder_ / "data").c_str(), 0755);
    chmod(data.c_str(), 0755);
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        chmod(entry.path().c_str(), 0644);
    }
    chmod((folder_ / "cache").c_str(), 0777);

    port_ = freePort(recordings_.size());
    std::vector<std::string> arguments;
    // As root, setpriv becomes argv[0] and runs the agent under the dropped ids. Otherwise
    // "timeout" is argv[0]; posix_spawnp looks either one up on PATH.
    if (geteuid() == 0) {
        arguments = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    }
    // timeout: an agent left behind by a test that crashed ends on its own.
    arguments.insert(arguments.end(),
                     {"timeout", "600", "snmpsimd", "--v2c-arch", "--data-dir=" + (folder_ / "data").string(),
                      "--cache-dir=" + (folder_ / "cache").string(), "--logging-method=null"});
    for (std::size_t i = 0; i < recordings_.size(); ++i) {
        arguments.push_back("--agent-udpv4-endpoint=" + deviceHost(i) + ":" + std::to_string(port_));
    }
    // argv points into the strings held by arguments, which stay alive until posix_spawnp has
    // returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    // The child gets only these variables. HOME points at the temporary folder, so anything
    // written under home is removed with it.
    std::vector<std::string> environment = {"HOME=" + folder_.string(), "PATH=/usr/bin:/bin:/usr/sbin:/sbin",
                                            "LANG=C.UTF-8"};
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout is discarded. stderr goes to agent.log, which waitUntilAnswering quotes if the agent
    // exits early.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (folder_ / "agent.log").c_str(), O_WRONLY | O_CREAT, 0644);
    const int spawned = posix_spawnp(&child_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, which is why strerror takes spawned and not
    // errno.
    if (spawned != 0) {
        child_ = -1;
        throw std::runtime_error(std::string("cannot start snmpsimd: ") + std::strerror(spawned));
    }
    waitUntilAnswering();
}

SnmpAgent::~SnmpAgent() {
    // child_ is -1 when waitUntilAnswering has already reaped an exited agent, so no signal goes
    // to a pid that might have been reused.
    if (child_ > 0) {
        kill(child_, SIGTERM);
        int status = 0;
        waitpid(child_, &status, 0);
    }
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

void SnmpAgent::waitUntilAnswering() {
    SnmpSessionOptions options;
    options.requestTimeout = std::chrono::milliseconds(200);
    // A single 60 s deadline covers all devices together, not each device separately.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (std::size_t device = 0; device < recordings_.size(); ++device) {
        while (true) {
            int status = 0;
            // WNOHANG checks for an exited agent without blocking. If it has exited, the first
            // 2000 characters of its log go into the exception.
            if (waitpid(child_, &status, WNOHANG) == child_) {
                child_ = -1;
                std::ifstream log(folder_ / "agent.log");
                const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
                throw std::runtime_error("snmpsimd ended before answering: " + text.substr(0, 2000));
            }
            // Each try opens a fresh session with 200 ms requests. Only a non-empty answer counts
            // as the device being up.
            SnmpSession session(Address(device), options, std::chrono::milliseconds(300));
            if (const auto answer = session.Get({"1.3.6.1.2.1.1.1.0"}); answer && !answer->empty()) {
                break;
            }
            if (std::chrono::steady_clock::now() > giveUp) {
                throw std::runtime_error("snmpsimd did not answer at " + Address(device));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

std::string SnmpAgent::Host(std::size_t device) const { return deviceHost(device); }

std::string SnmpAgent::Address(std::size_t device) const { return deviceHost(device) + ":" + std::to_string(port_); }

std::string SnmpAgent::SilentAddress() const { return "127.0.0.9:" + std::to_string(port_); }
