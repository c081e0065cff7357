#include "platform/common/curl_http_session.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/transport_error.h"
#include "testing/scoped_environment.h"
#include "testing/temporary_directory.h"
#include "tests/platform/fetching.h"
#include "tests/platform/raw_server.h"
#include "tests/platform/test_authority.h"

namespace quillmar {
namespace {

using namespace std::string_literals;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;
using testing::UnorderedElementsAre;
using Kind = TransportError::Kind;

constexpr std::size_t sizeLimit = std::size_t{8} * 1024 * 1024;

// nullopt if there was no error.
std::optional<Kind> kindOf(const DataTaskResult& result) {
  const auto* error = result.error ? result.error->as<TransportError>() : nullptr;
  return error ? std::optional(error->kind) : std::nullopt;
}

HttpRequest impatient(HttpRequest request, int seconds = 1) {
  request.timeout = std::chrono::seconds(seconds);
  return request;
}

HttpRequest post(std::string url, std::optional<std::string> body) {
  return {.method = "POST",
          .url = std::move(url),
          .headers = {{"Authorization", "Bearer token"}, {"Content-Type", "application/json"}},
          .body = std::move(body)};
}

std::vector<std::string> linesOf(const std::string& request) {
  std::vector<std::string> lines;
  std::istringstream stream(request.substr(0, request.find("\r\n\r\n")));
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line.substr(0, line.find('\r')));
  }
  return lines;
}

// Records the requests that reach a server.
class Requests {
 public:
  void add(std::string request) {
    const std::scoped_lock lock(mutex_);
    all_.push_back(std::move(request));
  }
  std::vector<std::string> all() const {
    const std::scoped_lock lock(mutex_);
    return all_;
  }
  RawServer::Handler answering(std::function<std::string(const std::string&)> respond) {
    return [this, respond = std::move(respond)](RawConnection& connection) {
      while (auto request = connection.readRequest()) {
        add(*request);
        if (!connection.send(respond(*request))) {
          return;
        }
      }
    };
  }
  RawServer::Handler answering(const std::string& response) {
    return answering([response](const std::string&) { return response; });
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> all_;
};

class CurlHttpSessionTest : public testing::Test {
 protected:
  DataTaskResult fetch(HttpRequest request) { return quillmar::fetch(session, std::move(request)); }
  // The result of a request whose first connection is handled by `misbehave` and all later ones well.
  DataTaskResult fetchFrom(const RawServer::Handler& misbehave) {
    std::atomic<bool> first = true;
    const RawServer server([&](RawConnection& connection) {
      if (first.exchange(false)) {
        if (connection.readRequest()) {
          misbehave(connection);
        }
      } else {
        answering(httpResponse(200, "fine"))(connection);
      }
    });
    DataTaskResult result = fetch(impatient(get(server.url("/"))));
    EXPECT_EQ(fetch(get(server.url("/"))).data, "fine");
    return result;
  }
  static RawServer::Handler sending(const std::string& bytes) {
    return [bytes](RawConnection& connection) { connection.send(bytes); };
  }
  static RawServer::Handler sendingAndWaiting(const std::string& bytes) {
    return [bytes](RawConnection& connection) {
      connection.send(bytes);
      connection.waitForClose();
    };
  }
  static RawServer::Handler sendingForEver(const std::string& start, const std::string& bytes) {
    return [start, bytes](RawConnection& connection) {
      connection.send(start);
      while (connection.send(bytes)) {
      }
    };
  }

