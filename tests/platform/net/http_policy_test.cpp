// What the HTTP client trusts: certificates, redirects, time-outs. Every check runs
// against servers on 127.0.0.1 only.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/net/http_client.h"
#include "platform/net/test_http_server.h"
#include "platform/net/test_tls_server.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testing_support::TestHttpServer;
using testing_support::TestTlsServer;

constexpr long kWaitMs = 15'000;  // a bound for a hung test, never reached by a passing one

// One full round trip: send, wait, take the response. If nothing completes in time the check fails
// and the caller goes on with a default response.
HttpResponse Fetch(HttpClient& client, HttpRequest request) {
    client.Send(std::move(request));
    EXPECT_TRUE(client.WaitForCompletion(kWaitMs));
    return client.Poll().value_or(HttpResponse{});
}

// The body has a default that is not empty, so a redirect test can tell whether it was sent again.
HttpRequest Post(const std::string& url, const std::string& body = R"({"ask":1})") {
    HttpRequest r;
    r.url = url;
    r.method = "POST";
    r.body = body;
    return r;
}

class HttpRedirectTest : public ::testing::Test {
protected:
    TestHttpServer server;
    HttpClient client;
};

// Many clients turn a POST into a GET on 301 and 302, but this one must keep method and body for
// all four statuses. The server lives through the whole loop and its list grows by two each time,
// so back() is the request made after the current redirect.
TEST_F(HttpRedirectTest, SameHostRedirectsAreFollowedKeepingMethodAndBody) {
    for (int status : {301, 302, 307, 308}) {
        const std::string from = "/moved" + std::to_string(status);
        server.Redirect(from, status, server.Url("/json"));
        HttpResponse r = Fetch(client, Post(server.Url(from)));
        ASSERT_TRUE(r.transportOk) << status << ": " << r.error;
        EXPECT_EQ(r.status, 200) << status;
        const auto requests = server.Requests();
        // Fatal, because back() on an empty list is undefined.
        ASSERT_GE(requests.size(), 2u);
        EXPECT_EQ(requests.back().path, "/json");
        EXPECT_EQ(requests.back().method, "POST") << status;
        EXPECT_EQ(requests.back().body, R"({"ask":1})") << status;
    }
}

// 303 is the exception to keeping the method: the second request must be a GET and carry no body.
TEST_F(HttpRedirectTest, SeeOtherTurnsTheRequestIntoAGet) {
    server.Redirect("/other", 303, server.Url("/json"));
    HttpResponse r = Fetch(client, Post(server.Url("/other")));
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(server.Requests().back().method, "GET");
    EXPECT_EQ(server.Requests().back().body, "");
}

TEST_F(HttpRedirectTest, ARedirectToAnotherHostIsRefusedUnsent) {
    // localhost is this machine too, but another name: nothing may go there.
    server.Redirect("/away", 302, "http://localhost:" + std::to_string(server.port()) + "/json");
    HttpResponse r = Fetch(client, Post(server.Url("/away")));
    EXPECT_FALSE(r.transportOk);
    EXPECT_NE(r.error.find("another host"), std::string::npos) << r.error;
    // The one recorded request is the first one, to /away.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpRedirectTest, ARedirectToAnotherPortIsRefused) {
    TestHttpServer other;
    server.Redirect("/port", 307, other.Url("/json"));
    HttpResponse r = Fetch(client, Post(server.Url("/port")));
    EXPECT_FALSE(r.transportOk);
    EXPECT_NE(r.error.find("another port"), std::string::npos) << r.error;
    EXPECT_TRUE(other.Requests().empty());
}

// The limit counts redirects and not requests: starting at /hop2, five redirects are followed and
// six requests are sent.
TEST_F(HttpRedirectTest, AtMostFiveRedirectsAreFollowed) {
    for (int i = 0; i < 6; ++i)
        server.Redirect("/hop" + std::to_string(i), 302, server.Url("/hop" + std::to_string(i + 1)));
    server.Redirect("/hop6", 302, server.Url("/json"));
    HttpResponse r = Fetch(client, Post(server.Url("/hop1")));  // five hops to /hop6, then /json: six
    EXPECT_FALSE(r.transportOk);
    EXPECT_NE(r.error.find("More than 5 redirects"), std::string::npos) << r.error;
    r = Fetch(client, Post(server.Url("/hop2")));  // exactly five
    EXPECT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.status, 200);
}

