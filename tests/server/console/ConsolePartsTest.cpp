// The console's small parts: where it listens, cookies, escaping and the chart's axis.
#include <gtest/gtest.h>

#include "server/console/ConsoleServer.h"
#include "server/console/HtmlText.h"
#include "server/console/SvgBarChart.h"
#include "server/console/WebConsole.h"

namespace pillowick::server::console {
namespace {

TEST(ConsolePartsTest, ListenAddresses) {
  struct Case {
    const char* text;
    const char* host;  // nullptr: refused
    int port;
  };
  // A port alone, or after a bare colon, listens on 127.0.0.1. An IPv6 host needs brackets, since
  // in "::1:9000" the port cannot be told from the address. A missing port, one above 65535 and
  // one with trailing letters are refused.
  for (const Case& c : std::initializer_list<Case>{{"8081", "127.0.0.1", 8081},
                                                   {":0", "127.0.0.1", 0},
                                                   {"0.0.0.0:9000", "0.0.0.0", 9000},
                                                   {"[::1]:9000", "::1", 9000},
                                                   {"::1:9000", nullptr, 0},
                                                   {"host:", nullptr, 0},
                                                   {"host:70000", nullptr, 0},
                                                   {"host:8x", nullptr, 0},
                                                   {"", nullptr, 0}}) {
    const auto address = parseConsoleAddress(c.text);
    if (c.host == nullptr) {
      EXPECT_FALSE(address) << c.text;
    } else {
      ASSERT_TRUE(address) << c.text;
      EXPECT_EQ(address->host, c.host);
      EXPECT_EQ(address->port, c.port);
    }
  }
}

TEST(ConsolePartsTest, CookiesAndEscaping) {
  EXPECT_EQ(cookieValue("a=1; pillowick_session=abc; b=2", "pillowick_session"), "abc");
  // The name has to match from its first letter, not just at its end.
  EXPECT_EQ(cookieValue("xpillowick_session=abc", "pillowick_session"), "");
  EXPECT_EQ(cookieValue("", "pillowick_session"), "");
  EXPECT_EQ(escapeHtml(R"(<a href="x">'&')"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;");
  // The encoding works on bytes: é is two in UTF-8 and becomes %C3%A9. A space becomes %20, not a
  // plus sign.
  EXPECT_EQ(encodeUrlComponent("a b&c/é"), "a%20b%26c%2F%C3%A9");
  EXPECT_EQ(groupedNumber(-1234567), "-1,234,567");
  EXPECT_EQ(groupedNumber(999), "999");
}

TEST(ConsolePartsTest, ChartAxisAndBars) {
  // Without any values the axis still ends at 1, so there is something to scale by. The others go
  // up to the next 1, 2 or 5 times a power of ten.
  EXPECT_EQ(roundAxisMaximum(0), 1);
  EXPECT_EQ(roundAxisMaximum(3), 5);
  EXPECT_EQ(roundAxisMaximum(11), 20);
  EXPECT_EQ(roundAxisMaximum(50001), 100000);
  // The largest value, 40, gives an axis of 50. Its bar is 176 * 40 / 50 = 140.8 pixels high,
  // written as 140.
  const std::string svg = renderBarChart({"Coins", "#123456", {{"<wheel>", 40}, {"slots", 20}}});
  EXPECT_NE(svg.find(R"(<title>&lt;wheel&gt;: 40</title>)"), std::string::npos);
  // The label must not appear unescaped anywhere in the drawing, not only in the title.
  EXPECT_EQ(svg.find("<wheel>"), std::string::npos);
  EXPECT_NE(svg.find(R"(height="140")"), std::string::npos) << "40 of an axis of 50 is 4/5 of 176 pixels";
}

}  // namespace
}  // namespace pillowick::server::console