  CurlHttpSession session;
};

// Requests

TEST_F(CurlHttpSessionTest, a_get_carries_nothing_but_what_http_needs) {
  Requests requests;
  const RawServer server(requests.answering(httpResponse(200, "")));
  fetch(get(server.url("/api/v1/children?limit=5")));
  EXPECT_THAT(requests.all(), ElementsAre("GET /api/v1/children?limit=5 HTTP/1.1\r\nHost: 127.0.0.1:" +
                                          std::to_string(server.port()) + "\r\n\r\n"));
}

TEST_F(CurlHttpSessionTest, a_post_carries_its_headers_and_body_and_nothing_else) {
  Requests requests;
  const RawServer server(requests.answering(httpResponse(200, "")));
  fetch(post(server.url("/x"), "{\"a\":1}"));
  ASSERT_THAT(requests.all(), SizeIs(1));
  EXPECT_THAT(linesOf(requests.all()[0]),
              UnorderedElementsAre("POST /x HTTP/1.1", "Host: 127.0.0.1:" + std::to_string(server.port()),
                                   "Authorization: Bearer token", "Content-Type: application/json",
                                   "Content-Length: 7"));
  EXPECT_THAT(requests.all()[0], testing::EndsWith("\r\n\r\n{\"a\":1}"));
}

TEST_F(CurlHttpSessionTest, a_post_without_a_body_says_so_and_invents_no_type) {
  Requests requests;
  const RawServer server(requests.answering(httpResponse(200, "")));
  HttpRequest request = get(server.url("/x"));
  request.method = "POST";
  fetch(request);
  ASSERT_THAT(requests.all(), SizeIs(1));
  EXPECT_THAT(linesOf(requests.all()[0]),
              UnorderedElementsAre("POST /x HTTP/1.1", "Host: 127.0.0.1:" + std::to_string(server.port()),
                                   "Content-Length: 0"));
}

TEST_F(CurlHttpSessionTest, a_large_body_goes_out_without_asking_first) {
  Requests requests;
  const RawServer server(requests.answering(httpResponse(200, "")));
  const std::string body(3'000'000, 'b');
  fetch(post(server.url("/x"), body));
  ASSERT_THAT(requests.all(), SizeIs(1));
  EXPECT_THAT(linesOf(requests.all()[0]), Each(Not(StartsWith("Expect"))));
  EXPECT_TRUE(requests.all()[0].ends_with("\r\n\r\n" + body));
}

TEST_F(CurlHttpSessionTest, every_method_goes_out_as_named) {
  Requests requests;
  const RawServer server(requests.answering(httpResponse(200, "")));
  for (const std::string method : {"PUT", "DELETE", "PATCH"}) {
    for (const std::optional<std::string>& body : {std::optional<std::string>(), std::optional("{}"s)}) {
      HttpRequest request = get(server.url("/x"));
      request.method = method;
      request.body = body;
      fetch(request);
      const std::string sent = requests.all().back();
      EXPECT_THAT(sent, StartsWith(method + " /x HTTP/1.1\r\n"));
      EXPECT_TRUE(sent.ends_with(body ? "\r\n\r\n{}" : "\r\n\r\n"));
      EXPECT_THAT(sent, Not(HasSubstr("Content-Type")));
    }
  }
}

TEST_F(CurlHttpSessionTest, a_path_is_sent_unchanged) {
  Requests requests;
  const RawServer server(requests.answering(httpResponse(200, "")));
  fetch(get(server.url("/a/../b/./c//d?x=%2F&y=;")));
  EXPECT_THAT(requests.all(), ElementsAre(StartsWith("GET /a/../b/./c//d?x=%2F&y=; HTTP/1.1\r\n")));
}

TEST_F(CurlHttpSessionTest, user_name_and_password_in_a_url_are_not_sent) {
  Requests requests;
  const RawServer server(requests.answering(httpResponse(200, "")));
  fetch(get("http://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/"));
  EXPECT_THAT(requests.all(), ElementsAre(Not(HasSubstr("Authorization"))));
}

TEST_F(CurlHttpSessionTest, a_header_with_a_line_break_is_not_sent) {
  Requests requests;
  const RawServer server(requests.answering(httpResponse(200, "")));
  HttpRequest request = get(server.url("/"));
  request.headers = {
      {"Authorization", "Bearer a\r\nX-Evil: 1"}, {"X\n", "1"}, {"X-Nul", "a\0b"s}, {"X-Empty", ""}};
  fetch(request);
  ASSERT_THAT(requests.all(), SizeIs(1));
  EXPECT_THAT(linesOf(requests.all()[0]),
              UnorderedElementsAre(StartsWith("GET "), StartsWith("Host: "), "X-Empty:"));
}

TEST_F(CurlHttpSessionTest, a_proxy_is_not_used_for_this_machine) {
  const ScopedEnvironment forHttp("http_proxy", "http://127.0.0.1:1");
  const ScopedEnvironment forAll("all_proxy", "http://127.0.0.1:1");
  const RawServer server(answering(httpResponse(200, "direct")));
  EXPECT_EQ(fetch(get(server.url("/"))).data, "direct");
}

// Permitted targets

TEST_F(CurlHttpSessionTest, a_text_that_is_not_an_http_url_is_refused) {
  const auto refusal = [this](const std::string& url) { return kindOf(fetch(get(url))); };
  for (const char* url : {"", "h ttp://127.0.0.1/", "http://127.0.0.1/\n", "https://", "https:///x",
                          "https:abc", "http://127.0.0.1:99999/", "http://127.0.0.1:x/", "https://[::1/"}) {
    EXPECT_EQ(refusal(url), Kind::badURL) << url;
  }
  for (const char* url :
       {"abc", "//127.0.0.1/", "ftp://127.0.0.1/", "file:///etc/hostname", "ws://127.0.0.1/"}) {
    EXPECT_EQ(refusal(url), Kind::unsupportedURL) << url;
  }
}

TEST_F(CurlHttpSessionTest, plain_http_never_leaves_this_machine) {
  for (const char* host :
       {"example.com", "10.0.0.1", "128.0.0.1", "0.0.0.0", "127.0.0.1.example.com", "localhost.example",
        "[::ffff:127.0.0.1]", "[::2]", "[::]", "127.0.0.1@example.com", "2130706434.example"}) {
    EXPECT_EQ(kindOf(fetch(get("http://"s + host + "/"))), Kind::appTransportSecurityRequiresSecureConnection)
        << host;
  }
}

TEST_F(CurlHttpSessionTest, plain_http_reaches_the_loopback_address_by_any_of_its_names) {
  const RawServer server(answering(httpResponse(200, "here")));
  for (const char* host : {"127.0.0.1", "localhost", "LocalHost", "127.1", "2130706433", "user@127.0.0.1"}) {
    EXPECT_EQ(fetch(get(server.url("/", host))).data, "here") << host;
  }
  EXPECT_EQ(fetch(get("HTTP://127.0.0.1:" + std::to_string(server.port()))).data, "here");
  const RawServer v6(answering(httpResponse(200, "six")), nullptr, true);
  if (v6.port() != 0) {
    EXPECT_EQ(fetch(get(v6.url("/", "[::1]"))).data, "six");
  }
}

// Redirects

struct RedirectCase {
  int status;
  std::string method;
  std::string expectedMethod;
  bool keepsBody;

