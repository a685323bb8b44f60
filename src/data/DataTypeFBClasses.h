// The phone build's rule files.
#pragma once

#include "data/DataTypeClasses.h"

namespace pelloria {

// Answers the base set's getters with embedded file names, which DataTypes asks for while it
// builds its registry. The flies file is the one the general set names too; the other four differ.
class DataTypeFBClasses : public DataTypeClasses {
 public:
  std::optional<std::string> upgradesDataClass() const override { return "hamsters_fb_config"; }
  std::optional<std::string> boostersDataClass() const override { return "boosters_fb_config"; }
  std::optional<std::string> shopDataClass() const override { return "shop_fb_config"; }
  std::optional<std::string> fliesDataClass() const override { return "flies_config"; }
  std::optional<std::string> livesDataClass() const override { return "lives_fb_config"; }
};

}  // namespace pelloria
