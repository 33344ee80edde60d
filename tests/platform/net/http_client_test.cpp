/*
 * Runs the HTTP client against a local server and checks how each request ends: with an answer,
 * with a transport error, or silently when it was cancelled. A test sends a request, waits for
 * completion and then polls for the one response. An answer with an error status still counts as a
 * good transport, so transportOk and status have to be read separately. The client keeps one
 * request going at a time, and a new one takes the place of an unfinished one.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "platform/net/test_http_server.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testing_support::TestHttpServer;

constexpr long kWaitMs = 15'000;  // a bound for a hung test, never reached by a passing one

class HttpClientTest : public ::testing::Test {
protected:
    HttpRequest Post(const std::string& path) {
        HttpRequest r;
        r.url = server.Url(path);
        r.method = "POST";
        r.headers.emplace_back("Content-Type", "application/json");
        return r;
    }
    // These are non-fatal checks because a fatal one cannot be used in a function that returns a
    // value. If nothing arrives the caller gets a default response, and its own checks go on from
    // there.
    HttpResponse Await() {
        EXPECT_TRUE(client.WaitForCompletion(kWaitMs));
        std::optional<HttpResponse> r = client.Poll();
        EXPECT_TRUE(r.has_value());
        return r.value_or(HttpResponse{});
    }

    // Declared before the client so that it is destroyed after it. The client then drops its
    // connections before the server's destructor joins the threads that serve them.
    TestHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, PostsWithHeadersAndReturnsBodyAndStatus) {
    const uint64_t id = client.Send(Post("/json"));
    HttpResponse r = Await();
    EXPECT_EQ(r.id, id);
    EXPECT_TRUE(r.transportOk);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"m_message":"hello","m_version":3})");
    // A copy that is not const, because operator[] on the header map may insert. A missing header
    // would appear as an empty value and fail the comparison.
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/json");
    EXPECT_EQ(requests[0].headers["content-type"], "application/json");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_FALSE(client.Busy());
}

TEST_F(HttpClientTest, ErrorStatusIsStillAnAnswer) {
    client.Send(Post("/error500"));
    HttpResponse r = Await();
    EXPECT_TRUE(r.transportOk);
    EXPECT_EQ(r.status, 500);
    EXPECT_NE(r.body.find("server broke"), std::string::npos);
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportError) {
    HttpRequest r;
    r.url = TestHttpServer::RefusedUrl();
    client.Send(r);
    HttpResponse response = Await();
    EXPECT_FALSE(response.transportOk);
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
}

// The server holds /slow for up to 10 s, far beyond the 300 ms allowed. The search leaves out the
// first letter so that both "Timed out" and "timed out" match.
TEST_F(HttpClientTest, TotalTimeoutEndsASlowAnswer) {
    HttpRequest r = Post("/slow");
    r.totalTimeoutMs = 300;
    client.Send(r);
    HttpResponse response = Await();
    EXPECT_FALSE(response.transportOk);
    EXPECT_NE(response.error.find("imed out"), std::string::npos) << response.error;
}

struct SizeCase {
    const char* path;
    bool accepted;
};

// HttpClientTest is already a gtest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class HttpClientSizeTest : public HttpClientTest, public ::testing::WithParamInterface<SizeCase> {};

// The limit is inclusive: exactly 1048576 bytes pass. An answer without a declared length can be
// refused only by counting what arrives, and a refused answer hands back none of its body.
TEST_P(HttpClientSizeTest, AnswersOverTheLimitAreRefused) {
    client.Send(Post(GetParam().path));
    HttpResponse r = Await();
    EXPECT_EQ(r.transportOk, GetParam().accepted) << r.error;
    if (GetParam().accepted) {
        EXPECT_EQ(r.body.size(), TestHttpServer::kExactBytes);
    } else {
        EXPECT_EQ(r.error, "Response larger than 1048576 bytes");
        EXPECT_TRUE(r.body.empty());
    }
}

// The test name is the path without its slash, because gtest does not allow a slash in a parameter
// name.
INSTANTIATE_TEST_SUITE_P(Limits, HttpClientSizeTest,
                         ::testing::Values(SizeCase{"/exact", true},       // exactly 1 MiB
                                           SizeCase{"/large", false},      // declared 2 MiB
                                           SizeCase{"/streamed", false}),  // 2 MiB, undeclared
                         [](const auto& param_info) { return std::string(param_info.param.path + 1); });

TEST_F(HttpClientTest, ANewRequestCancelsTheUnfinishedOne) {
    client.Send(Post("/slow"));
    const uint64_t second = client.Send(Post("/json"));
    HttpResponse r = Await();
    EXPECT_EQ(r.id, second);
    EXPECT_EQ(r.status, 200);
    // The held answer is let go first, so the silence below is due to the cancellation and not to
    // a server that is still waiting.
    server.Release();
    // The slow one never reports, even once its server answers.
    EXPECT_FALSE(client.WaitForCompletion(500));
    EXPECT_FALSE(client.Poll().has_value());
}

TEST_F(HttpClientTest, CancelledRequestNeverReports) {
    client.Send(Post("/slow"));
    client.Cancel();
    server.Release();
    EXPECT_FALSE(client.WaitForCompletion(500));
    EXPECT_FALSE(client.Poll().has_value());
    EXPECT_FALSE(client.Busy());
}

TEST_F(HttpClientTest, HttpsToAPlainServerFailsCleanly) {
    HttpRequest r;
    r.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/json";
    r.connectTimeoutMs = 500;  // the plain server never answers the handshake
    client.Send(r);
    HttpResponse response = Await();
    EXPECT_FALSE(response.transportOk);
    EXPECT_FALSE(response.error.empty());
}

// A file address would otherwise let the client read the local disk, so the body must stay empty
// as well.
TEST_F(HttpClientTest, OtherSchemesAreRefused) {
    HttpRequest r;
    r.url = "file:///etc/hostname";
    client.Send(r);
    HttpResponse response = Await();
    EXPECT_FALSE(response.transportOk);
    EXPECT_TRUE(response.body.empty());
}

TEST(HttpClientLifetime, DestroyingDuringATransferDoesNotWaitForTheServer) {
    TestHttpServer server;  // holds /slow until Release, which comes only after the check
    auto client = std::make_unique<HttpClient>();
    HttpRequest r;
    r.url = server.Url("/slow");
    client->Send(r);
    EXPECT_TRUE(client->Busy());
    // The client is destroyed on another thread so that this one can limit its wait. The 5 s are
    // shorter than the 10 s for which the server holds /slow, so a destructor that waited for the
    // answer would miss them.
    std::future<void> destroyed = std::async(std::launch::async, [&client] { client.reset(); });
    // A bound for a hang, not a speed check: without cancellation this waits for the server.
    EXPECT_EQ(destroyed.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // Comes before the final wait, so that even a destructor stuck on the server can finish and
    // the test can end.
    server.Release();
    destroyed.wait();
}

}  // namespace