// Checks the rule on address pairs without a network; an empty string means the redirect may be
// followed. Host names compare without regard to case, and a written :443 equals the default port
// of https. Going from http up to https is allowed even though the default port changes. The way
// back differs in port too, but the reason given is the loss of https.
TEST(HttpRedirectPolicyTest, RulesForEachPairOfAddresses) {
    struct Case {
        const char* from;
        const char* to;
        const char* refusal;  // nullptr: followed
    } cases[] = {
        {"https://a.example/x", "https://a.example/y", nullptr},
        {"https://a.example/x", "https://A.EXAMPLE:443/y", nullptr},
        {"http://a.example/x", "https://a.example/y", nullptr},
        {"https://a.example/x", "http://a.example/y", "from https to http"},
        {"https://a.example/x", "https://b.example/y", "another host"},
        {"https://a.example/x", "https://a.example:8443/y", "another port"},
        {"https://a.example/x", "ftp://a.example/y", "ftp address"},
        {"https://a.example/x", "not a url", "unreadable"},
    };
    for (const Case& c : cases) {
        const std::string refusal = HttpClient::RedirectRefusal(c.from, c.to);
        if (!c.refusal) {
            EXPECT_EQ(refusal, "") << c.from << " -> " << c.to;
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.from << " -> " << c.to << ": " << refusal;
        }
    }
}

// Serve takes the route without its leading slash, while Url takes it with one.
class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so no test goes on with a server
        // that did not start.
        if (!tls.ready()) GTEST_SKIP() << "openssl could not start a test server";
        tls.Serve("json", 200, R"({"m_message":"secure"})");
    }
    TestTlsServer tls;
    HttpClient client;
};

// No CA file is given, so the client has no ground to accept the server's certificate and must
// name it in the error.
TEST_F(HttpsTest, ASelfSignedCertificateIsRefused) {
    HttpRequest r;
    r.url = tls.Url("/json");
    HttpResponse response = Fetch(client, r);
    EXPECT_FALSE(response.transportOk);
    EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
}

TEST_F(HttpsTest, ATrustedCertificateIsAccepted) {
    HttpRequest r;
    r.url = tls.Url("/json");
    // The server's own certificate serves as the authority, which works because a self-signed
    // certificate is its own issuer.
    r.trustedCaFile = tls.CertificateFile();
    HttpResponse response = Fetch(client, r);
    ASSERT_TRUE(response.transportOk) << response.error;
    EXPECT_EQ(response.body, R"({"m_message":"secure"})");
}

// The certificate is trusted here, so the first request succeeds and the refusal can come only
// from the redirect rule. The plain server must not see any request.
TEST_F(HttpsTest, ARedirectFromHttpsToHttpIsRefused) {
    TestHttpServer plain;
    tls.Serve("down", 302, "", plain.Url("/json"));
    HttpRequest r;
    r.url = tls.Url("/down");
    r.trustedCaFile = tls.CertificateFile();
    HttpResponse response = Fetch(client, r);
    EXPECT_FALSE(response.transportOk);
    EXPECT_NE(response.error.find("from https to http"), std::string::npos) << response.error;
    EXPECT_TRUE(plain.Requests().empty());
}

// Host, port and scheme stay the same, so the redirect is followed. The CA file has to hold for
// the second request too, or that one would fail on the certificate.
TEST_F(HttpsTest, ARedirectWithinTheHttpsServerIsFollowed) {
    tls.Serve("moved", 308, "", tls.Url("/json"));
    HttpRequest r;
    r.url = tls.Url("/moved");
    r.trustedCaFile = tls.CertificateFile();
    HttpResponse response = Fetch(client, r);
    ASSERT_TRUE(response.transportOk) << response.error;
    EXPECT_EQ(response.body, R"({"m_message":"secure"})");
}

}  // namespace
