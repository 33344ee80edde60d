#pragma once
// A one-request-at-a-time HTTP client on libcurl. The transfer runs on a worker
// thread owned by the client; finished responses wait in a queue until the owner's
// thread takes them, so callers never see a callback from another thread.
//
// Sending while a request is still running cancels that request: only the newest
// request ever produces a response. Certificates and host names are always verified
// for https; only http and https are allowed, also for redirects.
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

    std::string url;
    std::string method = "GET";  // "GET" or "POST"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;                    // sent with POST, empty allowed
    long connectTimeoutMs = 10'000;      // reaching the server
    long totalTimeoutMs = 30'000;        // the whole exchange
    size_t maxResponseBytes = kDefaultMaxResponseBytes;  // larger answers are refused
};

struct HttpResponse {
    uint64_t id = 0;         // as returned by Send
    bool transportOk = false;  // false: no usable answer arrived (see error)
    std::string error;       // why, when !transportOk
    long status = 0;         // the HTTP status when transportOk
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

private:
    void WorkerLoop();
    HttpResponse Perform(const HttpRequest& request, uint64_t id);
    bool Superseded(uint64_t id) const;

    friend struct HttpTransfer;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;       // worker: a request or shutdown
    std::condition_variable m_finished;   // waiters: a response
    std::optional<std::pair<uint64_t, HttpRequest>> m_pending;
    std::deque<HttpResponse> m_completed;
    uint64_t m_nextId = 1;
    uint64_t m_validFrom = 0;  // requests with smaller ids were replaced or cancelled
    uint64_t m_runningId = 0;  // 0 when idle
    bool m_shutdown = false;
    std::thread m_worker;
};

}  // namespace engine
