#include "update/text_fetch.hpp"

#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "local_server.hpp"

namespace papyra::update {
namespace {

using papyra::testing::LocalServer;

class TextFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& routes = server_.routes();
        routes.Get("/papyra.json", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(R"({"version":"0.3.0","agent":")" + request.get_header_value("User-Agent") + "\"}",
                                 "application/json");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        routes.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/papyra.json", 302);
        });
        routes.Get("/bytes/bom", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("\xEF\xBB\xBF{}", "application/json");
        });
        routes.Get("/bytes/latin1", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("caf\xE9 ok", "text/plain; charset=iso-8859-1");
        });
        routes.Get("/empty", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("", "text/plain");
        });
        routes.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(FETCH_MAX_BODY_BYTES + 1, 'x'), "text/plain");
        });
        routes.Get("/just-small-enough", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(FETCH_MAX_BODY_BYTES, 'x'), "text/plain");
        });
        papyra::testing::add_redirect_chain(routes);
        server_.start();
    }

    LocalServer server_;
};

TEST_F(TextFetchTest, RepliesTheBodyAndSendsItsUserAgent) {
    const auto text = fetch_text(server_.url("/papyra.json"), {});
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(*text, R"({"version":"0.3.0","agent":"Papyra-UpdateCheck/1.0"})");
}

TEST_F(TextFetchTest, StatusOutsideTwoHundredsIsHttpAndTheCode) {
    const auto text = fetch_text(server_.url("/missing"), {});
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error(), "HTTP 404");
}

TEST_F(TextFetchTest, FollowsUpToFiveRedirects) {
    const auto moved = fetch_text(server_.url("/moved"), {});
    ASSERT_TRUE(moved.ok()) << moved.error();
    EXPECT_NE(moved->find("0.3.0"), std::string::npos);

    const auto five = fetch_text(server_.url("/hop/5"), {});
    ASSERT_TRUE(five.ok()) << five.error();
    EXPECT_EQ(*five, "arrived");

    const auto six = fetch_text(server_.url("/hop/6"), {});
    ASSERT_FALSE(six.ok());
    EXPECT_FALSE(six.error().empty());
    EXPECT_EQ(six.error().rfind("HTTP ", 0), std::string::npos) << six.error();
}

TEST_F(TextFetchTest, DecodesEveryBodyAsUtf8AndKeepsTheByteOrderMark) {
    const struct {
        const char* path;
        std::string text;
    } cases[] = {
        {"/bytes/bom", "\xEF\xBB\xBF{}"},
        {"/bytes/latin1", "caf\xEF\xBF\xBD ok"},
        {"/empty", ""},
    };
    for (const auto& [path, expected] : cases) {
        const auto text = fetch_text(server_.url(path), {});
        ASSERT_TRUE(text.ok()) << path << ": " << text.error();
        EXPECT_EQ(*text, expected) << path;
    }
}

TEST_F(TextFetchTest, StopsReadingAfterFourMebibytes) {
    EXPECT_TRUE(fetch_text(server_.url("/just-small-enough"), {}).ok());
    const auto huge = fetch_text(server_.url("/huge"), {});
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error(), "response larger than 4 MiB");
}

// A forward proxy answers requests for any address with where they were for.
TEST_F(TextFetchTest, PlainHttpGoesThroughTheProxyTheEnvironmentNamesInEitherCase) {
    LocalServer proxy;
    proxy.routes().Get(".*", [](const httplib::Request& request, httplib::Response& response) {
        if (request.target == "http://papyra.invalid/old")
            return response.set_redirect("http://papyra.invalid/new", 302);
        response.set_content("proxied " + request.target, "text/plain");
    });
    proxy.start();
    const std::string live = proxy.url("");
    const std::string dead = "http://127.0.0.1:1";
    const struct {
        const char* lower;
        const char* upper;
        const char* no_proxy;
        std::string url;
        std::string text;
    } cases[] = {
        {nullptr, live.c_str(), nullptr, "http://papyra.invalid/papyra.json",
         "proxied http://papyra.invalid/papyra.json"},
        {live.c_str(), dead.c_str(), nullptr, "http://papyra.invalid/a", "proxied http://papyra.invalid/a"},
        {nullptr, live.c_str(), "127.0.0.1", server_.url("/empty"), ""},
        {nullptr, live.c_str(), nullptr, "http://papyra.invalid/old", "proxied http://papyra.invalid/new"},
    };
    for (const auto& [lower, upper, no_proxy, url, expected] : cases) {
        papyra::testing::ScopedEnvironment environment;
        for (const char* name : {"no_proxy", "NO_PROXY"}) environment.unset(name);
        if (lower != nullptr) environment.set("http_proxy", lower);
        if (upper != nullptr) environment.set("HTTP_PROXY", upper);
        if (no_proxy != nullptr) environment.set("no_proxy", no_proxy);
        const auto text = fetch_text(url, {});
        ASSERT_TRUE(text.ok()) << url << ": " << text.error();
        EXPECT_EQ(*text, expected) << url;
    }
}

TEST_F(TextFetchTest, OnlyHttpAndHttpsAreSpoken) {
    for (const char* url : {"ftp://127.0.0.1/papyra.json", "file:///etc/hostname", "not a url"}) {
        const auto text = fetch_text(url, {});
        EXPECT_FALSE(text.ok()) << url;
    }
}

// A listening socket that nobody accepts on: the connection completes in the
// kernel, and not a byte ever comes back.
TEST(TextFetchTimeout, ServerThatSendsNothingTimesOutAfterEightSeconds) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/papyra.json";

    const auto started = std::chrono::steady_clock::now();
    const auto text = fetch_text(url, {});
    const auto waited = std::chrono::steady_clock::now() - started;
    ::close(listener);

    ASSERT_FALSE(text.ok());
    EXPECT_NE(text.error().find("timed out"), std::string::npos) << text.error();
    EXPECT_GE(waited, std::chrono::milliseconds(7900));
}

}  // namespace
}  // namespace papyra::update
