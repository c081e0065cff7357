#include "tunnel/network/endpoint.h"

#include <gtest/gtest.h>

#include "tunnel/network/bootstrap.h"
#include "tunnel/network/http_fields.h"
#include "tunnel/network/sockets.h"

namespace quillmar::tunnel {
namespace {

using namespace std::chrono_literals;
namespace ip = boost::asio::ip;

TEST(TunnelEndpoint, is_an_https_url_with_a_host) {
  struct Case {
    const char* text;
    Endpoint endpoint;
  };
  for (const auto& [text, expected] : std::vector<Case>{
           {"https://doh.example/dns-query/t0k3n", {"doh.example", 443, "doh.example", "/dns-query/t0k3n"}},
           {"HTTPS://DOH.Example:443/A?b=C#d", {"doh.example", 443, "doh.example", "/A?b=C"}},
           {"https://doh.example:8443", {"doh.example", 8443, "doh.example:8443", "/"}},
           {"https://doh.example?x=/y", {"doh.example", 443, "doh.example", "/?x=/y"}},
           {"https://127.0.0.1:53/", {"127.0.0.1", 53, "127.0.0.1:53", "/"}},
           {"https://[2001:DB8::1]/q", {"2001:db8::1", 443, "[2001:db8::1]", "/q"}},
           {"https://[::1]:8443/q", {"::1", 8443, "[::1]:8443", "/q"}},
           {"https://doh.example:/q", {"doh.example", 443, "doh.example", "/q"}}}) {
    const auto endpoint = parseEndpoint(text);
    ASSERT_TRUE(endpoint) << text;
    EXPECT_EQ(endpoint->host, expected.host) << text;
    EXPECT_EQ(endpoint->port, expected.port) << text;
    EXPECT_EQ(endpoint->authority, expected.authority) << text;
    EXPECT_EQ(endpoint->path, expected.path) << text;
  }
}

TEST(TunnelEndpoint, is_rejected_otherwise) {
  for (const auto* text : {"",
                           "doh.example",
                           "http://doh.example/",
                           "ftp://doh.example/",
                           "https:",
                           "https:/",
                           "https://",
                           "https:///q",
                           "https://:443/",
                           "https://doh.example:0/",
                           "https://doh.example:65536/",
                           "https://doh.example:x/",
                           "https://doh.example:44x/",
                           "https://user@doh.example/",
                           "https://user:word@doh.example/",
                           "https://doh example/",
                           "https://[::1/",
                           "https://[::g]/",
                           "https://[127.0.0.1]/",
                           "https://d%6fh.example/",
                           "https://doh.example\r\n/",
                           "https://doh.example\\/",
                           "https:doh.example",
                           "https://a,b/"}) {
    EXPECT_FALSE(parseEndpoint(text)) << text;
  }
  EXPECT_FALSE(parseEndpoint("https://" + std::string(254, 'x') + "/"));
}

TEST(TunnelListenAddress, has_port_53_unless_given) {
  const auto is = [](const char* text, const char* address, int port) {
    const auto parsed = parseListenAddress(text);
    return parsed && parsed->address() == ip::make_address(address) && parsed->port() == port;
  };
  EXPECT_TRUE(is("127.0.0.1", "127.0.0.1", 53));
  EXPECT_TRUE(is("127.0.0.1:5353", "127.0.0.1", 5353));
  EXPECT_TRUE(is("127.0.0.1:0", "127.0.0.1", 0));
  EXPECT_TRUE(is("::1", "::1", 53));
  EXPECT_TRUE(is("[::1]", "::1", 53));
  EXPECT_TRUE(is("[::1]:5353", "::1", 5353));
  for (const auto* text : {"", "localhost", "127.0.0.1:", "127.0.0.1:x", "127.0.0.1:65536", "127.0.0.1:-1",
                           "[::1", "[::1]5353", "[::1]:", ":53", "127.0.0:53", "[]:53"}) {
    EXPECT_FALSE(parseListenAddress(text)) << text;
  }
}

TEST(TunnelBootstrap, alternates_between_both_families) {
  const auto at = [](const char* address) { return ip::tcp::endpoint(ip::make_address(address), 443); };
  EXPECT_EQ(
      byTurns({at("192.0.2.1"), at("192.0.2.2"), at("192.0.2.3"), at("2001:db8::1"), at("2001:db8::2")}),
      (TcpEndpoints{at("2001:db8::1"), at("192.0.2.1"), at("2001:db8::2"), at("192.0.2.2"),
                    at("192.0.2.3")}));
  EXPECT_EQ(byTurns({at("192.0.2.1")}), TcpEndpoints{at("192.0.2.1")});
  EXPECT_EQ(byTurns({}), TcpEndpoints{});
}

TEST(TunnelBootstrap, needs_no_resolver_for_an_address_or_localhost) {
  boost::asio::io_context context;
  SystemBootstrap bootstrap(context);
  TcpEndpoints found;
  const auto find = [&](const char* url) {
    found.clear();
    bootstrap.find(*parseEndpoint(url), [&](auto, TcpEndpoints endpoints) { found = std::move(endpoints); });
    return found.size();
  };
  EXPECT_EQ(find("https://192.0.2.1/"), 1U);
  EXPECT_EQ(find("https://[2001:db8::1]/"), 1U);
  EXPECT_EQ(find("https://localhost/"), 2U);
  EXPECT_EQ(find("https://a.localhost/"), 2U);
  EXPECT_TRUE(found[0].address().is_loopback() && found[1].address().is_loopback());
}

HttpAnswer readFields(const std::vector<std::pair<std::string, std::string>>& all) {
  HttpFields fields;
  for (const auto& [name, value] : all) {
    fields.take(name, value);
  }
  return fields.answer();
}

TEST(TunnelHttpFields, are_those_of_the_last_status) {
  const auto answer =
      readFields({{":status", "103"}, {"age", "9"}, {":status", "200"}, {"content-type", "text/html"}});
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.age, 0s);
  EXPECT_FALSE(answer.isDns);
}

TEST(TunnelHttpFields, say_when_to_ask_again) {
  const auto wait = [](const std::string& text) {
    return readFields({{":status", "503"}, {"date", "Sat, 08 Oct 2016 22:31:00 GMT"}, {"retry-after", text}})
        .retryAfter;
  };
  EXPECT_EQ(wait("30"), 30s);
  EXPECT_EQ(wait("0"), 0s);
  EXPECT_EQ(wait("Sat, 08 Oct 2016 22:32:30 GMT"), 90s) << "by the endpoint's own clock";
  EXPECT_EQ(wait("Sat, 08 Oct 2016 22:30:00 GMT"), 0s);
  EXPECT_GT(wait("99999999999999999999999"), 24h);
  EXPECT_EQ(wait("-1"), std::nullopt);
  EXPECT_EQ(wait("soon"), std::nullopt);
  EXPECT_EQ(wait(""), std::nullopt);
  EXPECT_EQ(readFields({{":status", "503"}, {"retry-after", "Sat, 08 Oct 2016 22:32:30 GMT"}}).retryAfter,
            std::nullopt);
}

TEST(TunnelHttpFields, say_how_old_an_answer_is) {
  EXPECT_EQ(readFields({{"age", "17"}}).age, 17s);
  EXPECT_EQ(readFields({{"age", "x"}}).age, 0s);
  EXPECT_GT(readFields({{"age", "99999999999999999999999"}}).age, 24h);
}

TEST(TunnelHttpFields, say_whether_it_is_dns) {
  EXPECT_TRUE(readFields({{"content-type", "application/dns-message"}}).isDns);
  EXPECT_TRUE(readFields({{"content-type", "Application/DNS-Message ; x=y"}}).isDns);
  EXPECT_FALSE(readFields({{"content-type", "application/dns-message2"}}).isDns);
  EXPECT_FALSE(readFields({{"content-type", "application/dns-json"}}).isDns);
  EXPECT_FALSE(readFields({}).isDns);
}

}  // namespace
}  // namespace quillmar::tunnel
