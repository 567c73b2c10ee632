#pragma once

// The addresses the app may send the user to, all in one place: change them here for
// another deployment. They open only on the user's tap; the hosts open https: and
// mailto: addresses and nothing else. The privacy policy is the app's own page
// ("PrivacyPolicy"), so it needs no address.

namespace tobrel::outbound {

// Where a user leaves a review: the project's own page stands in for both stores.
inline constexpr const char* REVIEW_PAGE_ANDROID = "https://tobrel.app/review";
inline constexpr const char* REVIEW_PAGE_IPHONE = "https://tobrel.app/review";
inline constexpr const char* FACEBOOK_PAGE = "https://www.facebook.com/tobrel.app";
inline constexpr const char* TWITTER_PAGE = "https://x.com/tobrel_app";
inline constexpr const char* CONTACT_EMAIL = "hello@tobrel.app";

}  // namespace tobrel::outbound
