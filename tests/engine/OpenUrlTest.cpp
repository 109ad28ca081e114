/*
 * Runs a table of addresses through eng::OpenURL with a recording opener in place, checking for
 * each the return value, what reached the opener and how many errors were logged.
 */
#include "engine/Log.h"
#include "engine/OpenUrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct UrlCase {
    std::string url;
    bool accepted;
};

TEST(OpenUrlTest, OnlyPlainWebAndStoreLinksAreOpened) {
    // The explicit length 21 keeps the NUL in the string: 20 characters of address, then the NUL
    // itself.
    const std::vector<UrlCase> cases = {
        {"https://play.google.com/store/apps/details?id=com.ostrane.conquest", true},
        {"http://example.com/", true},
        {"market://details?id=com.ostrane.conquest", true},
        {"HTTPS://example.com/a%20b", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"example.com", false},
        {"", false},
        {" https://example.com/", false},
        {"https://example.com/ --help", false},
        {"https://example.com/\n", false},
        {"https://example.com/\tx", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x7f", false},
        {"https://exa\xc2\xa0mple.com/", false},   // no-break space
        {"https://example.com/;rm -rf ~", false},
        {"-https://example.com/", false},
    };
    std::vector<std::string> opened;
    eng::SetUrlOpenerForTests([&](const std::string& url) { opened.push_back(url); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        eng::LogCapture log;
        // The vector outlives each case, so an earlier address would spoil the count.
        opened.clear();
        EXPECT_EQ(eng::OpenURL(c.url), c.accepted);
        EXPECT_EQ(opened.size(), c.accepted ? 1u : 0u);
        // A failed EXPECT_EQ does not stop the test, and front() on an empty vector is undefined.
        if (c.accepted && !opened.empty()) {
            EXPECT_EQ(opened.front(), c.url);
        }
        EXPECT_EQ(log.ErrorCount(), c.accepted ? 0 : 1);
    }
    // The lambda refers to the local vector, so it must not stay installed after this test
    // returns.
    eng::SetUrlOpenerForTests(nullptr);
}

}  // namespace
