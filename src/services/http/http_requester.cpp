/*
 * Sends POST requests, one active at a time, and announces each outcome as an event carrying
 * either a parsed record or an error text. Process-wide state holds the client, the active
 * request's id and the parser chosen by its sender. Sending fills that state and gives the current
 * world a system that polls at the start of each frame. When a response with the active id turns
 * up, the state is cleared, the body is parsed and the event is raised. A newer send takes over
 * the active place, and the earlier request is then never announced.
 */
#include "services/http/http_requester.h"

#include "platform/core/checked_number.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/core/world_system.h"
#include "platform/net/http_client.h"

namespace {

// While activeId is set, dataType is not null; dispatching relies on this when it dereferences the
// parser. No lock guards these fields, so use them from one thread.
struct RequesterState {
    std::unique_ptr<engine::HttpClient> client;
    std::shared_ptr<const ServerData> dataType;  // parser of the active request
    uint64_t activeId = 0;                       // 0: none
    std::string activeUrl;
    long connectTimeoutMs = static_cast<long>(HTTPRequester::DEFAULT_CONNECT_TIMEOUT * 1000.0f);
    long totalTimeoutMs = static_cast<long>(HTTPRequester::DEFAULT_TOTAL_TIMEOUT * 1000.0f);
};

RequesterState& State() {
    static RequesterState state;
    return state;
}

// Announces finished requests at the start of every frame of a world that sent one.
class HttpCompletionPump : public engine::WorldSystem {
public:
    void BeginFrame(engine::World&) override { HTTPRequester::DispatchCompleted(); }
};

}  // namespace

engine::HttpClient& HTTPRequester::Client() {
    RequesterState& s = State();
    // Made on the first send; the functions that wait, cancel or dispatch test for a missing
    // client instead of creating one.
    if (!s.client) s.client = std::make_unique<engine::HttpClient>();
    return *s.client;
}

void HTTPRequester::EnsureFramePump(engine::World& world) {
    // One pump per world is enough, since they all serve the same shared state.
    if (!world.GetSystem<HttpCompletionPump>()) world.AddSystem(std::make_unique<HttpCompletionPump>());
}

void HTTPRequester::GetData(const std::string& url, std::shared_ptr<const ServerData> serverDataType) {
    HTTPRequest(url, std::move(serverDataType));
}

void HTTPRequester::HTTPRequest(const std::string& url, std::shared_ptr<const ServerData> serverDataType) {
    RequesterState& s = State();
    // A null type falls back to the base record, so dispatching always has a parser.
    if (!serverDataType) serverDataType = std::make_shared<const ServerData>();
    engine::HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.headers.emplace_back("Content-Type", "application/json");
    // The time-outs are copied into the request, so a later SetTimeouts affects the requests sent
    // after it.
    request.connectTimeoutMs = s.connectTimeoutMs;
    request.totalTimeoutMs = s.totalTimeoutMs;
    s.dataType = std::move(serverDataType);
    s.activeUrl = url;
    s.activeId = Client().Send(std::move(request));
    // With no current world no pump is added, and the response waits until something else calls
    // DispatchCompleted.
    if (engine::World* world = engine::World::Current()) EnsureFramePump(*world);
    if (SHOW_DEBUG_LOG) engine::Log::Info("HTTP request sent: " + url);
}

void HTTPRequester::SendHTTPResponseReceivedEvent(const std::shared_ptr<ServerData>& data) {
    if (HTTPResponseReceived.SubscriberCount() > 0) HTTPResponseReceived.Raise(data);
}

void HTTPRequester::SendHTTPErrorReceivedEvent(const std::string& json) {
    if (HTTPErrorReceived.SubscriberCount() > 0) HTTPErrorReceived.Raise(json);
}

std::shared_ptr<ServerData> HTTPRequester::ParseData(const std::string& json, const ServerData& type) {
    return type.CreateFromJSON(json);
}

namespace {

// Zero, a negative or a non-number means the default; more than the limit is held
// at the limit. Checked before the conversion to whole milliseconds.
long TimeoutMs(float seconds, float defaultSeconds, const char* which) {
    // Written as a negated comparison because a NaN fails every comparison and so lands here too.
    if (!(seconds > 0.0f)) return static_cast<long>(defaultSeconds * 1000.0f);
    // Infinity is caught here as well, before a conversion to long that couldn't hold it.
    if (seconds > HTTPRequester::MAX_TIMEOUT) {
        engine::Log::Warning(std::string("HTTP ") + which + " time-out of " + engine::NumberText(seconds) +
                             " s is past the limit of " + engine::NumberText(HTTPRequester::MAX_TIMEOUT) +
                             " s; the limit is used");
        seconds = HTTPRequester::MAX_TIMEOUT;
    }
    // Fractions of a millisecond are cut off; 2.5 seconds gives 2500.
    return static_cast<long>(static_cast<double>(seconds) * 1000.0);
}

}  // namespace

void HTTPRequester::SetTimeouts(float connectSeconds, float totalSeconds) {
    RequesterState& s = State();
    s.connectTimeoutMs = TimeoutMs(connectSeconds, DEFAULT_CONNECT_TIMEOUT, "connect");
    s.totalTimeoutMs = TimeoutMs(totalSeconds, DEFAULT_TOTAL_TIMEOUT, "total");
}

std::pair<long, long> HTTPRequester::TimeoutsMs() { return {State().connectTimeoutMs, State().totalTimeoutMs}; }

bool HTTPRequester::HasActiveRequest() { return State().activeId != 0; }

bool HTTPRequester::WaitForCompletion(long timeoutMs) {
    RequesterState& s = State();
    // Waiting announces nothing and leaves the request active; its event still comes from
    // DispatchCompleted.
    return s.activeId != 0 && s.client && s.client->WaitForCompletion(timeoutMs);
}

void HTTPRequester::CancelActiveRequest() {
    RequesterState& s = State();
    if (s.client) s.client->Cancel();
    // With the id at 0, a response that has already arrived is ignored by DispatchCompleted, so a
    // cancelled request raises neither event.
    s.activeId = 0;
    s.dataType.reset();
}

void HTTPRequester::DispatchCompleted() {
    RequesterState& s = State();
    if (s.activeId == 0 || !s.client) return;
    std::optional<engine::HttpResponse> response = s.client->Poll();
    // The client gives only the newest request's response; anything else is stale.
    if (!response || response->id != s.activeId) return;

    // Clear the active request first: a listener may send the next one.
    std::shared_ptr<const ServerData> parser = std::move(s.dataType);
    // Taken out of the shared state because a send from a listener would overwrite it.
    const std::string url = std::move(s.activeUrl);
    s.activeId = 0;

    // This covers failures to exchange data at all; an HTTP error status passes on, and its body
    // is parsed like any other.
    if (!response->transportOk) {
        engine::Log::Error("Error While Sending: " + response->error);
        SendHTTPErrorReceivedEvent(response->error);
        return;
    }
    if (SHOW_DEBUG_LOG) engine::Log::Info("HTTP response " + std::to_string(response->status) + ": " + response->body);
    std::shared_ptr<ServerData> data = ParseData(response->body, *parser);
    if (!data) {
        std::string problem = ServerData::DescribeJSONProblem(response->body);
        // No JSON problem found means that the text is well formed but the parser still refused
        // it, so the message says that instead.
        if (problem.empty()) problem = "not a record of the requested type";
        const std::string error =
            "Response from " + url + " (HTTP " + std::to_string(response->status) + ") is " + problem;
        engine::Log::Error(error);
        SendHTTPErrorReceivedEvent(error);
        return;
    }
    SendHTTPResponseReceivedEvent(data);
}
