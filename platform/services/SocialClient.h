// The social network's client: the session, graph requests and the network's dialogs.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/ServiceCallback.h"

namespace platform {

class SocialClient {
 public:
  // How a request to open or extend a session ended.
  enum class SessionResult { Success, Cancelled, Error };
  // The answer to a session request: the result and, for an error, the network's text.
  using SessionAnswer = ServiceCallback<SessionResult, const std::string&>;
  // A graph reply (it carries `error` when the request failed), or a dialog's answer.
  using ReplyAnswer = ServiceCallback<const nlohmann::json&>;

  struct Listener {
    // The client's status texts (the layer only traces them).
    ServiceCallback<const std::string&> status;
  };

  virtual ~SocialClient() = default;

  // Answered at once.
  virtual bool isSupported() const = 0;
  virtual void init(const std::string& appId) = 0;
  virtual bool isSessionOpen() const = 0;

  virtual void openSessionWithReadPermissions(const std::vector<std::string>& permissions, SessionAnswer answer) = 0;
  virtual void requestPublishPermissions(const std::vector<std::string>& permissions, SessionAnswer answer) = 0;
  // Closes the session and forgets its token.
  virtual void closeSessionAndClearToken() = 0;

  // A graph request; `method` is "GET" or "POST". Every request is answered with one reply.
  virtual void graphRequest(const std::string& path, const nlohmann::json& parameters, const std::string& method,
                            ReplyAnswer answer) = 0;
  // The dialogs "apprequests" and "share_open_graph"; the answer may never come.
  virtual void dialog(const std::string& name, const nlohmann::json& parameters, ReplyAnswer answer = nullptr) = 0;

  void setListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  Listener listener_;
};

// The session result as the journal writes it: "success", "cancel" or "error".
const char* sessionResultName(SocialClient::SessionResult result);

}  // namespace platform
