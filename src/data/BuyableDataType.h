// Everything bought with cheese (boosters, hamsters, upgrades): id, price, picture, texts and values.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pelloria {

class BuyableDataType {
 public:
  explicit BuyableDataType(int id = 0) : id_(id) {}
  virtual ~BuyableDataType() = default;
  BuyableDataType(const BuyableDataType&) = delete;
  BuyableDataType& operator=(const BuyableDataType&) = delete;

  // Identity in the player's record, the server record and the change logs.
  int id() const { return id_; }
  // Price in cheese.
  int cost() const { return cost_; }
  void setCost(int cost) { cost_ = cost; }
  // Art class of the picture in the info popup and the upgrade screen.
  const std::optional<std::string>& imageClass() const { return imageClass_; }
  void setImageClass(std::optional<std::string> name) { imageClass_ = std::move(name); }
  const std::optional<std::string>& titleId() const { return titleId_; }
  void setTitleId(std::optional<std::string> id) { titleId_ = std::move(id); }
  const std::optional<std::string>& descriptionId() const { return descriptionId_; }
  void setDescriptionId(std::optional<std::string> id) { descriptionId_ = std::move(id); }

  // The kind's values as the file gives them (null when none).
  const nlohmann::json& params() const { return params_; }
  // Each kind reads its own keys; the base keeps the object unchanged.
  virtual void setParams(const nlohmann::json& params) { params_ = params; }

  // The texts in the current language; "null" when the record has no such text.
  std::string title() const;
  std::string description() const;

 private:
  int id_;
  int cost_ = 0;
  std::optional<std::string> imageClass_;
  std::optional<std::string> titleId_;
  std::optional<std::string> descriptionId_;
  nlohmann::json params_;
};

}  // namespace pelloria
