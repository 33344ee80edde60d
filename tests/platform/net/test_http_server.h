/*
 * Answers HTTP requests on a free local port so that client code can be tested without a network.
 * One thread accepts connections and gives each its own thread, which reads a single request,
 * records it, answers by path and closes. The record is made before the answer is sent, so a
 * client that has its answer will find its request in Requests(). The request list, the redirects,
 * the connection threads and the release flag are shared under one mutex. A redirect must be
 * registered before the request that is to meet it.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests, one thread per connection. Routes:
//   /json         200, a JSON record          /error500   500, a JSON record
//   /notjson      200, an HTML page           /array      200, a JSON array
//   /wrongtypes   200, fields of wrong types  /slow       answers after Release() or 10 s
//   /large        200, 2 MiB, length declared /streamed   200, 2 MiB, no length
//   /exact        200, a JSON object of exactly 1 MiB
//   /hugenumber   200, a JSON object with a number past any double
//   anything else 404, a JSON record
//   a path given to Redirect: that status with a Location header
// It records each request's method, path, headers and body.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class TestHttpServer {
public:
    static constexpr size_t kLargeBytes = size_t{2} << 20;
    static constexpr size_t kExactBytes = size_t{1} << 20;

    // The accept thread starts last, in the body, when the port is known and every member it uses
    // has been constructed, even those declared after it.
    TestHttpServer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, so several servers can run side by side.
        // getsockname below finds out which it was.
        addr.sin_port = 0;
        bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_listener, 16);
        socklen_t len = sizeof addr;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_acceptor = std::thread([this] { AcceptLoop(); });
    }

    // The order matters. Release wakes the waiting /slow threads, and joining the acceptor makes
    // sure that no connection is added after the list is taken. The listener is closed only when
    // nobody polls it any more.
    ~TestHttpServer() {
        m_stop = true;
        Release();
        m_acceptor.join();
        std::vector<std::thread> connections;
        {
            // The threads are moved out before they are joined because they take this mutex
            // themselves. Joining them while holding it would deadlock.
            std::lock_guard lock(m_mutex);
            connections.swap(m_connections);
        }
        for (auto& t : connections) t.join();
        close(m_listener);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int port() const { return m_port; }

    // Answers path with a redirect of the given status to location.
    void Redirect(const std::string& path, int status, const std::string& location) {
        std::lock_guard lock(m_mutex);
        m_redirects[path] = {status, location};
    }

    // Lets every waiting /slow request answer.
    void Release() {
        {
            // The flag is set under the mutex so that a waiter cannot miss the wake-up between
            // testing it and going to sleep. It is never cleared, so a later /slow request answers
            // at once.
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_releasedCv.notify_all();
    }

    // Returns a copy, because connection threads may add to the list at any moment.
    std::vector<RecordedRequest> Requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // A port of 127.0.0.1 that was free a moment ago (bound, never listened on, released).
    static int UnusedPort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        close(s);
        return ntohs(addr.sin_port);
    }
    // A URL on which nothing listens: connecting to it is refused.
    static std::string RefusedUrl() { return "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/json"; }

    // The filler makes up the exact size: the head has 14 bytes and the tail 16, so 1048576 - 30 =
    // 1048546 letters go between them.
    static std::string ExactBody() {
        const std::string head = "{\"m_message\":\"";
        const std::string tail = "\",\"m_version\":7}";
        return head + std::string(kExactBytes - head.size() - tail.size(), 'x') + tail;
    }

private:
    void AcceptLoop() {
        while (!m_stop) {
            pollfd p{m_listener, POLLIN, 0};
            // Waits at most 20 ms so that the loop looks at m_stop again. A blocking accept would
            // leave the destructor waiting in join.
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept(m_listener, nullptr, nullptr);
            if (c < 0) continue;
            std::lock_guard lock(m_mutex);
            // The thread owns the socket and closes it however Serve returns. Finished threads
            // stay in the list until the destructor joins them.
            m_connections.emplace_back([this, c] {
                Serve(c);
                close(c);
            });
        }
    }

    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a client
    // that has hung up, as after a cancelled /slow, into an error instead of a signal that would
    // end the test program.
    static bool SendAll(int c, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = send(c, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Without a declared length the client learns where the body ends only from the closing of the
    // connection.
    static void Reply(int c, int status, const std::string& body, bool declareLength = true) {
        std::string head = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") + "\r\n";
        head += "Content-Type: application/json\r\nConnection: close\r\n";
        if (declareLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        head += "\r\n";
        if (SendAll(c, head)) SendAll(c, body);
    }

    // Returns false if the client closes or fails before the request is complete. One read may
    // bring the headers and part of the body together, so the rest of the data is kept for the
    // body.
    bool ReadRequest(int c, RecordedRequest& out) {
        std::string data;
        char buf[4096];
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
        }
        const std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const size_t sp1 = requestLine.find(' ');
        const size_t sp2 = requestLine.find(' ', sp1 + 1);
        out.method = requestLine.substr(0, sp1);
        // For "POST /json HTTP/1.1" the spaces are at 4 and 10, so the path is the 5 characters
        // from position 5.
        out.path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        // A request without headers has no line break left in head, so the position goes to the
        // end and the loop is skipped.
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t end = head.find("\r\n", pos);
            if (end == std::string::npos) end = head.size();
            const std::string line = head.substr(pos, end - pos);
            const size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                size_t v = colon + 1;
                while (v < line.size() && line[v] == ' ') ++v;
                // A header that comes twice keeps its last value.
                out.headers[name] = line.substr(v);
            }
            pos = end + 2;
        }
        // Without a Content-Length the body is whatever arrived together with the headers.
        size_t length = 0;
        if (auto it = out.headers.find("content-length"); it != out.headers.end()) length = std::stoul(it->second);
        out.body = data.substr(headerEnd + 4);
        while (out.body.size() < length) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            out.body.append(buf, static_cast<size_t>(n));
        }
        return true;
    }

    void Serve(int c) {
        RecordedRequest request;
        // An incomplete request is neither recorded nor answered.
        if (!ReadRequest(c, request)) return;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        const std::string& path = request.path;
        // A status of 0 means that no redirect was found. The pair is copied under the lock so
        // that sending needs none, and it is looked at before the fixed routes, so even /json can
        // be redirected.
        std::pair<int, std::string> redirect;
        {
            std::lock_guard lock(m_mutex);
            if (auto it = m_redirects.find(path); it != m_redirects.end()) redirect = it->second;
        }
        if (redirect.first != 0) {
            const std::string head = "HTTP/1.1 " + std::to_string(redirect.first) +
                                     " Moved\r\nLocation: " + redirect.second +
                                     "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            SendAll(c, head);
        } else if (path == "/json") {
            Reply(c, 200, R"({"m_message":"hello","m_version":3})");
        } else if (path == "/error500") {
            Reply(c, 500, R"({"m_message":"server broke","m_version":-1})");
        } else if (path == "/notjson") {
            Reply(c, 200, "<html><body>Bad gateway</body></html>");
        } else if (path == "/array") {
            Reply(c, 200, "[1,2,3]");
        } else if (path == "/wrongtypes") {
            Reply(c, 200, R"({"m_message":5,"m_version":"three","m_unknown":true})");
        } else if (path == "/slow") {
            std::unique_lock lock(m_mutex);
            // The wait gives up the mutex while it sleeps, so Release and the other connections
            // can go on. The predicate covers a release that came earlier as well as a false
            // wake-up.
            m_releasedCv.wait_for(lock, std::chrono::seconds(10), [this] { return m_released; });
            // Unlocked before sending, so a slow client does not hold up the other threads.
            lock.unlock();
            Reply(c, 200, R"({"m_message":"late","m_version":9})");
        } else if (path == "/large") {
            Reply(c, 200, std::string(kLargeBytes, ' '));
        } else if (path == "/streamed") {
            Reply(c, 200, std::string(kLargeBytes, ' '), false);
        } else if (path == "/hugenumber") {
            Reply(c, 200, R"({"m_message":"big","m_version":1e400})");
        } else if (path == "/exact") {
            Reply(c, 200, ExactBody());
        } else {
            Reply(c, 404, R"({"m_message":"not found","m_version":0})");
        }
    }

    int m_listener = -1;
    int m_port = 0;
    // Atomic because the accept loop reads it without the mutex.
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    // Mutable so that Requests() can lock it although it is const.
    mutable std::mutex m_mutex;
    std::condition_variable m_releasedCv;
    bool m_released = false;
    std::vector<std::thread> m_connections;
    std::vector<RecordedRequest> m_requests;
    std::map<std::string, std::pair<int, std::string>> m_redirects;
};

}  // namespace testing_support
