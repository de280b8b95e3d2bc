/*
 * Pins down which addresses urlRefusal() lets through, where an empty result means allowed and a
 * value is the reason for the refusal.
 */
#include "platform/UrlPolicy.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlPolicy, HttpsAnywhereAndPlainHttpOnlyOnLoopback)
{
    for (char const* url : { "https://game.example.com/api/getCoins.php", "HTTPS://Example.com", "http://127.0.0.1:8080/x",
             "http://127.1.2.3/", "http://localhost:1234/getCoins.php", "http://LOCALHOST/", "http://[::1]:9000/" })
        EXPECT_FALSE(platform::urlRefusal(url)) << url << ": " << platform::urlRefusal(url).value_or("");
}

TEST(UrlPolicy, RefusesWhatCouldLeaveTheMachineInTheClear)
{
    // The whole host counts: 127.0.0.1.example.com only starts like loopback. Other schemes are
    // refused even on loopback.
    for (char const* url : { "http://example.com/getCoins.php", "http://127.0.0.1.example.com/", "http://localhost.example.com/",
             "http://128.0.0.1/", "http://[::2]/", "ftp://127.0.0.1/", "file:///etc/passwd", "gopher://localhost/",
             "not a url", "", "https://" })
        EXPECT_TRUE(platform::urlRefusal(url)) << url;
}

TEST(UrlPolicy, RefusalSaysWhatToDo)
{
    auto const refusal = platform::urlRefusal("http://example.com/x");
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("https://"), std::string::npos) << *refusal;
}

} // namespace
