// The general rule files: the same formats with other prices and other shop packages.
#pragma once

#include "data/DataTypeClasses.h"

namespace pelloria {

class DataTypeGeneralClasses : public DataTypeClasses {
 public:
  std::optional<std::string> upgradesDataClass() const override { return "hamsters_config"; }
  std::optional<std::string> boostersDataClass() const override { return "boosters_config"; }
  std::optional<std::string> shopDataClass() const override { return "shop_config"; }
  std::optional<std::string> fliesDataClass() const override { return "flies_config"; }
  std::optional<std::string> livesDataClass() const override { return "lives_config"; }
};

}  // namespace pelloria
