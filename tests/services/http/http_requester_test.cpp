/*
 * Sends requests to a local test server and checks what arrives on the requester's two static
 * events, one for parsed answers and one for error texts. A transfer runs off the main thread, but
 * its result is announced only in a frame, so the tests first wait for completion and then Step.
 * The fixture records each announcement and the thread it came on. The requester holds one active
 * request, and a newer request or a cancel drops the older one without an event. The last tests
 * check parsing and timeout limits without a server.
 */
#include "services/http/http_requester.h"

#include <gtest/gtest.h>

#include <limits>

#include <chrono>
#include <thread>

#include "platform/core/log.h"
#include "platform/net/test_http_server.h"
#include "support/invariants.h"
#include "support/world_fixture.h"

namespace {

using testing_support::TestHttpServer;

constexpr long kWaitMs = 15'000;  // a bound for a hung test, never reached by a passing one

// The defaults differ from the values the tests expect from an answer, such as 3, 12 or -1, so a
// field that was not filled shows at once.
struct GreetingData : ServerData {
    std::string m_message = "default";
    int m_version = -100;
    static void DescribeFields(engine::FieldTable<GreetingData>& t) {
        t.Field("m_message", &GreetingData::m_message).Field("m_version", &GreetingData::m_version);
    }
    // The object it is called on serves as a prototype: it picks the record type, and MapJSON
    // builds the new record from the text.
    std::shared_ptr<ServerData> CreateFromJSON(const std::string& json) const override {
        return MapJSON<GreetingData>(json);
    }
};

// A second record type, to tell which parser read an answer.
struct VersionOnlyData : ServerData {
    // Shares this field name with GreetingData, so one answer fits both types and only the dynamic
    // type tells which parser ran.
    int m_version = -100;
    static void DescribeFields(engine::FieldTable<VersionOnlyData>& t) {
        t.Field("m_version", &VersionOnlyData::m_version);
    }
    std::shared_ptr<ServerData> CreateFromJSON(const std::string& json) const override {
        return MapJSON<VersionOnlyData>(json);
    }
};

class HTTPRequesterTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Log::SetEcho(false);
        // Both callbacks capture this fixture while the events are static, so the connections must
        // end before the fixture does.
        connections += HTTPRequester::HTTPResponseReceived.Connect(
            ServerDataDelegate::FromCallable(this, [this](const std::shared_ptr<ServerData>& data) {
                responses.push_back(data);
                eventThreads.push_back(std::this_thread::get_id());
            }));
        connections += HTTPRequester::HTTPErrorReceived.Connect(
            StringDelegate::FromCallable(this, [this](const std::string& text) {
                errors.push_back(text);
                eventThreads.push_back(std::this_thread::get_id());
            }));
    }
    void TearDown() override {
        // Cancelled first, so that no transfer of this test is left to be announced in a later
        // one. The timeouts are static too and go back to their defaults.
        HTTPRequester::CancelActiveRequest();
        HTTPRequester::SetTimeouts(HTTPRequester::DEFAULT_CONNECT_TIMEOUT, HTTPRequester::DEFAULT_TOTAL_TIMEOUT);
        connections.reset();
        engine::Log::SetEcho(true);
        WorldFixture::TearDown();
    }
    // Waits for the transfer off the main thread, then lets a frame announce it.
    void AwaitAndStep() {
        // A failed ASSERT leaves only this helper and skips its Step; the calling test runs on.
        ASSERT_TRUE(HTTPRequester::WaitForCompletion(kWaitMs));
        Step();
    }
    // Nothing should arrive; a wrongly kept answer would within this time on loopback.
    void GiveStaleAnswersAChance() {
        // Real time has to pass here because the server and the transfer do not run on frames. The
        // Steps then give a finished answer its chance to be announced.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Step(3);
    }
    // Gives null both when no such answer came and when the answer is of another record type.
    const GreetingData* Greeting(size_t i = 0) const {
        return i < responses.size() ? dynamic_cast<const GreetingData*>(responses[i].get()) : nullptr;
    }

    TestHttpServer server;
    std::vector<std::shared_ptr<ServerData>> responses;
    std::vector<std::string> errors;
    std::vector<std::thread::id> eventThreads;
    // Declared last and so destroyed first, while the lists the callbacks write to still exist.
    SubscriptionSet connections;
};