  friend std::ostream& operator<<(std::ostream& out, const RedirectCase& redirect) {
    return out << redirect.status << ' ' << redirect.method;
  }
};

class RedirectRules : public testing::TestWithParam<RedirectCase> {};

TEST_P(RedirectRules, keep_or_change_method_and_body) {
  const auto& [status, method, expectedMethod, keepsBody] = GetParam();
  Requests requests;
  const RawServer server(requests.answering([&](const std::string& request) {
    return request.find(" /first ") != std::string::npos
               ? httpResponse(GetParam().status, "moved", "Location: /second\r\n")
               : httpResponse(200, "arrived");
  }));
  CurlHttpSession session;
  HttpRequest request = post(server.url("/first"), method == "GET" ? std::nullopt : std::optional("{}"s));
  request.method = method;
  EXPECT_EQ(fetch(session, request).data, "arrived");
  ASSERT_THAT(requests.all(), SizeIs(2));
  const std::string second = requests.all()[1];
  EXPECT_THAT(second, StartsWith(expectedMethod + " /second HTTP/1.1\r\n"));
  EXPECT_EQ(second.ends_with("\r\n\r\n{}"), keepsBody);
  EXPECT_EQ(second.find("Content-Length: 2") != std::string::npos, keepsBody);
  EXPECT_THAT(second, HasSubstr("Authorization: Bearer token"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RedirectRules,
    testing::Values(RedirectCase{301, "POST", "GET", false}, RedirectCase{302, "POST", "GET", false},
                    RedirectCase{303, "POST", "GET", false}, RedirectCase{307, "POST", "POST", true},
                    RedirectCase{308, "POST", "POST", true}, RedirectCase{301, "PUT", "PUT", true},
                    RedirectCase{302, "DELETE", "DELETE", true}, RedirectCase{303, "PUT", "GET", false},
                    RedirectCase{308, "PUT", "PUT", true}, RedirectCase{301, "GET", "GET", false},
                    RedirectCase{307, "GET", "GET", false}));

TEST_F(CurlHttpSessionTest, the_token_does_not_follow_to_another_host_or_port) {
  Requests requests;
  const RawServer other(requests.answering(httpResponse(200, "arrived")));
  for (const char* host : {"localhost", "127.0.0.1"}) {
    const RawServer first(answering(httpResponse(307, "", "Location: " + other.url("/x", host) + "\r\n")));
    EXPECT_EQ(fetch(post(first.url("/"), "{}")).data, "arrived");
  }
  EXPECT_THAT(requests.all(), SizeIs(2));
  EXPECT_THAT(requests.all(), Each(Not(HasSubstr("Bearer"))));
}

TEST_F(CurlHttpSessionTest, the_token_is_not_sent_again_after_a_redirect_over_another_host) {
  Requests requests;
  std::string back;
  const RawServer other([&](RawConnection& connection) {
    while (connection.readRequest() && connection.send(httpResponse(302, "", "Location: " + back + "\r\n"))) {
    }
  });
  const RawServer first(requests.answering([&](const std::string& request) {
    return request.starts_with("GET /back ") ? httpResponse(200, "arrived")
                                             : httpResponse(302, "", "Location: " + other.url("/") + "\r\n");
  }));
  back = first.url("/back");
  HttpRequest request = post(first.url("/"), std::nullopt);
  request.method = "GET";
  EXPECT_EQ(fetch(request).data, "arrived");
  ASSERT_THAT(requests.all(), SizeIs(2));
  EXPECT_THAT(requests.all()[0], HasSubstr("Bearer"));
  EXPECT_THAT(requests.all()[1], Not(HasSubstr("Bearer")));
}

TEST_F(CurlHttpSessionTest, sixteen_redirects_are_followed_and_a_loop_is_not) {
  Requests requests;
  const RawServer server(requests.answering([](const std::string& request) {
    const int number = std::stoi(request.substr(request.find('/') + 1));
    return number == 16 ? httpResponse(200, "arrived")
                        : httpResponse(302, "", "Location: " + std::to_string(number + 1) + "\r\n");
  }));
  EXPECT_EQ(fetch(get(server.url("/0"))).data, "arrived");
  EXPECT_THAT(requests.all(), SizeIs(17));
  EXPECT_EQ(kindOf(fetch(get(server.url("/100")))), Kind::httpTooManyRedirects);
  EXPECT_THAT(requests.all(), SizeIs(17 + 17));
}

TEST_F(CurlHttpSessionTest, a_redirect_to_a_forbidden_url_is_not_followed) {
  const auto outcome = [this](const std::string& location) {
    const RawServer server(answering(httpResponse(302, "", "Location: " + location + "\r\n")));
    return kindOf(fetch(get(server.url("/"))));
  };
  EXPECT_EQ(outcome("http://example.com/"), Kind::appTransportSecurityRequiresSecureConnection);
  EXPECT_EQ(outcome("//example.com/"), Kind::appTransportSecurityRequiresSecureConnection);
  EXPECT_EQ(outcome("ftp://127.0.0.1/"), Kind::unsupportedURL);
  EXPECT_EQ(outcome("file:///etc/hostname"), Kind::unsupportedURL);
  EXPECT_EQ(outcome("http://[bad/"), Kind::badURL);
}

TEST_F(CurlHttpSessionTest, a_redirect_without_a_location_is_an_answer) {
  for (const auto& [status, headers] :
       {std::pair(302, ""), std::pair(301, "Location:\r\n"), std::pair(300, "Location: /x\r\n"),
        std::pair(304, "Location: /x\r\n")}) {
    const RawServer server(answering("HTTP/1.1 " + std::to_string(status) + " Reason\r\n" + headers +
                                     "Content-Length: 0\r\n\r\n"));
    const DataTaskResult result = fetch(get(server.url("/")));
    ASSERT_TRUE(result.response) << status;
    EXPECT_EQ(result.response->status, status);
  }
}

// Answers

TEST_F(CurlHttpSessionTest, interim_answers_are_not_the_answer) {
  const std::string interim = "HTTP/1.1 103 Early Hints\r\nX: y\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n";
  const DataTaskResult result = fetchFrom(sending(interim + httpResponse(201, "made")));
  ASSERT_TRUE(result.response);
  EXPECT_EQ(result.response->status, 201);
  EXPECT_EQ(result.data, "made");
}

TEST_F(CurlHttpSessionTest, an_answer_carries_the_date_of_its_header) {
  const auto dateOf = [this](const std::string& headers) {
    return fetchFrom(sending("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n" + headers + "\r\n")).response->date;
  };
  EXPECT_EQ(dateOf("Date: Sat, 08 Oct 2016 22:31:00 GMT\r\n"),
            Date(std::chrono::sys_days(std::chrono::October / 8 / 2016) + std::chrono::hours(22) +
                 std::chrono::minutes(31)));
  EXPECT_EQ(dateOf(""), std::nullopt);
  EXPECT_EQ(dateOf("Date: yesterday\r\n"), std::nullopt);
}

TEST_F(CurlHttpSessionTest, a_chunked_answer_and_one_that_ends_with_the_connection_are_whole) {
  EXPECT_EQ(
      fetchFrom(
          sending("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n"))
          .data,
      "abcde");
  EXPECT_EQ(fetchFrom(sending("HTTP/1.0 200 OK\r\n\r\nabc")).data, "abc");
}

TEST_F(CurlHttpSessionTest, an_answer_at_the_limit_is_accepted_and_one_byte_more_is_not) {
  const DataTaskResult whole = fetchFrom(sending(httpResponse(200, std::string(sizeLimit, 'x'))));
  ASSERT_TRUE(whole.data);
  EXPECT_EQ(whole.data->size(), sizeLimit);
  EXPECT_EQ(kindOf(fetchFrom(sending(httpResponse(200, std::string(sizeLimit + 1, 'x'))))),
            Kind::badServerResponse);
}

TEST_F(CurlHttpSessionTest, an_endless_answer_ends_at_the_limit) {
  const std::string block(65536, 'x');
  EXPECT_EQ(kindOf(fetchFrom(sendingForEver("HTTP/1.1 200 OK\r\n\r\n", block))), Kind::badServerResponse);
  EXPECT_EQ(kindOf(fetchFrom(sendingForEver("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
                                            "10000\r\n" + block + "\r\n"))),
            Kind::badServerResponse);
  const std::string header = "X: " + std::string(1000, 'x') + "\r\n";
  EXPECT_EQ(kindOf(fetchFrom(sendingForEver("HTTP/1.1 200 OK\r\n", header))), Kind::badServerResponse);
  EXPECT_EQ(kindOf(fetchFrom(sendingForEver("HTTP/1.1 200 OK\r\nX: ", block))), Kind::badServerResponse);
  EXPECT_EQ(kindOf(fetchFrom(sendingForEver("", "HTTP/1.1 100 Continue\r\n" + header + "\r\n"))),
            Kind::badServerResponse);
}

TEST_F(CurlHttpSessionTest, an_answer_that_is_not_http_is_a_bad_answer) {
  for (const std::string& bytes : {"hello\r\n"s, "\0\1\2\3\xff"s, "HTTP/9.9 200 OK\r\n\r\n"s,
                                   "HTTP/1.1 abc\r\n\r\n"s, "ICY 200 OK\r\n\r\n"s, "<html></html>"s}) {
    EXPECT_EQ(kindOf(fetchFrom(sending(bytes))), Kind::badServerResponse) << bytes;
  }
}

TEST_F(CurlHttpSessionTest, a_connection_that_ends_too_early_is_lost) {
  EXPECT_EQ(kindOf(fetchFrom(sending(""))), Kind::networkConnectionLost);
  EXPECT_EQ(kindOf(fetchFrom(sending("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"))),
            Kind::networkConnectionLost);
  EXPECT_EQ(kindOf(fetchFrom(sending("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabc"))),
            Kind::networkConnectionLost);
  EXPECT_EQ(kindOf(fetchFrom([](RawConnection& connection) {
              connection.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
              connection.reset();
            })),
            Kind::networkConnectionLost);
  EXPECT_EQ(kindOf(fetchFrom([](RawConnection& connection) { connection.reset(); })),
            Kind::networkConnectionLost);
}

TEST_F(CurlHttpSessionTest, surplus_bytes_do_not_reach_the_next_answer) {
  const DataTaskResult result = fetchFrom(
      sendingAndWaiting("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc" + httpResponse(500, "smuggled")));
  EXPECT_EQ(result.data, "abc");
}

TEST_F(CurlHttpSessionTest, silence_times_out_wherever_it_begins) {
  const RawServer mute([](RawConnection& connection) { connection.waitForClose(); });
  const RawServer stalling(sendingAndWaiting("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"));
  WatchedSession watched(session);
  std::vector<std::optional<Kind>> kinds;
  for (const RawServer* server : {&mute, &stalling}) {
    watched.dataTask(impatient(get(server->url("/"))),
                     [&](const DataTaskResult& result) { kinds.push_back(kindOf(result)); });
  }
  EXPECT_TRUE(watched.waitUntil([&] { return kinds.size() == 2; }));
  EXPECT_THAT(kinds, Each(Kind::timedOut));
}

TEST_F(CurlHttpSessionTest, an_answer_may_take_longer_than_the_time_out_while_it_makes_progress) {
  const auto start = std::chrono::steady_clock::now();
  const RawServer server([&](RawConnection& connection) {
    connection.readRequest();
    connection.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    while (std::chrono::steady_clock::now() < start + std::chrono::milliseconds(2500) &&
           !connection.waitForClose(50)) {
      connection.send("1\r\nx\r\n");
    }
    connection.send("0\r\n\r\n");
  });
  EXPECT_FALSE(kindOf(fetch(impatient(get(server.url("/")), 2))));
}

TEST(CurlHttpSession, an_endless_slow_answer_times_out) {
  CurlHttpSession::Options options;
  options.longestTransfer = std::chrono::seconds(1);
  CurlHttpSession session(options);
  const RawServer server([](RawConnection& connection) {
    connection.readRequest();
    connection.send("HTTP/1.1 200 OK\r\n\r\n");
    while (!connection.waitForClose(10) && connection.send("x")) {
    }
  });
  EXPECT_EQ(kindOf(fetch(session, get(server.url("/")))), Kind::timedOut);
}

TEST(CurlHttpSession, an_unknown_host_is_told_from_a_missing_network) {
  const std::string unknown = "https://" + std::string(70, 'a') + "/";  // a label longer than DNS allows
  for (const auto& [hasNetwork, kind] :
       {std::pair(true, Kind::cannotFindHost), std::pair(false, Kind::notConnectedToInternet)}) {
    CurlHttpSession::Options options;
    options.hasNetwork = [answer = hasNetwork] { return answer; };
    CurlHttpSession session(options);
    EXPECT_EQ(kindOf(fetch(session, get(unknown))), kind);
  }
}

TEST(CurlHttpSession, without_a_network_a_refused_loopback_port_is_reported_as_refused) {
  CurlHttpSession::Options options;
  options.hasNetwork = [] { return false; };
  CurlHttpSession session(options);
  std::string url;
  {
    const RawServer gone([](RawConnection&) {});
    url = gone.url("/");
  }
  EXPECT_EQ(kindOf(fetch(session, get(url))), Kind::cannotConnectToHost);
}

TEST(CurlHttpSession, reports_no_network_in_a_namespace_without_interfaces) {
  std::optional<bool> hasNetwork;
  std::optional<Kind> kind;
  std::thread([&] {
    if (unshare(CLONE_NEWNET) == 0) {
      hasNetwork = CurlHttpSession::hasNetworkInterface();
      CurlHttpSession session;
      kind = kindOf(fetch(session, get("https://192.0.2.1/")));
    }
  }).join();
  // Root has the right, so for root a failure is a test failure.
  if (!hasNetwork && geteuid() != 0) {
    GTEST_SKIP() << "needs the right to make a network namespace";
  }
  EXPECT_EQ(hasNetwork, false);
  EXPECT_EQ(kind, Kind::notConnectedToInternet);
}

// Connections and threads

TEST_F(CurlHttpSessionTest, requests_one_after_another_share_a_connection) {
  const RawServer server(answering(httpResponse(200, "")));
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(kindOf(fetch(get(server.url("/")))));
  }
  EXPECT_EQ(server.connections(), 1);
}

TEST_F(CurlHttpSessionTest, a_connection_that_the_server_closed_meanwhile_is_replaced) {
  std::latch closed(1);
  std::atomic<bool> first = true;
  const RawServer server([&](RawConnection& connection) {
    if (first.exchange(false)) {
      connection.readRequest();
      connection.send(httpResponse(200, "one"));
      connection.interrupt();
      closed.count_down();
    } else {
      answering(httpResponse(200, "two"))(connection);
    }
  });
  EXPECT_EQ(fetch(get(server.url("/"))).data, "one");
  closed.wait();
  EXPECT_EQ(fetch(post(server.url("/"), "{}")).data, "two");
}

TEST_F(CurlHttpSessionTest, a_hundred_requests_at_once_are_all_answered_over_a_few_connections) {
  const RawServer server(answering(httpResponse(401, "no")));
  WatchedSession watched(session);
  std::atomic<int> refused = 0;
  for (int i = 0; i < 100; ++i) {
    watched.dataTask(get(server.url("/" + std::to_string(i))), [&](const DataTaskResult& result) {
      refused += result.response && result.response->status == 401 ? 1 : 0;
    });
  }
  EXPECT_TRUE(watched.waitUntil([&] { return refused == 100; }));
  EXPECT_LE(server.connections(), 6);
}

TEST_F(CurlHttpSessionTest, a_hanging_server_does_not_delay_other_requests) {
  const RawServer mute([](RawConnection& connection) { connection.waitForClose(); });
  const RawServer server(answering(httpResponse(200, "fine")));
  const auto answered = std::make_shared<std::atomic<bool>>(false);  // the session outlives the test's locals
  for (int i = 0; i < 20; ++i) {
    session.dataTask(get(mute.url("/")), [answered](const DataTaskResult&) { *answered = true; });
  }
  EXPECT_EQ(fetch(get(server.url("/"))).data, "fine");
  EXPECT_FALSE(*answered);
}

TEST(CurlHttpSession, its_destructor_cancels_each_pending_request_once) {
  std::latch arrived(6);
  const RawServer mute([&](RawConnection& connection) {
    connection.readRequest();
    arrived.count_down();
    connection.waitForClose();
  });
  std::vector<std::optional<Kind>> kinds;
  {
    CurlHttpSession session;
    for (int i = 0; i < 20; ++i) {
      session.dataTask(get(mute.url("/")),
                       [&](const DataTaskResult& result) { kinds.push_back(kindOf(result)); });
    }
    arrived.wait();
    session.dataTask(get("https://" + std::string(70, 'a') + "/"),
                     [&](const DataTaskResult&) { kinds.emplace_back(Kind::cancelled); });
    session.dataTask(get(mute.url("/")), [&](const DataTaskResult& result) {
      kinds.push_back(kindOf(result));
      session.dataTask(get(mute.url("/")),
                       [&](const DataTaskResult& late) { kinds.push_back(kindOf(late)); });
    });
  }
  EXPECT_THAT(kinds, SizeIs(23));
  EXPECT_THAT(kinds, Each(Kind::cancelled));
}

// For each network socket of this process: whether child processes inherit it.
std::vector<bool> inheritedConnections() {
  std::vector<bool> inherited;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int descriptor = std::stoi(entry.path().filename().string());
    int domain = 0;
    socklen_t size = sizeof domain;
    if (getsockopt(descriptor, SOL_SOCKET, SO_DOMAIN, &domain, &size) == 0 && domain == AF_INET) {
      inherited.push_back((fcntl(descriptor, F_GETFD) & FD_CLOEXEC) == 0);
    }
  }
  return inherited;
}

TEST_F(CurlHttpSessionTest, no_connection_is_inherited_by_child_processes) {
  const RawServer server(answering(httpResponse(200, "")));
  fetch(get(server.url("/")));
  EXPECT_THAT(inheritedConnections(),
              ElementsAre(false, false, false));  // the listener and both ends of the connection
}

std::size_t openFiles() {
  const std::filesystem::directory_iterator files("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(begin(files), end(files)));
}

// Ends with the number of files that five lost connections left open.
[[noreturn]] void exitWithFilesLeftOpen() {
  const RawServer server([](RawConnection& connection) {
    connection.readRequest();
    connection.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
    connection.reset();
  });
  fetch(*std::make_unique<CurlHttpSession>(), get(server.url("/")));
  const std::size_t before = openFiles();
  constexpr int notLost = 100;
  {
    CurlHttpSession session;
    for (int i = 0; i < 5; ++i) {
      if (kindOf(fetch(session, get(server.url("/")))) != Kind::networkConnectionLost) {
        std::_Exit(notLost);
      }
    }
  }
  std::_Exit(static_cast<int>(openFiles() - before));
}

// In a process of its own: a look-up that another test cancelled may still hold files of this one.
TEST(CurlHttpSession, leaves_no_file_open_after_any_result) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exitWithFilesLeftOpen(), testing::ExitedWithCode(0), "");
}

