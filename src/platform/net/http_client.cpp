/*
 * Runs HTTP requests one at a time on a worker thread, so that sending one does not wait for the
 * network. Send puts a request in a single pending slot; WorkerLoop takes it, performs it without
 * the lock and queues the response for Poll. Ids rise with each Send, and m_validFrom is the
 * lowest id still wanted: Send, Cancel and the destructor move it up, which drops older results
 * and stops a running transfer at its next progress call. One mutex guards the slot, the queue and
 * the ids. Perform follows redirects itself, with one PerformOnce per hop under a single deadline.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>

namespace engine {

namespace {

// The static's initialiser runs on the first call alone, so later clients find curl already set
// up.
void InitialiseCurlOnce() {
    // curl_global_init is not thread-safe; the first client is made on the main thread.
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialised;
}

std::string TooLargeText(size_t limit) { return "Response larger than " + std::to_string(limit) + " bytes"; }

}  // namespace

// The state one transfer's curl callbacks share.
struct HttpTransfer {
    const HttpClient* client = nullptr;
    uint64_t id = 0;
    size_t limit = 0;
    std::string body;
    bool tooLarge = false;

    // Curl calls this once per chunk, with the pointer given as CURLOPT_WRITEDATA.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<HttpTransfer*>(user);
        const size_t bytes = size * count;
        // Subtracting cannot wrap, since body never grows past limit, whereas adding the sizes
        // could overflow. With a limit of 100 and 90 bytes held, a chunk of 10 fits and one of 11
        // stops the transfer.
        if (bytes > t->limit - t->body.size()) {
            t->tooLarge = true;
            return 0;  // anything but `bytes` makes curl stop with CURLE_WRITE_ERROR
        }
        t->body.append(data, bytes);
        return bytes;
    }

    // This is how a Cancel or a newer Send reaches a transfer under way. It takes the client's
    // mutex, so the worker must have released it before the transfer starts.
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<HttpTransfer*>(user);
        return t->client->Superseded(t->id) ? 1 : 0;  // non-zero aborts the transfer
    }
};

HttpClient::HttpClient() {
    InitialiseCurlOnce();
    // Started in the body, once the members are built and curl is ready, because the loop uses
    // both.
    m_worker = std::thread([this] { WorkerLoop(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(m_mutex);
        // Ends the worker's wait and makes Superseded true for every id, so a running transfer
        // aborts as well.
        m_shutdown = true;
        m_validFrom = m_nextId;
        m_pending.reset();
    }
    m_wake.notify_all();
    // Has to follow the release of the lock, which the worker must take again before it can see
    // m_shutdown and return.
    m_worker.join();
}

// The newest request replaces all earlier ones. With 5 running and 6 pending, this returns 7 and
// sets m_validFrom to 7: 6 is overwritten in the slot, and 5 is aborted or its result dropped.
uint64_t HttpClient::Send(HttpRequest request) {
    uint64_t id;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextId++;
        m_validFrom = id;
        m_pending.emplace(id, std::move(request));
    }
    m_wake.notify_all();
    return id;
}

void HttpClient::Cancel() {
    std::lock_guard lock(m_mutex);
    // m_nextId has not been handed out yet, so every id so far falls below the limit. The call
    // does not wait for a running transfer to stop.
    m_validFrom = m_nextId;
    m_pending.reset();
}

bool HttpClient::Superseded(uint64_t id) const {
    std::lock_guard lock(m_mutex);
    return m_shutdown || id < m_validFrom;
}

std::optional<HttpResponse> HttpClient::Poll() {
    std::lock_guard lock(m_mutex);
    while (!m_completed.empty()) {
        HttpResponse r = std::move(m_completed.front());
        m_completed.pop_front();
        // A response may have been queued before a later Send or Cancel made it stale; such ones
        // are discarded on the way to the first valid one.
        if (r.id >= m_validFrom) return r;
    }
    return std::nullopt;
}

// Returns true once a valid response is queued, and leaves it there for Poll to take. With no
// request in flight and nothing queued, it waits out the whole timeout.
bool HttpClient::WaitForCompletion(long timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(m_mutex);
    // Stale responses are dropped first, or this would report one that Poll then throws away.
    // Checking the front is enough because the single worker queues responses in rising id order.
    return m_finished.wait_until(lock, deadline, [this] {
        while (!m_completed.empty() && m_completed.front().id < m_validFrom) m_completed.pop_front();
        return !m_completed.empty();
    });
}

bool HttpClient::Busy() const {
    std::lock_guard lock(m_mutex);
    // A superseded transfer that is still winding down does not count, nor does a finished
    // response waiting to be polled.
    return m_pending.has_value() || (m_runningId != 0 && m_runningId >= m_validFrom);
}

void HttpClient::WorkerLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The predicate also covers a Send made before the wait began, whose notification nobody
        // heard.
        m_wake.wait(lock, [this] { return m_shutdown || m_pending.has_value(); });
        if (m_shutdown) return;
        auto [id, request] = std::move(*m_pending);
        // A moved-from optional still holds a value, so without the reset the loop would run the
        // same request again.
        m_pending.reset();
        m_runningId = id;
        // Released for the whole transfer, so that other threads can call Send, Cancel and Poll
        // and the progress callback can take the lock.
        lock.unlock();
        HttpResponse response = Perform(request, id);
        lock.lock();
        m_runningId = 0;
        // Checked again under the lock, since the request may have been superseded after its last
        // progress call.
        if (!m_shutdown && id >= m_validFrom) {
            m_completed.push_back(std::move(response));
            m_finished.notify_all();
        }
    }
}

namespace {

struct UrlParts {
    std::string scheme, host, port;
};

// Scheme, host (lower case) and port (the scheme's default when none is written).
bool SplitUrl(const std::string& url, UrlParts& out) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    // With no flags set, curl refuses an address that has no scheme instead of guessing one.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    auto part = [&](CURLUPart which, unsigned flags, std::string& text) {
        char* value = nullptr;
        if (curl_url_get(u.get(), which, &value, flags) != CURLUE_OK) return false;
        // Curl allocates the text, so it is copied and then given back with curl_free.
        text = value;
        curl_free(value);
        return true;
    };
    if (!part(CURLUPART_SCHEME, 0, out.scheme) || !part(CURLUPART_HOST, 0, out.host) ||
        !part(CURLUPART_PORT, CURLU_DEFAULT_PORT, out.port)) {
        return false;
    }
    // Schemes and hosts ignore case, but RedirectRefusal compares them as plain strings.
    for (char& c : out.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : out.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

}  // namespace

std::string HttpClient::RedirectRefusal(const std::string& from, const std::string& to) {
    UrlParts a, b;
    if (!SplitUrl(from, a) || !SplitUrl(to, b)) return "Redirect to an unreadable address refused: " + to;
    if (b.scheme != "http" && b.scheme != "https") return "Redirect to a " + b.scheme + " address refused: " + to;
    if (a.scheme == "https" && b.scheme == "http") return "Redirect from https to http refused: " + to;
    if (a.host != b.host) return "Redirect to another host refused: " + to;
    // The same host on another port is another server; only an upgrade to https may move.
    const bool upgrade = a.scheme == "http" && b.scheme == "https";
    if (a.port != b.port && !upgrade) return "Redirect to another port refused: " + to;
    return {};
}

HttpResponse HttpClient::Perform(const HttpRequest& request, uint64_t id) {
    HttpResponse response;
    response.id = id;
    const long connectMs =
        request.connectTimeoutMs > 0 ? request.connectTimeoutMs : HttpRequest::kDefaultConnectTimeoutMs;
    const long totalMs = request.totalTimeoutMs > 0 ? request.totalTimeoutMs : HttpRequest::kDefaultTotalTimeoutMs;
    // Shared by all hops: with 10000 ms in total and 4000 spent on the first hop, the second gets
    // at most 6000.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(totalMs);

    // Redirects are followed here rather than by curl, so that each one is checked
    // before anything is sent to its address.
    std::string url = request.url;
    std::string method = request.method;
    bool sendBody = request.method == "POST";
    for (int hop = 0;; ++hop) {
        const long remaining = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        // Also keeps 0 from reaching curl, which takes a timeout of 0 as no limit.
        if (remaining <= 0) {
            response.error = "Operation timed out after " + std::to_string(totalMs) + " milliseconds";
            return response;
        }
        std::string location;
        if (!PerformOnce(request, url, method, sendBody, connectMs, remaining, id, response, location)) return response;
        // No location means this is the final answer, whatever its status.
        if (location.empty()) return response;
        // hop equals the number of redirects already followed. Were the limit 2, hops 0, 1 and 2
        // would be sent and a redirect from hop 2 would end here.
        if (hop >= HttpRequest::kMaxRedirects) {
            response = HttpResponse{};
            response.id = id;
            response.error = "More than " + std::to_string(HttpRequest::kMaxRedirects) + " redirects";
            return response;
        }
        // Saved before the response is cleared, as the 303 test below needs it. Clearing keeps a
        // redirect's status and body out of a later error.
        const long status = response.status;
        response = HttpResponse{};
        response.id = id;
        // Each hop is compared with the address just used, not with the first one.
        if (std::string refusal = RedirectRefusal(url, location); !refusal.empty()) {
            response.error = std::move(refusal);
            return response;
        }
        // 303 asks for a GET of the new address; every other redirect repeats the request.
        if (status == 303) {
            method = "GET";
            sendBody = false;
        }
        url = std::move(location);
    }
}

// Sends one request on a fresh curl handle. True means the server answered, even with a 404 or
// 500; false means no complete answer came and response.error says why.
bool HttpClient::PerformOnce(const HttpRequest& request, const std::string& url, const std::string& method,
                             bool sendBody, long connectMs, long totalMs, uint64_t id, HttpResponse& response,
                             std::string& location) {
    location.clear();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        response.error = "could not create a transfer";
        return false;
    }
    curl_slist* headerList = nullptr;
    for (const auto& [name, value] : request.headers) {
        headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
    }
    // Curl keeps only a pointer to the list, so it must live until the transfer is over. The same
    // holds for transfer and errorText below.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(headerList, &curl_slist_free_all);

    HttpTransfer transfer;
    transfer.client = this;
    transfer.id = id;
    transfer.limit = request.maxResponseBytes;
    char errorText[CURL_ERROR_SIZE] = {};

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // signals cannot be used from a worker thread
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.trustedCaFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, request.trustedCaFile.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::min(connectMs, totalMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, totalMs);
    // Refused before the download when the server declares the length up front.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpTransfer::Write);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    // Curl leaves progress calls off by default; without this line Progress would never run and a
    // cancelled transfer would go on.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (sendBody) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes. Curl does not copy the body, so
        // request must stay unchanged during the transfer.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str());
    } else if (method != "GET") {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK) {
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
        response.transportOk = true;
        response.body = std::move(transfer.body);
        char* next = nullptr;
        const bool redirect = response.status == 301 || response.status == 302 || response.status == 303 ||
                              response.status == 307 || response.status == 308;
        // Curl gives the target as an absolute address, even for a relative Location header. The
        // text belongs to the handle and is copied before the handle is freed.
        if (redirect && curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &next) == CURLE_OK && next) location = next;
        return true;
    }
    // Stopping in Write reaches this point as a plain write error, so the flag is what identifies
    // it. The curl code covers a length declared up front.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = TooLargeText(request.maxResponseBytes);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "Request cancelled";
    } else {
        // Curl may leave the buffer blank, in which case the general text for the code is used.
        response.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
    }
    return false;
}

}  // namespace engine
