#include "app/outbound_addresses.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tobrel {
namespace {

// The host of an https: address, or the domain of a mail address.
std::string hostOf(const std::string& address) {
    const std::string https = "https://";
    if (address.rfind(https, 0) == 0) {
        const std::string rest = address.substr(https.size());
        return rest.substr(0, rest.find('/'));
    }
    return address.substr(address.find('@') + 1);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Names reserved for examples: nobody can register them, so no user of a placeholder lands on
// someone else's page or writes to someone else's mailbox.
bool reservedForExamples(const std::string& host) {
    for (const char* domain : {"example.org", "example.com", "example.net"}) {
        if (host == domain || endsWith(host, std::string(".") + domain)) return true;
    }
    return endsWith(host, ".example");
}

TEST(OutboundAddressesTest, EveryPlaceholderIsOnANameReservedForExamples) {
    for (const char* address :
         {outbound::REVIEW_PAGE_ANDROID, outbound::REVIEW_PAGE_IPHONE, outbound::FACEBOOK_PAGE,
          outbound::TWITTER_PAGE, outbound::APP_PAGE, outbound::CONTACT_EMAIL}) {
        EXPECT_TRUE(reservedForExamples(hostOf(address))) << address;
    }
}

TEST(OutboundAddressesTest, TheCheckTellsRealSitesFromReservedNames) {
    EXPECT_FALSE(reservedForExamples(hostOf("https://www.facebook.com/tobrel.example")));
    EXPECT_FALSE(reservedForExamples(hostOf("https://x.com/tobrel_example")));
    EXPECT_FALSE(reservedForExamples(hostOf("https://notexample.org/")));
    EXPECT_TRUE(reservedForExamples(hostOf("https://tobrel.example.org/review")));
    EXPECT_TRUE(reservedForExamples(hostOf("tobrel@example.org")));
}

}  // namespace
}  // namespace tobrel