// TLS

class CurlHttpSessionTlsTest : public testing::Test {
 protected:
  CurlHttpSessionTlsTest() {
    std::ofstream(directory.path() / "ca.pem") << authority.certificate();
    options.extraCaFile = (directory.path() / "ca.pem").string();
  }
  DataTaskResult fetchFrom(SSL_CTX* tls, const std::string& host = "localhost",
                           const std::string& response = httpResponse(200, "secret")) {
    const RawServer server(answering(response), tls);
    CurlHttpSession session(options);
    return fetch(session, get(server.url("/", host)));
  }

  TemporaryDirectory directory;
  TestAuthority authority;
  CurlHttpSession::Options options;
};

TEST_F(CurlHttpSessionTlsTest, a_server_with_a_good_certificate_is_trusted_and_the_connection_kept) {
  const TlsContext tls = authority.context();
  const RawServer server(answering(httpResponse(200, "secret")), tls.get());
  CurlHttpSession session(options);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(fetch(session, get(server.url("/", "localhost"))).data, "secret");
  }
  EXPECT_EQ(server.connections(), 1);
}

TEST_F(CurlHttpSessionTlsTest, a_certificate_of_an_unknown_authority_is_refused) {
  options.extraCaFile.clear();
  const DataTaskResult result = fetchFrom(authority.context().get());
  ASSERT_TRUE(result.error);
  EXPECT_EQ(*result.error, (TransportError{Kind::serverCertificateUntrusted, "localhost"}));
  EXPECT_THAT(result.error->localizedDescription(), HasSubstr("“localhost”"));
}

