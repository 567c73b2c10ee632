#pragma once

// The addresses the app may send the user to, all in one place: a deployment puts its own
// here (these are placeholders on names reserved or marked as examples, so that no user
// lands on someone else's page). They open only on the user's tap; the hosts open https: and
// mailto: addresses and nothing else. The privacy policy is the app's own page
// ("PrivacyPolicy"), so it needs no address.

namespace tobrel::outbound {

// Where a user leaves a review: the project's own page stands in for both stores.
inline constexpr const char* REVIEW_PAGE_ANDROID = "https://tobrel.example.org/review";
inline constexpr const char* REVIEW_PAGE_IPHONE = "https://tobrel.example.org/review";
inline constexpr const char* FACEBOOK_PAGE = "https://www.facebook.com/tobrel.example";
inline constexpr const char* TWITTER_PAGE = "https://x.com/tobrel_example";
// The address the privacy policy page gives for questions, too.
inline constexpr const char* CONTACT_EMAIL = "tobrel@example.org";

}  // namespace tobrel::outbound
