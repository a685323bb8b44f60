// A set of rule files: which embedded file holds the hamsters, boosters, shop, flies and lives.
#pragma once

#include <optional>
#include <string>

namespace pelloria {

class DataTypeClasses {
 public:
  virtual ~DataTypeClasses() = default;
  // The base set names no file; each build's set names its own.
  virtual std::optional<std::string> upgradesDataClass() const { return std::nullopt; }
  virtual std::optional<std::string> boostersDataClass() const { return std::nullopt; }
  virtual std::optional<std::string> shopDataClass() const { return std::nullopt; }
  virtual std::optional<std::string> fliesDataClass() const { return std::nullopt; }
  virtual std::optional<std::string> livesDataClass() const { return std::nullopt; }
};

}  // namespace pelloria
