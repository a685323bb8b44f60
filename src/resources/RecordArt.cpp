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
// Answers each picture request with an ImageLoader of its own, kept in loaders_ until it reports.
// loadPicture listens for both reports and starts the loader; onReport takes the entry out and
// then calls the callback that fits. Listeners are removed by the same owner and name they were
// added with, so both places must build the id here.
tarnquill::ListenerId reportId(const void* owner) { return {owner, "RecordArt::onReport"}; }
constexpr const char* kReports[] = {ImageLoader::EVENT_LOADED, ImageLoader::EVENT_LOAD_FAILED};
}  // namespace

RecordArt::RecordArt() { RecordLinks::setDisplay(this); }

RecordArt::~RecordArt() {
  // Another RecordArt may have become the display since, and its link must stay.
  if (&RecordLinks::display() == this) RecordLinks::setDisplay(nullptr);
  for (auto& pending : loaders_) {
    for (const char* report : kReports) pending.loader->removeEventListener(report, reportId(this));
  }
}

void RecordArt::loadPicture(const std::string& url, std::function<void(std::shared_ptr<platform::BitmapData>)> onLoaded,
                            std::function<void()> onFailed) {
  // Held here too: the loader may report, and be dropped, within its loadPicture.
  auto loader = std::make_shared<ImageLoader>();
  // The listener captures the raw pointer: a shared one would make the loader own itself through
  // its own listener and never be freed.
  ImageLoader* raw = loader.get();
  for (const char* report : kReports) {
    loader->addEventListener(
        report, reportId(this), [this, raw](const tarnquill::EventArgs&) { onReport(raw); }, lifeToken());
  }
  // Stored before loading starts: without a network the report comes inside loadPicture, and
  // onReport ignores a loader it cannot find here.
  loaders_.push_back({loader, std::move(onLoaded), std::move(onFailed)});
  raw->loadPicture(url);
}

void RecordArt::onReport(ImageLoader* loader) {
  auto it =
      std::find_if(loaders_.begin(), loaders_.end(), [loader](const Pending& p) { return p.loader.get() == loader; });
  if (it == loaders_.end()) return;
  // Moved out and erased before any callback, since a callback may call loadPicture and reallocate
  // loaders_. The local copy also keeps the loader alive while it is still dispatching.
  Pending pending = std::move(*it);
  loaders_.erase(it);
  for (const char* report : kReports) pending.loader->removeEventListener(report, reportId(this));
  // The loader empties bitmapData when it fails, so its presence alone tells the two reports
  // apart.
  if (pending.loader->bitmapData) {
    if (pending.onLoaded) pending.onLoaded(pending.loader->bitmapData);
  } else if (pending.onFailed) {
    pending.onFailed();
  }
}

std::shared_ptr<platform::DisplayObject> RecordArt::createPhoto(const std::shared_ptr<platform::BitmapData>& photo) {
  if (!photo) return nullptr;
  auto bitmap = std::make_shared<platform::Bitmap>(photo, true);
  // Puts the picture's centre on the holder's origin: a 50 by 40 photo sits at -25, -20.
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
