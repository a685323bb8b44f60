// A friend's photo in its clip: the default picture first, the photo once it has loaded, and a
// late photo of an earlier friend never replacing the one shown now.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "data/user/Friend.h"
#include "data/user/RecordDisplay.h"
#include "data/user/RecordLinks.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "screens/main/UserIcon.h"

namespace pelloria::test {
namespace {

// Pictures that arrive when the test says so; every display is a container named after it.
class PendingPictures : public RecordDisplay {
 public:
  void loadPicture(const std::string& url, std::function<void(std::shared_ptr<platform::BitmapData>)> onLoaded,
                   std::function<void()>) override {
    pending[url] = std::move(onLoaded);
  }
  std::shared_ptr<platform::DisplayObject> createPhoto(const std::shared_ptr<platform::BitmapData>& photo) override {
    auto shown = std::make_shared<platform::Container>();
    shown->setName("photo" + std::to_string(photo->width()));
    return shown;
  }
  std::shared_ptr<platform::DisplayObject> createArt(const std::string& className) override {
    auto shown = std::make_shared<platform::Container>();
    shown->setName(className);
    return shown;
  }
  // The picture of that address arrives, as wide as given.
  void arrive(const std::string& url, int width) {
    auto done = std::move(pending.at(url));
    pending.erase(url);
    done(std::make_shared<platform::BitmapData>(width, 4));
  }
  std::map<std::string, std::function<void(std::shared_ptr<platform::BitmapData>)>> pending;
};

class UserIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordLinks::setDisplay(&pictures);
    clip->addChild(holder);
    holder->setName(UserIcon::PHOTO_HOLDER);
  }
  void TearDown() override { RecordLinks::setDisplay(nullptr); }
  std::string shown() const { return holder->numChildren() == 1 ? holder->getChildAt(0)->name() : "(none)"; }

  PendingPictures pictures;
  std::shared_ptr<platform::Clip> clip = std::make_shared<platform::Clip>();
  std::shared_ptr<platform::Container> holder = std::make_shared<platform::Container>();
};

TEST_F(UserIconTest, TheDefaultPictureUntilThePhotoArrivesAndNoLatePhotoOfAnEarlierFriend) {
  Friend first(nlohmann::json("f1"));
  Friend second(nlohmann::json("f2"));
  first.loadPicture("one");
  second.loadPicture("two");
  UserIcon icon(clip);

  icon.setUser(&first);
  EXPECT_EQ(shown(), "playerIcon_default");
  icon.setUser(&second);
  pictures.arrive("one", 10);
  EXPECT_EQ(shown(), "playerIcon_default") << "the first friend's photo does not replace the second's";
  pictures.arrive("two", 20);
  EXPECT_EQ(shown(), "photo20");

  icon.setUser(&first);
  EXPECT_EQ(shown(), "photo10") << "a loaded photo shows at once";
  icon.setUser(nullptr);
  EXPECT_EQ(shown(), "(none)");
}

}  // namespace
}  // namespace pelloria::test