TEST_F(HTTPRequesterTest, AnswerIsParsedAndAnnouncedOnTheMainThreadInAFrame) {
    HTTPRequester::HTTPRequest<GreetingData>(server.Url("/json"));
    EXPECT_TRUE(HTTPRequester::HasActiveRequest());
    ASSERT_TRUE(HTTPRequester::WaitForCompletion(kWaitMs));
    // The transfer has finished, but without a frame nothing may be announced yet.
    EXPECT_TRUE(responses.empty()) << "announced outside a frame";
    Step();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_TRUE(errors.empty());
    ASSERT_NE(Greeting(), nullptr);
    EXPECT_EQ(Greeting()->m_message, "hello");
    EXPECT_EQ(Greeting()->m_version, 3);
    // The callbacks have to run on the thread that calls Step, so listeners can touch game objects
    // without locks.
    EXPECT_EQ(eventThreads.front(), std::this_thread::get_id());
    EXPECT_FALSE(HTTPRequester::HasActiveRequest());

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Even a request that carries no data goes out as a POST with a JSON content type.
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers["content-type"], "application/json");
    EXPECT_TRUE(requests[0].body.empty());
}

TEST_F(HTTPRequesterTest, ErrorStatusWithJsonBodyIsAResponse) {
    // The prototype is passed by hand here, where HTTPRequest takes the record type as a template
    // argument. The status does not decide the event: a readable JSON object counts as an answer.
    HTTPRequester::GetData(server.Url("/error500"), std::make_shared<const GreetingData>());
    AwaitAndStep();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Greeting()->m_message, "server broke");
    EXPECT_EQ(Greeting()->m_version, -1);
}

TEST_F(HTTPRequesterTest, MismatchedFieldsKeepTheirDefaults) {
    HTTPRequester::HTTPRequest<GreetingData>(server.Url("/wrongtypes"));
    AwaitAndStep();
    ASSERT_EQ(responses.size(), 1u);
    // A value of the wrong JSON type leaves its field alone and does not turn the whole answer
    // into an error.
    EXPECT_EQ(Greeting()->m_message, "default");
    EXPECT_EQ(Greeting()->m_version, -100);
}

struct FailureCase {
    const char* name;
    const char* path;  // on the test server; nullptr: a refused connection
    const char* errorContains;
    const char* loggedPrefix;
};

class HTTPRequesterFailureTest : public HTTPRequesterTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HTTPRequesterFailureTest, BecomesOneErrorEventAndOneLoggedError) {
    testing_support::ExpectLoggedErrors();
    const FailureCase& c = GetParam();
    // The total limit of 0.3 s makes the slow path fail after about 300 ms, far below the 15
    // seconds the test would wait.
    HTTPRequester::SetTimeouts(2.0f, 0.3f);
    const std::string url = c.path ? server.Url(c.path) : TestHttpServer::RefusedUrl();
    HTTPRequester::HTTPRequest<GreetingData>(url);
    AwaitAndStep();
    EXPECT_TRUE(responses.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.errorContains), std::string::npos) << errors[0];
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(engine::Log::Errors()[0].rfind(c.loggedPrefix, 0), 0u) << engine::Log::Errors()[0];
    EXPECT_FALSE(HTTPRequester::HasActiveRequest());
    // Further frames must not announce the same failure again.
    Step(3);
    EXPECT_EQ(errors.size(), 1u);
}

