// The base of the game's server commands: the common metadata block around each request, the
// common reply envelope (server time, status with success and object) and the failure flag.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "network/connectors/NetworkCommand.h"

namespace pelloria {

class User;

class GenericCommand : public NetworkCommand {
 public:
  static constexpr const char* VERSION = "v1.03";
  static constexpr const char* JSON_VERSION = "v1.01";

  // Where a failed command's service name and error text go (the message popup, which shows
  // nothing); none until the screens fill it.
  static inline std::function<void(const std::string& title, const std::string& message)> showMessageScreen;

  explicit GenericCommand(std::string service);

  // metadata, then the command's own keys; built when the command leaves the queue.
  std::optional<nlohmann::ordered_json> getRequestParams() override;
  void onResponse(const std::string& data) override;
  // Traces, marks the command failed and tells the message popup. Overrides call this first.
  void onError(const nlohmann::json& error) override;

  bool isError() const { return isError_; }
  // The wire date text of the moment the body was built.
  const std::string& dateTime() const { return dateTime_; }
  // An error as text: a text as it is, anything else as JSON.
  static std::string errorText(const nlohmann::json& error);

 protected:
  virtual void setMetadata(nlohmann::ordered_json& params);
  // Each command adds its request keys here.
  virtual void setParams(nlohmann::ordered_json& params) { (void)params; }
  // After a reply whose status did not report a failure.
  virtual void onSuccess(const nlohmann::json& status) { (void)status; }
  // Each command reads its result here.
  virtual void onDecodedResponse(const nlohmann::json& data) { (void)data; }
  // Where the result handed to onDecodedResponse came from.
  enum class ResultSource { None, WholeReply, Status, StatusObject };
  ResultSource resultSource() const { return resultSource_; }
  // The player's record, or none.
  User* user() const;
  void setIsError(bool value) { isError_ = value; }

 private:
  std::string dateTime_;
  bool isError_ = false;
  ResultSource resultSource_ = ResultSource::None;
};

}  // namespace pelloria
