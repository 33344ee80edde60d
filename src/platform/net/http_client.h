#pragma once
// A one-request-at-a-time HTTP client on libcurl. The transfer runs on a worker
// thread owned by the client; finished responses wait in a queue until the owner's
// thread takes them, so callers never see a callback from another thread.
//
// Sending while a request is still running cancels that request: only the newest
// request ever produces a response. Certificates and host names are always verified
// for https; only http and https are allowed. Redirects are followed up to
// kMaxRedirects times, only to the same host and port (or from http to https on the
// same host), never from https to http; 303 turns the request into a GET, every
// other redirect repeats it with its method and body.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    static constexpr size_t kDefaultMaxResponseBytes = size_t{1} << 20;
    static constexpr long kDefaultConnectTimeoutMs = 10'000;
    static constexpr long kDefaultTotalTimeoutMs = 30'000;
    static constexpr int kMaxRedirects = 5;

    std::string url;
    std::string method = "GET";  // "GET" or "POST"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;                                  // sent with POST, empty allowed
    long connectTimeoutMs = kDefaultConnectTimeoutMs;  // reaching the server; 0 or less: the default
    long totalTimeoutMs = kDefaultTotalTimeoutMs;      // the whole exchange, redirects included; 0 or less: the default
    std::string trustedCaFile;  // certificates (PEM) trusted besides the system's; for private servers and tests
    size_t maxResponseBytes = kDefaultMaxResponseBytes;  // larger answers are refused
};

struct HttpResponse {
    uint64_t id = 0;           // as returned by Send
    bool transportOk = false;  // false: no usable answer arrived (see error)
    std::string error;         // why, when !transportOk
    long status = 0;           // the HTTP status when transportOk
    std::string body;
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // cancels a running transfer and joins the worker
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request, replacing and cancelling any unfinished one; returns its id (never 0).
    uint64_t Send(HttpRequest request);
    // Drops the unfinished request, if any; its response never arrives.
    void Cancel();
    // The next finished response, if one is waiting.
    std::optional<HttpResponse> Poll();
    // Waits up to timeoutMs of real time until Poll has a response to give; true
    // when it has (tools and tests; the game polls once per frame instead).
    bool WaitForCompletion(long timeoutMs);
    // True while a request is queued or running.
    bool Busy() const;

    // Why a redirect from one address to another is not followed; empty when it is.
    static std::string RedirectRefusal(const std::string& from, const std::string& to);

private:
    void WorkerLoop();
    HttpResponse Perform(const HttpRequest& request, uint64_t id);
    // One exchange without following redirects; location is set when the answer is one.
    bool PerformOnce(const HttpRequest& request, const std::string& url, const std::string& method, bool sendBody,
                     long connectMs, long totalMs, uint64_t id, HttpResponse& response, std::string& location);
    bool Superseded(uint64_t id) const;

    friend struct HttpTransfer;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;      // worker: a request or shutdown
    std::condition_variable m_finished;  // waiters: a response
    std::optional<std::pair<uint64_t, HttpRequest>> m_pending;
    std::deque<HttpResponse> m_completed;
    uint64_t m_nextId = 1;
    uint64_t m_validFrom = 0;  // requests with smaller ids were replaced or cancelled
    uint64_t m_runningId = 0;  // 0 when idle
    bool m_shutdown = false;
    std::thread m_worker;
};

}  // namespace engine