// Failures of the transfer itself, including an answer over the size limit of 1024 * 1024 bytes,
// are logged with the sending prefix. Answers that arrived but cannot be used get the response
// prefix. The timeout text lacks its first letter so that either case of it matches.
INSTANTIATE_TEST_SUITE_P(
    Failures, HTTPRequesterFailureTest,
    ::testing::Values(FailureCase{"Refused", nullptr, "", "Error While Sending: "},
                      FailureCase{"Timeout", "/slow", "imed out", "Error While Sending: "},
                      FailureCase{"TooLarge", "/large", "larger than 1048576 bytes", "Error While Sending: "},
                      FailureCase{"TooLargeStreamed", "/streamed", "larger than 1048576 bytes",
                                  "Error While Sending: "},
                      FailureCase{"NotJson", "/notjson", "not JSON", "Response from "},
                      FailureCase{"NotAnObject", "/array", "not an object", "Response from "},
                      FailureCase{"NumberOutOfRange", "/hugenumber", "1e400 is out of range", "Response from "}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(HTTPRequesterTest, ASecondRequestReplacesTheFirstAndIsAnnouncedOnceWithItsOwnParser) {
    HTTPRequester::HTTPRequest<GreetingData>(server.Url("/slow"));
    // Sent while the slow path still holds back the first answer, so the first request is replaced
    // in mid-transfer.
    HTTPRequester::HTTPRequest<VersionOnlyData>(server.Url("/json"));
    AwaitAndStep();
    ASSERT_EQ(responses.size(), 1u);
    // The cast gives null if the answer was read with the first request's parser.
    auto* second = dynamic_cast<const VersionOnlyData*>(responses[0].get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_version, 3);

    server.Release();  // the first request's server answers now
    GiveStaleAnswersAChance();
    EXPECT_EQ(responses.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(HTTPRequesterTest, AListenerMaySendTheNextRequest) {
    int chained = 0;
    auto chain = ServerDataDelegate::FromCallable(&chained, [&](const std::shared_ptr<ServerData>&) {
        // Only the first answer sends another request; without the counter each answer would start
        // the next one without end.
        if (chained++ == 0) HTTPRequester::HTTPRequest<GreetingData>(server.Url("/error500"));
    });
    Subscription chainConnection = HTTPRequester::HTTPResponseReceived.Connect(chain);
    HTTPRequester::HTTPRequest<GreetingData>(server.Url("/json"));
    AwaitAndStep();
    // The request sent from inside the event must outlive the announcement. A requester that
    // cleared its active request after calling the listeners would lose it.
    EXPECT_TRUE(HTTPRequester::HasActiveRequest());
    AwaitAndStep();
    chainConnection.reset();
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(Greeting(0)->m_version, 3);
    EXPECT_EQ(Greeting(1)->m_version, -1);
}

TEST_F(HTTPRequesterTest, CancelledRequestIsNeverAnnounced) {
    HTTPRequester::HTTPRequest<GreetingData>(server.Url("/slow"));
    HTTPRequester::CancelActiveRequest();
    // Lets the held-back answer go, so that there is something the cancel has to keep out.
    server.Release();
    GiveStaleAnswersAChance();
    EXPECT_TRUE(responses.empty());
    EXPECT_TRUE(errors.empty());
}

TEST(ServerDataTest, BaseRecordAcceptsAnyObjectAndRejectsOtherText) {
    ServerData base;
    EXPECT_NE(base.CreateFromJSON(R"({"anything":1})"), nullptr);
    // An array or a cut-off object gives a null record rather than an exception.
    EXPECT_EQ(base.CreateFromJSON("[]"), nullptr);
    EXPECT_EQ(base.CreateFromJSON(""), nullptr);
    EXPECT_EQ(base.CreateFromJSON("{\"a\":"), nullptr);
    EXPECT_EQ(ServerData::DescribeJSONProblem("{}"), "");
}

TEST(ServerDataTest, ParseDataUsesTheGivenType) {
    GreetingData type;
    // The type argument decides which record is built; its own field values are not the ones
    // checked.
    auto data = HTTPRequester::ParseData(R"({"m_message":"x","m_version":12})", type);
    auto* greeting = dynamic_cast<GreetingData*>(data.get());
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->m_message, "x");
    EXPECT_EQ(greeting->m_version, 12);
}

TEST(HTTPRequesterTimeoutTest, ZeroOrNonsenseMeansTheDefaultAndHugeIsHeldAtTheLimit) {
    engine::Log::SetEcho(false);
    const long connectDefault = static_cast<long>(HTTPRequester::DEFAULT_CONNECT_TIMEOUT * 1000.0f);
    const long totalDefault = static_cast<long>(HTTPRequester::DEFAULT_TOTAL_TIMEOUT * 1000.0f);
    const long limit = static_cast<long>(HTTPRequester::MAX_TIMEOUT * 1000.0f);
    // NaN fails every comparison, so a plain test for zero or less would miss it. 1e30 seconds in
    // milliseconds does not fit a long, so the limit has to apply before the conversion. Ordinary
    // values are scaled by 1000: 2.5 becomes 2500.
    struct Case {
        float connect, total;
        long connectMs, totalMs;
    } cases[] = {
        {0.0f, 0.0f, connectDefault, totalDefault},
        {-3.0f, std::numeric_limits<float>::quiet_NaN(), connectDefault, totalDefault},
        {1e30f, std::numeric_limits<float>::infinity(), limit, limit},
        {2.5f, 0.25f, 2500, 250},
    };
    for (const Case& c : cases) {
        HTTPRequester::SetTimeouts(c.connect, c.total);
        EXPECT_EQ(HTTPRequester::TimeoutsMs(), std::make_pair(c.connectMs, c.totalMs)) << c.connect << ", " << c.total;
    }
    // This test has no fixture to restore the static timeouts, so it does that itself.
    HTTPRequester::SetTimeouts(HTTPRequester::DEFAULT_CONNECT_TIMEOUT, HTTPRequester::DEFAULT_TOTAL_TIMEOUT);
    engine::Log::SetEcho(true);
}

}  // namespace
