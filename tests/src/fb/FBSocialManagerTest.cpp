// The social layer's start without a social account: guest on platform 1, the failure
// announced, then ready, all within init.
#include "fb/FBSocialManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/PlatformHooks.h"
#include "system/SystemProperties.h"
#include "data/user/RecordLinks.h"

namespace pelloria {
namespace {

TEST(FBSocialManager, WithoutAnAccountInitFailsAtOnceAndReportsReady) {
  SystemProperties::platformId = 1;
  std::vector<std::string> events;
  {
    FBSocialManager social(nullptr);
    EXPECT_EQ(SocialManager::instance, &social);
    social.platformId = 0;
    for (const char* key : {SocialManager::EVENT_SOCIAL_CONNECTION_FAILED, SocialManager::EVENT_SOCIAL_INITED})
      social.addEventListener(key, tarnquill::ListenerId{&events, key},
                              [&events, key](const tarnquill::EventArgs&) { events.push_back(key); });
    social.init();
    EXPECT_EQ(events, (std::vector<std::string>{"EVENT_SOCIAL_CONNECTION_FAILED", "EVENT_SOCIAL_INITED"}));
    EXPECT_EQ(social.platformId, 1);
    EXPECT_FALSE(social.isSocialConnected());
    EXPECT_FALSE(social.isConnecting());
    // The player's record and the platform services read the account platform from it.
    EXPECT_EQ(RecordLinks::social().platformId(), 1);
    ASSERT_TRUE(PlatformHooks::socialPlatformId);
    EXPECT_EQ(PlatformHooks::socialPlatformId(), 1);
  }
  EXPECT_EQ(SocialManager::instance, nullptr);
  EXPECT_EQ(RecordLinks::social().platformId(), 0) << "gone with the layer";
  EXPECT_FALSE(PlatformHooks::socialPlatformId);
  SystemProperties::reset();
}

}  // namespace
}  // namespace pelloria
