#pragma once
// Fetches one JSON record at a time from a server. The transfer runs off the main
// thread; its outcome is announced on the main thread, at the start of a frame of the
// world that sent it:
//  - HTTPResponseReceived with the record parsed from the body, whatever the HTTP
//    status (a server may answer 500 with a JSON explanation);
//  - HTTPErrorReceived with a text when no usable answer came: no connection, a time-out,
//    an answer over 1 MiB, or a body that is not a JSON object.
//
// Sending while a request is unfinished replaces it: the earlier request is cancelled
// and only the newest one is ever announced, once, parsed with its own record type.
//
//   m_events += HTTPRequester::HTTPResponseReceived.Connect(ServerDataDelegate::Bind<&Starter::OnData>(this));
//   HTTPRequester::HTTPRequest<StarterData>("https://example.com/starter");
#include <memory>
#include <string>
#include <utility>

#include "flow/events/delegate.h"
#include "services/http/server_data.h"

namespace engine {
class HttpClient;
class World;
}  // namespace engine

using ServerDataDelegate = Delegate<void(const std::shared_ptr<ServerData>& data)>;
// The same handler type as the event bus's.
using StringDelegate = Delegate<void(const std::string& text)>;

class HTTPRequester {
public:
    HTTPRequester() = delete;

    static constexpr bool SHOW_DEBUG_LOG = false;
    static constexpr float DEFAULT_CONNECT_TIMEOUT = 10.0f;  // seconds
    static constexpr float DEFAULT_TOTAL_TIMEOUT = 30.0f;    // seconds
    static constexpr float MAX_TIMEOUT = 3600.0f;            // seconds; longer ones are held here

    static inline constinit MulticastEvent<ServerDataDelegate> HTTPResponseReceived;
    static inline constinit MulticastEvent<StringDelegate> HTTPErrorReceived;

    // POSTs an empty JSON request to url; serverDataType parses the answer.
    static void GetData(const std::string& url, std::shared_ptr<const ServerData> serverDataType);
    static void HTTPRequest(const std::string& url, std::shared_ptr<const ServerData> serverDataType);
    template <class T>
    static void HTTPRequest(const std::string& url) {
        HTTPRequest(url, std::make_shared<const T>());
    }

    static void SendHTTPResponseReceivedEvent(const std::shared_ptr<ServerData>& data);
    static void SendHTTPErrorReceivedEvent(const std::string& json);
    static std::shared_ptr<ServerData> ParseData(const std::string& json, const ServerData& type);

    // Time-outs of the following requests, in real seconds. Zero (or less, or NaN)
    // means the default; more than MAX_TIMEOUT is held at MAX_TIMEOUT.
    static void SetTimeouts(float connectSeconds, float totalSeconds);
    // The time-outs the next request will use, in whole milliseconds (connect, total).
    static std::pair<long, long> TimeoutsMs();

    // True while a request is unfinished or its outcome not yet announced.
    static bool HasActiveRequest();
    // Announces a finished request now, if there is one. Each frame does this; tools
    // without a world call it themselves.
    static void DispatchCompleted();
    // Waits up to timeoutMs of real time until a finished request awaits announcement
    // (tools and tests); true when one does.
    static bool WaitForCompletion(long timeoutMs);
    // Drops the unfinished request without announcing anything.
    static void CancelActiveRequest();

private:
    static engine::HttpClient& Client();
    static void EnsureFramePump(engine::World& world);
};
