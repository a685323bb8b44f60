// The social network's stand-in.
#include "platform/services/SocialStandIn.h"

#include <algorithm>

#include <fmt/format.h>

namespace platform {

using Args = nlohmann::ordered_json;
using nlohmann::json;

// Plays a social network from a script. Session requests, graph requests and dialogs are journaled
// at once, their outcome is picked from the script and the session flag, and the answer, if there
// is one, is queued through later with the scripted delay. The flag sessionOpen_ starts from the
// script, is set when a successful open is answered and is cleared by a close; without it graph
// requests get an error and dialogs get no answer. An outcome is fixed when the request is made,
// so a close in between does not change an answer already queued.
const char* sessionResultName(SocialClient::SessionResult result) {
  switch (result) {
    case SocialClient::SessionResult::Success:
      return "success";
    case SocialClient::SessionResult::Cancelled:
      return "cancel";
    case SocialClient::SessionResult::Error:
      break;
  }
  return "error";
}

namespace {

SocialStandIn::Script::Person readPerson(FixtureSection entry) {
  SocialStandIn::Script::Person person;
  entry.only({"id", "firstName"});
  if (!entry.has("id")) entry.fail("id", "is missing");
  entry.digits("id", person.id);
  entry.text("firstName", person.firstName);
  return person;
}

// Each inner pair of braces holds one key and its value, so both levels become objects: {"error":
// {"message": "..."}}.
json errorReply(const std::string& message) { return json{{"error", {{"message", message}}}}; }

// An id given as a text or a number, as text.
std::string idText(const json& id) {
  // Anything but a text or a whole number, such as 1.5 or null, gives an empty text, which the
  // callers take as no id.
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
  return {};
}

// The ids a dialog is told to leave out: a list, or a text of ids between commas.
std::vector<std::string> excludedIds(const json& parameters) {
  std::vector<std::string> out;
  if (!parameters.is_object()) return out;
  auto it = parameters.find("exclude_ids");
  if (it == parameters.end()) return out;
  if (it->is_array()) {
    for (const auto& id : *it) {
      if (std::string text = idText(id); !text.empty()) out.push_back(text);
    }
  } else if (it->is_string()) {
    const std::string text = it->get<std::string>();
    std::size_t start = 0;
    // The text "12, 34," gives the pieces "12", " 34" and "", cut at 0, 3 and 7; the last is
    // dropped and start becomes 8, past the size of 7, which ends the loop.
    while (start <= text.size()) {
      std::size_t comma = text.find(',', start);
      if (comma == std::string::npos) comma = text.size();
      std::string id = text.substr(start, comma - start);
      // For a piece of spaces alone this search gives npos and erases the whole piece. The next
      // search then gives npos too, and npos + 1 is 0, so the second erase stays in range.
      id.erase(0, id.find_first_not_of(' '));
      id.erase(id.find_last_not_of(' ') + 1);
      if (!id.empty()) out.push_back(id);
      start = comma + 1;
    }
  }
  return out;
}

}  // namespace

SocialStandIn::Script SocialStandIn::Script::read(FixtureSection section) {
  Script script;
  section.only({"supported", "account", "sessionOpen", "openSession", "me", "friends", "requestDialog", "trophyObject",
                "delayMs"});
  section.flag("supported", script.supported);
  if (section.has("account")) script.account = readPerson(section.object("account"));
  section.flag("sessionOpen", script.sessionOpen);
  section.choice("openSession", script.openSession, {"success", "cancel", "error"});
  section.choice("me", script.me, {"account", "error", "silent"});
  for (FixtureSection entry : section.list("friends")) script.friends.push_back(readPerson(entry));
  // Takes two forms: the text "all" or "cancel", or an object such as {"choose": ["12", 34]},
  // whose ids may be texts or numbers and are kept as texts.
  if (section.has("requestDialog")) {
    const json& dialog = section.value("requestDialog");
    if (dialog.is_object()) {
      FixtureSection choice = section.object("requestDialog");
      choice.only({"choose"});
      const json& ids = choice.value("choose");
      if (!ids.is_array()) {
        choice.fail("choose", "must be a list of ids");
      } else {
        for (const auto& id : ids) {
          const std::string text = idText(id);
          if (text.empty()) {
            choice.fail("choose", "must be a list of ids");
            break;
          }
          script.choose.push_back(text);
        }
      }
      // The text form does not accept this word, so "choose" marks the object form alone and tells
      // dialogAnswer to use the listed ids.
      script.requestDialog = "choose";
    } else {
      section.choice("requestDialog", script.requestDialog, {"all", "cancel"});
    }
  }
  section.choice("trophyObject", script.trophyObject, {"id", "error"});
  section.number("delayMs", script.delayMs);
  return script;
}

SocialStandIn::SocialStandIn() : SocialStandIn(Script{}) {}

// The parameter has been moved from by the time sessionOpen_ is set, so the flag is read from
// script_. That relies on script_ being declared before sessionOpen_ in the class.
SocialStandIn::SocialStandIn(Script script, std::shared_ptr<ServiceJournal> journal)
    : StandIn("social", std::move(journal)), script_(std::move(script)), sessionOpen_(script_.sessionOpen) {}

void SocialStandIn::init(const std::string& appId) { journalCall("init", Args::array({appId})); }

void SocialStandIn::status(const std::string& text) {
  later(0, "status", [this, text] {
    journalReport("status", Args::array({text}));
    listener_.status(text);
  });
}

// The call name is both the journal's report name and the switch for the flag: a successful
// "requestPublish" is answered without touching sessionOpen_.
void SocialStandIn::answerSession(const std::string& call, SessionResult result, SessionAnswer answer) {
  later(script_.delayMs, "session", [this, call, result, answer = std::move(answer)] {
    const std::string text = result == SessionResult::Error ? "the session could not be opened" : "";
    // Set before the answer runs, so the callback can already send graph requests. Until this step
    // isSessionOpen keeps its earlier value.
    if (call == "openSession" && result == SessionResult::Success) sessionOpen_ = true;
    Args args = Args::array({sessionResultName(result)});
    if (!text.empty()) args.push_back(text);
    journalReport(call, std::move(args));
    answer(result, text);
    if (call == "openSession" && result == SessionResult::Success) status("session opened");
  });
}

void SocialStandIn::openSessionWithReadPermissions(const std::vector<std::string>& permissions, SessionAnswer answer) {
  journalCall("openSession", Args::array({Args(permissions)}));
  // Error is the starting value, so an unsupported network fails whatever the script says about
  // opening.
  SessionResult result = SessionResult::Error;
  if (script_.supported && script_.openSession == "success") result = SessionResult::Success;
  if (script_.supported && script_.openSession == "cancel") result = SessionResult::Cancelled;
  answerSession("openSession", result, std::move(answer));
}

void SocialStandIn::requestPublishPermissions(const std::vector<std::string>& permissions, SessionAnswer answer) {
  journalCall("requestPublish", Args::array({Args(permissions)}));
  answerSession("requestPublish", sessionOpen_ ? SessionResult::Success : SessionResult::Error, std::move(answer));
}

void SocialStandIn::closeSessionAndClearToken() {
  journalCall("closeSession");
  // Remembered so that closing twice reports "session closed" once.
  const bool wasOpen = sessionOpen_;
  sessionOpen_ = false;
  if (wasOpen) status("session closed");
}

// Checks the session first, then the method, then the path. No value means the request stays
// unanswered, which is different from an error reply.
std::optional<json> SocialStandIn::reply(const std::string& pathIn, const std::string& method) {
  if (!script_.supported || !sessionOpen_) return errorReply("no open session");
  // Slashes at both ends are trimmed from a copy, so "/me/" matches "me", while the error for an
  // unknown path still quotes the path as it was given.
  std::string path = pathIn;
  while (!path.empty() && path.front() == '/') path.erase(0, 1);
  while (!path.empty() && path.back() == '/') path.pop_back();
  // Every path is accepted here and gets the next id, "1", then "2" and so on. Only paths under
  // "me/objects/" can be refused, and a refusal uses up no id.
  if (method == "POST") {
    if (path.rfind("me/objects/", 0) == 0 && script_.trophyObject == "error")
      return errorReply("the object was refused");
    return json{{"id", std::to_string(nextObjectId_++)}};
  }
  if (method != "GET") return errorReply(fmt::format("no method {}", method));
  if (path == "me") {
    if (script_.me == "silent") return std::nullopt;
    if (script_.me == "error" || !script_.account) return errorReply("the account could not be read");
    return json{{"id", script_.account->id}, {"first_name", script_.account->firstName}};
  }
  if (path == "me/friends") {
    json data = json::array();
    for (const auto& person : script_.friends) data.push_back({{"id", person.id}, {"first_name", person.firstName}});
    return json{{"data", data}};
  }
  return errorReply(fmt::format("no such path {}", pathIn));
}

void SocialStandIn::graphRequest(const std::string& path, const json& parameters, const std::string& method,
                                 ReplyAnswer answer) {
  journalCall("graph", Args::array({path, ServiceJournal::ordered(parameters), method}));
  // Run now and not in the queued step, so new object ids follow the order of the requests.
  std::optional<json> answered = reply(path, method);
  // A silent request leaves its call line in the journal with no report after it.
  if (!answered) return;
  later(script_.delayMs, "graph", [this, path, answered = *answered, answer = std::move(answer)] {
    journalReport("graph", Args::array({path, ServiceJournal::ordered(answered)}));
    answer(answered);
  });
}

// No value means the dialog gives no answer, which covers a closed session, a cancelled request
// and a choice that leaves nobody.
std::optional<json> SocialStandIn::dialogAnswer(const std::string& name, const json& parameters) const {
  if (!script_.supported || !sessionOpen_) return std::nullopt;
  // Only the several-friends request (the one with a title) answers.
  if (name != "apprequests" || !parameters.is_object() || !parameters.contains("title")) return std::nullopt;
  if (script_.requestDialog == "cancel") return std::nullopt;
  std::vector<std::string> chosen;
  if (script_.requestDialog == "choose") {
    chosen = script_.choose;
  } else {
    for (const auto& person : script_.friends) chosen.push_back(person.id);
  }
  // Applies to the scripted ids as well as to the whole friends list.
  const std::vector<std::string> excluded = excludedIds(parameters);
  std::erase_if(
      chosen, [&](const std::string& id) { return std::find(excluded.begin(), excluded.end(), id) != excluded.end(); });
  if (chosen.empty()) return std::nullopt;
  std::string params;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    // The brackets are percent-encoded and the numbers count the ids left after the exclusion, so
    // they have no gaps: 12 and 34 give "to%5B0%5D=12&to%5B1%5D=34".
    params += fmt::format("{}to%5B{}%5D={}", i ? "&" : "", i, chosen[i]);
  }
  return json{{"params", params}};
}

void SocialStandIn::dialog(const std::string& name, const json& parameters, ReplyAnswer answer) {
  journalCall("dialog", Args::array({name, ServiceJournal::ordered(parameters)}));
  std::optional<json> answered = dialogAnswer(name, parameters);
  if (!answered) return;
  later(script_.delayMs, "dialog", [this, name, answered = *answered, answer = std::move(answer)] {
    journalReport("dialog", Args::array({name, ServiceJournal::ordered(answered)}));
    // The answer may be null: ServiceCallback then skips the call, and the report above is
    // journaled all the same.
    answer(answered);
  });
}

}  // namespace platform
