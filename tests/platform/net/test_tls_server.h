#pragma once
// An https server on 127.0.0.1 for tests: `openssl s_server -HTTP` with a
// certificate made for the test, answering each path with a file of this folder
// that holds a whole HTTP response. Its certificate is self-signed, so a client
// trusts it only when told to (CertificateFile()).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/net/test_http_server.h"
#include "support/temp_dir.h"

namespace testing_support {

class TestTlsServer {
public:
    TestTlsServer() : m_dir("aislemob-tls") {
        const std::string cert = CertificateFile(), key = m_dir.File("key.pem");
        const std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        m_port = TestHttpServer::UnusedPort();
        m_pid = fork();
        if (m_pid == 0) {
            if (chdir(m_dir.path().c_str()) != 0) _exit(127);
            const std::string accept = "127.0.0.1:" + std::to_string(m_port);
            execlp("openssl", "openssl", "s_server", "-quiet", "-HTTP", "-accept", accept.c_str(), "-cert",
                   cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ready once it accepts a connection (openssl takes a moment to start).
        for (int i = 0; i < 200 && !m_ready; ++i) {
            m_ready = CanConnect(m_port);
            if (!m_ready) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    ~TestTlsServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    TestTlsServer(const TestTlsServer&) = delete;
    TestTlsServer& operator=(const TestTlsServer&) = delete;

    bool ready() const { return m_ready; }
    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(m_port) + path; }
    std::string CertificateFile() const { return m_dir.File("cert.pem"); }

    // Answers /name with status and body (and a Location header when location is set).
    void Serve(const std::string& name, int status, const std::string& body, const std::string& location = "") {
        std::ofstream out(m_dir.File(name), std::ios::binary);
        out << "HTTP/1.0 " << status << " X\r\n";
        if (!location.empty()) out << "Location: " << location << "\r\n";
        out << "Content-Type: application/json\r\nContent-Length: " << body.size() << "\r\n\r\n" << body;
    }

private:
    static bool CanConnect(int port) {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        const bool ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(s);
        return ok;
    }

    TempDir m_dir;
    int m_port = 0;
    pid_t m_pid = -1;
    bool m_ready = false;
};

}  // namespace testing_support
