// The outside services' settings.
#include "system/ServicesSettings.h"

#include <fmt/format.h>

#include "data/EmbeddedFiles.h"
#include "platform/core/Trace.h"
#include "platform/services/OutsideServices.h"

namespace pelloria {
namespace {

using nlohmann::json;

// Merges the embedded settings file with a fixture's overrides and keeps the result here until
// reset. Reading is lenient: a missing or broken file, or a missing key, leaves empty texts and a
// trace. Overrides are strict: installServices checks them against the file before anything is
// installed, then drops the cached values so that the next get() merges anew. References given out
// by get() point into this cache and must not be kept across a reset.
std::optional<ServicesSettings::Values> gValues;

json fileSettings() {
  const auto file = EmbeddedFiles::find(ServicesSettings::SETTINGS_FILE);
  if (!file) {
    platform::trace("services: no settings file; every setting is empty");
    return json::object();
  }
  // The last argument turns exceptions off: broken text gives a discarded value, which the next
  // check catches.
  json settings = json::parse(*file, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    platform::trace("services: the settings file does not parse; every setting is empty");
    return json::object();
  }
  return settings;
}

// An empty object passes; a single value that is not a text fails the whole map.
bool isTextMap(const json& value) {
  if (!value.is_object()) return false;
  for (const auto& [_, page] : value.items()) {
    if (!page.is_string()) return false;
  }
  return true;
}

std::string text(const json& settings, const char* key) {
  auto it = settings.find(key);
  if (it == settings.end() || !it->is_string()) {
    // Only the key is traced, since the value can be a secret.
    platform::trace("services: the setting {} is missing", key);
    return {};
  }
  return it->get<std::string>();
}

}  // namespace

// Compares kinds, not contents: a number given for a key that is a text in the file is a fault.
// Without a readable file every key is unknown, so only a null or empty section passes.
std::string ServicesSettings::checkOverrides(const json& section) {
  if (section.is_null()) return {};
  if (!section.is_object()) return "services fixture: settings must be an object";
  const json file = fileSettings();
  for (const auto& [key, value] : section.items()) {
    auto known = file.find(key);
    if (known == file.end()) return fmt::format("services fixture: settings has an unknown key \"{}\"", key);
    if (known->is_string() && !value.is_string())
      return fmt::format("services fixture: settings.{} must be a text", key);
    if (known->is_object() && !isTextMap(value)) {
      return fmt::format("services fixture: settings.{} must be an object of texts", key);
    }
  }
  return {};
}

std::string ServicesSettings::installServices(const json& fixture, const std::filesystem::path& journalFolder) {
  if (fixture.is_object()) {
    // A fixture without settings yields null here, which checkOverrides accepts as nothing to
    // replace.
    if (std::string error = checkOverrides(fixture.value("settings", json())); !error.empty()) return error;
  }
  std::string error = platform::OutsideServices::install(fixture, journalFolder);
  // After a failed install the cached settings stay in use.
  if (error.empty()) reset();
  return error;
}

const ServicesSettings::Values& ServicesSettings::get() {
  if (gValues) return *gValues;
  json settings = fileSettings();
  const json& overrides = platform::OutsideServices::settingsSection();
  // Overrides are taken all together or not at all: one faulty entry leaves every file value
  // standing.
  if (overrides.is_object() && checkOverrides(overrides).empty()) {
    for (const auto& [key, value] : overrides.items()) {
      // The value is replaced whole, not merged: a freeCheeseLinks override with one page drops
      // all the file's other pages.
      settings[key] = value;
      platform::trace("services: the setting {} is replaced for this run", key);
    }
  }
  Values v;
  v.analyticsKey = text(settings, "analyticsKey");
  v.adUnitId = text(settings, "adUnitId");
  v.socialAppId = text(settings, "socialAppId");
  v.socialPictureEndpoint = text(settings, "socialPictureEndpoint");
  v.storyBaseURL = text(settings, "storyBaseURL");
  v.storeKey = text(settings, "storeKey");
  v.catalogueBaseURL = text(settings, "catalogueBaseURL");
  v.rateURL = text(settings, "rateURL");
  // Checking the whole map first lets the loop read each page as a text without throwing; a map
  // with a wrong entry leaves no links.
  if (auto links = settings.find("freeCheeseLinks"); links != settings.end() && isTextMap(*links)) {
    for (const auto& [id, page] : links->items()) v.freeCheeseLinks[id] = page.get<std::string>();
  }
  gValues = std::move(v);
  return *gValues;
}

std::optional<std::string> ServicesSettings::freeCheeseLink(std::string_view packageId) {
  const auto& links = get().freeCheeseLinks;
  // The map's std::less<> allows a lookup by string_view without building a string.
  auto it = links.find(packageId);
  if (it == links.end()) return std::nullopt;
  return it->second;
}

void ServicesSettings::reset() { gValues.reset(); }

}  // namespace pelloria