TEST_F(CurlHttpSessionTlsTest, a_certificate_for_another_host_is_refused) {
  const TlsContext tls = authority.contextFor({.names = "DNS:example.com"});
  EXPECT_EQ(fetchFrom(tls.get()).error,
            std::optional<Error>(TransportError{Kind::serverCertificateUntrusted, "localhost"}));
  EXPECT_EQ(fetchFrom(tls.get(), "127.0.0.1").error,
            std::optional<Error>(TransportError{Kind::serverCertificateUntrusted, "127.0.0.1"}));
}

TEST_F(CurlHttpSessionTlsTest, an_expired_or_future_certificate_is_refused) {
  using std::chrono::hours;
  for (const auto& [from, to] : {std::pair(hours(-48), hours(-24)), std::pair(hours(24), hours(48))}) {
    const TlsContext tls = authority.contextFor({.validFrom = from, .validTo = to});
    EXPECT_EQ(kindOf(fetchFrom(tls.get())), Kind::serverCertificateUntrusted);
  }
}

TEST_F(CurlHttpSessionTlsTest, a_server_without_tls_is_a_tls_error) {
  const RawServer server([](RawConnection& connection) { connection.send("HTTP/1.1 200 OK\r\n\r\n"); });
  CurlHttpSession session(options);
  EXPECT_EQ(kindOf(fetch(session, get("https://localhost:" + std::to_string(server.port()) + "/"))),
            Kind::secureConnectionFailed);
}

