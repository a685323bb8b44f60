// The base of the game's server commands.
#include "network/commands/GenericCommand.h"

#include "system/SystemProperties.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Trace.h"
#include "platform/time/Clock.h"
#include "tarnquill/utils/DateUtils.h"

namespace pelloria {
namespace {

// Reply errors can be whole replies: the trace keeps their start.
constexpr size_t kTracedErrorLength = 300;

// false, 0 and "false" report a failure.
bool reportsFailure(const nlohmann::json& success) {
  // A flag that is absent or of another kind (null, list, object) never gets a verdict here and
  // falls through to the last line, so it does not fail the command.
  if (success.is_boolean()) return !success.get<bool>();
  if (success.is_number()) return success.get<double>() == 0;
  // The text has to match exactly: "False" or "0" does not count as a failure.
  if (success.is_string()) return success.get<std::string>() == "false";
  return false;
}

}  // namespace

GenericCommand::GenericCommand(std::string service) : NetworkCommand(std::move(service)) {}

// Read afresh at each call and possibly null, so callers test it before use.
User* GenericCommand::user() const { return ProfileManager::currentUser; }

// The time is taken first because both the metadata and a command's own setParams may read
// dateTime(); one body then carries one time. The metadata goes in before the command's keys, and
// the ordered JSON keeps it at the front.
std::optional<nlohmann::ordered_json> GenericCommand::getRequestParams() {
  dateTime_ = tarnquill::to8601(platform::Clock::wallMillis());
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  setMetadata(params);
  setParams(params);
  return params;
}

void GenericCommand::setMetadata(nlohmann::ordered_json& params) {
  nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
  metadata["version"] = VERSION;
  metadata["json_version"] = JSON_VERSION;
  metadata["platform"] = SystemProperties::platformName();
  // Without a manager or a game id the key is left out, not sent as null.
  if (NetworkManager::instance && !NetworkManager::instance->gameId().is_null()) {
    metadata["game_id"] = NetworkManager::instance->gameId();
  }
  metadata["datetime"] = dateTime_;
  params["metadata"] = std::move(metadata);
}

// Bytes that are not valid UTF-8 are replaced in the dump; with the library's default handling
// they would throw while an error is being reported.
std::string GenericCommand::errorText(const nlohmann::json& error) {
  if (error.is_string()) return error.get<std::string>();
  return error.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Takes the envelope apart and ends in onError or onDecodedResponse. The raw text is kept first,
// so responseData() holds it even when it does not parse.
void GenericCommand::onResponse(const std::string& data) {
  responseData_ = data;
  // Bounded before anything copies or prints it.
  const platform::JsonReader::Result read = platform::JsonReader::parse(data);
  if (!read.ok()) {
    onError("The reply is " + read.error);
    return;
  }
  const nlohmann::json& reply = read.value;
  if (!reply.is_object()) {
    onError("The reply is not a JSON object");
    return;
  }

  // Handled ahead of the status, so a reply that reports a failure still sets the server time.
  if (auto it = reply.find("server_time"); it != reply.end() && !it->is_null()) {
    const auto time = it->is_string() ? tarnquill::parse8601(it->get<std::string>()) : std::nullopt;
    if (time) {
      User::setServerTime(*time);
    } else {
      platform::trace("network: {}: the server time is no date; ignored", commandURLpostfix());
    }
  }

  // A reply without a status goes to the command whole, and onSuccess is not called for it.
  auto status = reply.find("status");
  if (status == reply.end()) {
    resultSource_ = ResultSource::WholeReply;
    onDecodedResponse(reply);
    return;
  }
  if (status->is_object()) {
    // With {"status": {"success": 0}} the whole reply, not just the status, becomes the error and
    // the command reads no result.
    if (auto success = status->find("success"); success != status->end() && reportsFailure(*success)) {
      onError(reply);
      return;
    }
    // {"success": true, "object": {...}} hands over the inner object; without "object" the status
    // itself is the result. The source is set before the call because the command may check it
    // there.
    auto object = status->find("object");
    resultSource_ = object != status->end() ? ResultSource::StatusObject : ResultSource::Status;
    onDecodedResponse(object != status->end() ? *object : *status);
  } else {
    resultSource_ = ResultSource::Status;
    onDecodedResponse(*status);
  }
  // A result the command could not use fails it; that is no success.
  if (!isError_) onSuccess(*status);
}

void GenericCommand::onError(const nlohmann::json& error) {
  std::string text = errorText(error);
  // Only the trace is cut: 450 characters become 300 and "...", while the message screen gets the
  // full text.
  if (text.size() > kTracedErrorLength) text = text.substr(0, kTracedErrorLength) + "...";
  platform::trace("network: {} Error: {}", commandURLpostfix(), text);
  isError_ = true;
  if (showMessageScreen) showMessageScreen(commandURLpostfix(), errorText(error));
}

}  // namespace pelloria
