#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>

namespace engine {

namespace {

void InitialiseCurlOnce() {
    // curl_global_init is not thread-safe; the first client is made on the main thread.
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialised;
}

std::string TooLargeText(size_t limit) {
    return "Response larger than " + std::to_string(limit) + " bytes";
}

}  // namespace

// The state one transfer's curl callbacks share.
struct HttpTransfer {
    const HttpClient* client = nullptr;
    uint64_t id = 0;
    size_t limit = 0;
    std::string body;
    bool tooLarge = false;

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<HttpTransfer*>(user);
        const size_t bytes = size * count;
        if (bytes > t->limit - t->body.size()) {
            t->tooLarge = true;
            return 0;  // anything but `bytes` makes curl stop with CURLE_WRITE_ERROR
        }
        t->body.append(data, bytes);
        return bytes;
    }

    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<HttpTransfer*>(user);
        return t->client->Superseded(t->id) ? 1 : 0;  // non-zero aborts the transfer
    }
};

HttpClient::HttpClient() {
    InitialiseCurlOnce();
    m_worker = std::thread([this] { WorkerLoop(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(m_mutex);
        m_shutdown = true;
        m_validFrom = m_nextId;
        m_pending.reset();
    }
    m_wake.notify_all();
    m_worker.join();
}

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
        if (r.id >= m_validFrom) return r;
    }
    return std::nullopt;
}

bool HttpClient::WaitForCompletion(long timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(m_mutex);
    return m_finished.wait_until(lock, deadline, [this] {
        while (!m_completed.empty() && m_completed.front().id < m_validFrom) m_completed.pop_front();
        return !m_completed.empty();
    });
}

bool HttpClient::Busy() const {
    std::lock_guard lock(m_mutex);
    return m_pending.has_value() || (m_runningId != 0 && m_runningId >= m_validFrom);
}

void HttpClient::WorkerLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_shutdown || m_pending.has_value(); });
        if (m_shutdown) return;
        auto [id, request] = std::move(*m_pending);
        m_pending.reset();
        m_runningId = id;
        lock.unlock();
        HttpResponse response = Perform(request, id);
        lock.lock();
        m_runningId = 0;
        if (!m_shutdown && id >= m_validFrom) {
            m_completed.push_back(std::move(response));
            m_finished.notify_all();
        }
    }
}

HttpResponse HttpClient::Perform(const HttpRequest& request, uint64_t id) {
    HttpResponse response;
    response.id = id;

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        response.error = "could not create a transfer";
        return response;
    }
    curl_slist* headerList = nullptr;
    for (const auto& [name, value] : request.headers) {
        headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(headerList, &curl_slist_free_all);

    HttpTransfer transfer;
    transfer.client = this;
    transfer.id = id;
    transfer.limit = request.maxResponseBytes;
    char errorText[CURL_ERROR_SIZE] = {};

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // signals cannot be used from a worker thread
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    // Refused before the download when the server declares the length up front.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpTransfer::Write);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str());
    } else if (request.method != "GET") {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK) {
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
        response.transportOk = true;
        response.body = std::move(transfer.body);
    } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = TooLargeText(request.maxResponseBytes);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "Request cancelled";
    } else {
        response.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
    }
    return response;
}

}  // namespace engine