TEST_F(CurlHttpSessionTlsTest, old_versions_of_tls_are_refused) {
  const TlsContext tls = authority.context();
  SSL_CTX_set_cipher_list(tls.get(), "ALL:@SECLEVEL=0");
  SSL_CTX_set_min_proto_version(tls.get(), TLS1_VERSION);
  SSL_CTX_set_max_proto_version(tls.get(), TLS1_1_VERSION);
  EXPECT_EQ(kindOf(fetchFrom(tls.get())), Kind::secureConnectionFailed);
  SSL_CTX_set_max_proto_version(tls.get(), TLS1_2_VERSION);
  EXPECT_EQ(fetchFrom(tls.get()).data, "secret");
}

TEST_F(CurlHttpSessionTlsTest, without_authorities_no_server_is_trusted) {
  options.extraCaFile.clear();
  options.caDirectory = (directory.path() / "missing").string();
  options.caFile = (directory.path() / "missing.pem").string();
  EXPECT_EQ(kindOf(fetchFrom(authority.context().get())), Kind::secureConnectionFailed);
}

TEST_F(CurlHttpSessionTlsTest, an_authority_is_found_in_the_folder_by_its_hash_and_the_file_is_not_read) {
  options.extraCaFile.clear();
  options.caFile = (directory.path() / "missing.pem").string();
  options.caDirectory = (directory.path() / "authorities").string();
  std::filesystem::create_directory(options.caDirectory);
  std::ofstream(options.caDirectory + '/' + authority.nameHash() + ".0") << authority.certificate();
  EXPECT_EQ(fetchFrom(authority.context().get()).data, "secret");

  const TestAuthority stranger("Stranger");
  EXPECT_EQ(kindOf(fetchFrom(stranger.context().get())), Kind::serverCertificateUntrusted);
}

