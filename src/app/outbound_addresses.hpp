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
// On any other device (a desktop browser) "yes" opens it too.
inline constexpr const char* REVIEW_PAGE_OTHER = "https://tobrel.example.org/review";
// The maker's social pages: placeholders on the reserved .example domain, since a handle on
// a real network is anyone's to claim.
inline constexpr const char* FACEBOOK_PAGE = "https://facebook.example/tobrel";
inline constexpr const char* TWITTER_PAGE = "https://x.example/tobrel";
// The app's own address, given with every share.
inline constexpr const char* APP_PAGE = "https://tobrel.example.org/";
// The address the privacy policy page gives for questions, too.
inline constexpr const char* CONTACT_EMAIL = "tobrel@example.org";

}  // namespace tobrel::outbound
