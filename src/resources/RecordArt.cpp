// Photos and art for the records.
#include "resources/RecordArt.h"

#include <algorithm>

#include "data/user/RecordLinks.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"
#include "resources/ImageLoader.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {
tarnquill::ListenerId loadedId(const void* owner) { return {owner, "RecordArt::onLoaded"}; }
}  // namespace

RecordArt::RecordArt() { RecordLinks::setDisplay(this); }

RecordArt::~RecordArt() {
  if (&RecordLinks::display() == this) RecordLinks::setDisplay(nullptr);
  for (auto& pending : loaders_) pending.loader->removeEventListener(ImageLoader::EVENT_LOADED, loadedId(this));
}

void RecordArt::loadPicture(const std::string& url,
                            std::function<void(std::shared_ptr<platform::BitmapData>)> onLoaded) {
  auto loader = std::make_shared<ImageLoader>();
  ImageLoader* raw = loader.get();
  loader->addEventListener(ImageLoader::EVENT_LOADED, loadedId(this),
                           [this, raw](const tarnquill::EventArgs&) { this->onLoaded(raw); }, lifeToken());
  loaders_.push_back({loader, std::move(onLoaded)});
  raw->loadPicture(url);
}

void RecordArt::onLoaded(ImageLoader* loader) {
  auto it = std::find_if(loaders_.begin(), loaders_.end(), [loader](const Pending& p) { return p.loader.get() == loader; });
  if (it == loaders_.end()) return;
  Pending pending = std::move(*it);
  loaders_.erase(it);
  pending.loader->removeEventListener(ImageLoader::EVENT_LOADED, loadedId(this));
  if (pending.onLoaded && pending.loader->bitmapData) pending.onLoaded(pending.loader->bitmapData);
}

std::shared_ptr<platform::DisplayObject> RecordArt::createPhoto(const std::shared_ptr<platform::BitmapData>& photo) {
  if (!photo) return nullptr;
  auto bitmap = std::make_shared<platform::Bitmap>(photo, true);
  bitmap->setX(-photo->width() / 2.0);
  bitmap->setY(-photo->height() / 2.0);
  auto holder = std::make_shared<platform::Container>();
  holder->addChild(bitmap);
  return holder;
}

std::shared_ptr<platform::DisplayObject> RecordArt::createArt(const std::string& className) {
  return tarnquill::ClassHelper::createDisplayObjectByName(className);
}

}  // namespace pelloria