TEST_F(CurlHttpSessionTlsTest, without_a_folder_of_hashes_the_file_of_all_authorities_is_read) {
  options.caDirectory = directory.path().string();
  options.caFile = std::exchange(options.extraCaFile, {});
  EXPECT_EQ(fetchFrom(authority.context().get()).data, "secret");
  const TestAuthority stranger("Stranger");
  EXPECT_EQ(kindOf(fetchFrom(stranger.context().get())), Kind::serverCertificateUntrusted);

  std::ofstream(directory.path() / "stranger.pem") << stranger.certificate();
  options.extraCaFile = (directory.path() / "stranger.pem").string();
  EXPECT_EQ(fetchFrom(stranger.context().get()).data, "secret") << "trusted beside the others";
  EXPECT_EQ(fetchFrom(authority.context().get()).data, "secret");
}

TEST_F(CurlHttpSessionTlsTest, http_2_is_offered) {
  static std::string offered;
  const TlsContext tls = authority.context();
  SSL_CTX_set_alpn_select_cb(
      tls.get(),
      [](SSL*, const unsigned char** out, unsigned char* size, const unsigned char* in, unsigned length,
         void*) {
        offered.assign(reinterpret_cast<const char*>(in), length);
        constexpr std::string_view chosen = "http/1.1";
        *out = reinterpret_cast<const unsigned char*>(chosen.data());
        *size = static_cast<unsigned char>(chosen.size());
        return SSL_TLSEXT_ERR_OK;
      },
      nullptr);
  EXPECT_EQ(fetchFrom(tls.get()).data, "secret");
  EXPECT_THAT(offered, HasSubstr("\2h2"));
}

TEST_F(CurlHttpSessionTlsTest, the_first_request_of_a_burst_to_a_host_connects_alone) {
  std::latch mayGreet(1);
  const TlsContext tls = authority.context();
  const RawServer slow(
      [&](RawConnection& connection) {
        mayGreet.wait();
        answering(httpResponse(200, "fine"))(connection);
      },
      tls.get());
  const RawServer other(answering(httpResponse(200, "other")), tls.get());
  CurlHttpSession session(options);
  WatchedSession watched(session);
  int answered = 0;
  for (int i = 0; i < 20; ++i) {
    watched.dataTask(get(slow.url("/", "localhost")),
                     [&](const DataTaskResult& result) { answered += result.data == "fine"; });
  }
  EXPECT_EQ(fetch(session, get(other.url("/", "localhost"))).data, "other");
  EXPECT_LE(slow.connections(), 1);
  mayGreet.count_down();
  EXPECT_TRUE(watched.waitUntil([&] { return answered == 20; }));
  EXPECT_LE(slow.connections(), 6);
}

TEST_F(CurlHttpSessionTlsTest, a_reset_in_the_middle_of_a_secure_answer_loses_the_connection) {
  const TlsContext tls = authority.context();
  const RawServer server(
      [](RawConnection& connection) {
        connection.readRequest();
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
        connection.reset();
      },
      tls.get());
  CurlHttpSession session(options);
  EXPECT_EQ(kindOf(fetch(session, get(server.url("/", "localhost")))), Kind::networkConnectionLost);
}

TEST_F(CurlHttpSessionTlsTest, a_truncated_secure_answer_is_not_accepted) {
  const TlsContext tls = authority.context();
  const RawServer server(
      [](RawConnection& connection) {
        connection.readRequest();
        connection.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n");
        connection.interrupt();
      },
      tls.get());
  CurlHttpSession session(options);
  EXPECT_EQ(kindOf(fetch(session, get(server.url("/", "localhost")))), Kind::networkConnectionLost);
}

TEST_F(CurlHttpSessionTlsTest, a_redirect_to_another_secure_host_leaves_the_token_behind) {
  Requests requests;
  const TlsContext tls = authority.context();
  const RawServer other(requests.answering(httpResponse(200, "arrived")), tls.get());
  const RawServer first(
      answering(httpResponse(308, "", "Location: " + other.url("/x", "127.0.0.1") + "\r\n")), tls.get());
  CurlHttpSession session(options);
  EXPECT_EQ(fetch(session, post(first.url("/", "localhost"), "{}")).data, "arrived");
  EXPECT_THAT(requests.all(), ElementsAre(Not(HasSubstr("Bearer"))));
}

}  // namespace
}  // namespace quillmar
