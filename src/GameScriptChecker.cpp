// The game's answers to a script's `expect` lines.
#include "GameScriptChecker.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <typeinfo>

#include "data/DataTypes.h"
#include "data/JsonFields.h"
#include "data/boosters/BoosterType.h"
#include "data/hamster/upgrade/Upgrade.h"
#include "data/hamster/upgrade/types/UpgradeType.h"
#include "data/lives/LifeUpgradeType.h"
#include "data/messages/MessagesManager.h"
#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/services/OutsideServices.h"
#include "platform/store/LocalStore.h"
#include "screens/AbstractPopupScreen.h"
#include "screens/ScreenManager.h"
#include "screens/tutorial/CustomTutorialView.h"
#include "tarnquill/utils/EnumCodes.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {

using nlohmann::json;
using platform::ScriptExpectation;
using platform::ScriptVerdict;

namespace {

// The whole text must be one number. "-3" passes; an empty text, "+5", "12x" and a number too big
// for int fail. On "12x" the 12 is still written to out, so callers must go by the result.
bool toInt(std::string_view s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// "E-L" counted from 1, as level files are named, into indices from 0.
bool toLevel(std::string_view s, int& experiment, int& level) {
  // Splits at the first dash: "2-13" gives experiment 1 and level 12. "-1-2" fails on its empty
  // first part, and "1--2" fails because -2 is below 1.
  const auto dash = s.find('-');
  if (dash == std::string_view::npos) return false;
  if (!toInt(s.substr(0, dash), experiment) || !toInt(s.substr(dash + 1), level)) return false;
  if (experiment < 1 || level < 1) return false;
  --experiment;
  --level;
  return true;
}

// Runs of blanks become one space; none at either end.
std::string foldBlanks(std::string_view text) {
  // A blank is only noted, and written when the next letter comes, so blanks at the end are never
  // written. Those at the start are not noted, since out is still empty: "  Level \n 3 " becomes
  // "Level 3".
  std::string out;
  bool blank = false;
  for (char c : text) {
    // The cast matters for bytes above 127, as in UTF-8 text: isspace is undefined for a negative
    // char.
    if (std::isspace(static_cast<unsigned char>(c))) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// With 15 items and the usual limit, 12 are listed, followed by " and 3 more". Callers that want
// the full list pass the item count as the limit.
std::string joined(const std::vector<std::string>& items, std::size_t most = 12) {
  if (items.empty()) return "none";
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < most; ++i) out += (i ? ", " : "") + items[i];
  if (items.size() > most) out += fmt::format(" and {} more", items.size() - most);
  return out;
}

ScriptVerdict verdict(bool passed, std::string expected, std::string found) {
  return {passed, std::move(expected), std::move(found)};
}

// ---- Record fields --------------------------------------------------------------------------

// What `record` and `saved` lines compare.
struct Query {
  std::string fieldName;
  std::string argText;  // "1-1", "11", or empty
  int experiment = 0;   // from 0, for level fields
  int level = 0;
  int id = 0;  // for id fields
  std::string op;
  int value = 0;
  // Serves both sides of a verdict: the expected side gets the script's operator and value, the
  // found side "=" and the value read, as in "record stars 1-1 >= 2" against "record stars 1-1 =
  // 1".
  std::string describe(std::string_view verb, std::string_view op2, int value2) const {
    return fmt::format("{} {}{}{} {} {}", verb, fieldName, argText.empty() ? "" : " ", argText, op2, value2);
  }
};

// The stores as their files hold them now.
struct Stored {
  std::optional<json> profile;  // the encoded player record
  std::optional<json> tutorials;
};

// A value or, when there is none, why not.
struct Reading {
  // An empty value means the field could not be read, which is kept apart from a value of 0. Then,
  // and only then, is why filled in.
  std::optional<int> value;
  std::string why;
};
Reading none(std::string why) { return {std::nullopt, std::move(why)}; }

// One row of the field table. The arg kind tells parseQuery() how to read the word after the name,
// and live and saved are the two ways checkRecord() gets the value.
struct RecordField {
  enum class Arg { None, Level, Id };
  std::string_view name;
  Arg arg;
  std::function<Reading(const Query&)> live;
  // Null for a field the stores do not keep.
  std::function<Reading(const Stored&, const Query&)> saved;
};

// Null when there is no current player, so the live readers that use it test it first.
User* user() { return ProfileManager::currentUser; }

// The reader is a plain function pointer, so the lambdas passed in from the table must not capture
// anything. It is called only once the level has been found.
Reading liveLevel(const Query& q, int (*read)(const LevelProgress&)) {
  if (!user()) return none("no player record");
  const LevelProgress* level = user()->getLevelProgress(q.experiment, q.level);
  if (!level) return none("no level " + q.argText);
  return {read(*level), {}};
}

// The result points into s, so it is valid only as long as s is. Null stands for no file content,
// no profile entry, or an entry that is not an object.
const json* storedProfile(const Stored& s) {
  if (!s.profile) return nullptr;
  auto it = s.profile->find(ProfileManager::PROFILE_KEY);
  return it != s.profile->end() && it->is_object() ? &*it : nullptr;
}

// Returns the first entry whose key holds the value. A null or non-array list gives null, so calls
// can be nested as findEntry(member(...), ...) with a single test at the end.
const json* findEntry(const json* list, std::string_view key, int value) {
  if (!list || !list->is_array()) return nullptr;
  for (const auto& entry : *list) {
    if (entry.is_object() && JsonFields::asInt(entry.value(std::string(key), json())) == value) return &entry;
  }
  return nullptr;
}

// Passes null through like findEntry(), so a missing step in a path ends as null instead of a
// crash.
const json* member(const json* record, const char* key) {
  if (!record || !record->is_object()) return nullptr;
  auto it = record->find(key);
  return it == record->end() ? nullptr : &*it;
}

// Walks from the profile to the experiment by "type" and then to the level by "level", both
// counted from 0: "1-3" looks for type 0 and level 2. With passed set, the number read becomes 1
// if above 0, otherwise 0.
Reading savedLevel(const Stored& s, const Query& q, const char* key, bool passed = false) {
  const json* profile = storedProfile(s);
  if (!profile) return none("no saved profile");
  const json* experiment = findEntry(member(profile, "experiments"), "type", q.experiment);
  const json* level = experiment ? findEntry(member(experiment, "levels"), "level", q.level) : nullptr;
  if (!level) return none("no saved level " + q.argText);
  const int v = JsonFields::readInt(*level, key);
  return {passed ? (v > 0 ? 1 : 0) : v, {}};
}

// Ids from LifeUpgradeType::startId on are life upgrades, which are looked up in DataTypes and
// then asked of the user. Lower ids are the user's own upgrades. An unknown id gives a reason, not
// 0.
Reading liveUpgrade(const Query& q) {
  if (!user()) return none("no player record");
  if (q.id >= LifeUpgradeType::startId) {
    const LifeUpgradeType* life = DataTypes::instance ? DataTypes::instance->getLifeUpgradeById(q.id) : nullptr;
    if (!life) return none(fmt::format("no life upgrade {}", q.id));
    return {user()->hasLifeUpgrade(life) ? 1 : 0, {}};
  }
  const Upgrade* upgrade = user()->getUpgradeById(q.id);
  if (!upgrade) return none(fmt::format("no upgrade {}", q.id));
  return {upgrade->isBought() ? 1 : 0, {}};
}

Reading savedUpgrade(const Stored& s, const Query& q) {
  const json* profile = storedProfile(s);
  if (!profile) return none("no saved profile");
  if (q.id >= LifeUpgradeType::startId) {
    const json* list = member(profile, "lifeUpgrades");
    // Life upgrades are saved as a plain list of ids. A missing list counts as not held, so it
    // reads 0 and not as an error.
    const bool held = list && list->is_array() && std::any_of(list->begin(), list->end(), [&](const json& v) {
                        return JsonFields::asInt(v) == q.id;
                      });
    return {held ? 1 : 0, {}};
  }
  // Other upgrades are not saved under their id. It is split into the hamster, found by its
  // "type", and the places of the branch and the upgrade in nested arrays.
  const UpgradeType::Codes codes = UpgradeType::decodeId(q.id);
  const json* hamster = findEntry(member(profile, "hamsters"), "type", codes.hamster);
  if (!hamster) return none(fmt::format("no saved hamster {}", codes.hamster));
  // A negative branch means the id stands for the hamster itself, so its own "bought" flag
  // answers.
  if (codes.branch < 0) return {JsonFields::readBool(*hamster, "bought") ? 1 : 0, {}};
  const json* branches = member(hamster, "branches");
  if (!branches || !branches->is_array() || codes.branch >= static_cast<int>(branches->size()))
    return none(fmt::format("no saved upgrade {}", q.id));
  const json& levels = (*branches)[static_cast<std::size_t>(codes.branch)];
  // The range is tested before indexing, because operator[] on a constant json array does not
  // check its index.
  if (!levels.is_array() || codes.upgrade < 0 || codes.upgrade >= static_cast<int>(levels.size()))
    return none(fmt::format("no saved upgrade {}", q.id));
  return {JsonFields::readBool(levels[static_cast<std::size_t>(codes.upgrade)], "bought") ? 1 : 0, {}};
}

Reading liveBooster(const Query& q) {
  if (!user()) return none("no player record");
  // Ids from kind x 400 on are boosters friends gave for one level.
  if (q.id >= 400) {
    // Such an id is not checked against DataTypes; one that is missing, or has no object behind
    // it, reads as 0.
    const auto& given = user()->boostersForLevels();
    auto it = given.find(q.id);
    return {it == given.end() || !it->second ? 0 : it->second->amount, {}};
  }
  // An unknown id is reported, so that a mistyped one is not taken for a booster with none left. A
  // known booster the player does not hold reads 0 below.
  if (!DataTypes::instance || !DataTypes::instance->getBoosterType(q.id))
    return none(fmt::format("no booster {}", q.id));
  auto it = user()->boosters().find(q.id);
  return {it == user()->boosters().end() ? 0 : it->second, {}};
}

// A booster without an entry reads as 0. The id is not checked against DataTypes here, so an
// unknown one reads 0 as well.
Reading savedBooster(const Stored& s, const Query& q) {
  const json* profile = storedProfile(s);
  if (!profile) return none("no saved profile");
  const json* entry = findEntry(member(profile, "boosters"), "type", q.id);
  return {entry ? JsonFields::readInt(*entry, "amount") : 0, {}};
}

Reading liveTutorial(const Query& q) {
  const Tutorial* tutorial = TutorialManager::instance ? TutorialManager::instance->getTutorial(q.id) : nullptr;
  if (!tutorial) return none(fmt::format("no tutorial {}", q.id));
  return {tutorial->active() ? 1 : 0, {}};
}

// Reads the tutorials' own store, not the profile. A tutorial without an entry gives a reason,
// unlike a booster, where a missing entry means 0.
Reading savedTutorial(const Stored& s, const Query& q) {
  const json* list = s.tutorials ? member(&*s.tutorials, TutorialManager::STORE_KEY) : nullptr;
  if (!list) return none("no saved tutorials");
  const json* entry = findEntry(list, "id", q.id);
  if (!entry) return none(fmt::format("no saved tutorial {}", q.id));
  return {JsonFields::readBool(*entry, "active") ? 1 : 0, {}};
}

// Gives a reason unless a level manager with a current level exists, so read() can count on both.
Reading liveLevelPlayed(int (*read)(const LevelManager&)) {
  const LevelManager* level = LevelManager::instance;
  if (!level || !level->currentLevelProgress) return none("no level being played");
  return {read(*level), {}};
}

using Arg = RecordField::Arg;

// Every field of `record` and `saved` lines.
const std::vector<RecordField> kRecordFields = {
    {"cheese", Arg::None,
     [](const Query&) {
       return user() ? Reading{user()->cheeseAmount(), {}} : none("no player record");
     },
     [](const Stored& s, const Query&) {
       const json* p = storedProfile(s);
       if (!p) return none("no saved profile");
       // The balance is not saved as one number but worked out from three: 50 held, 20 purchased
       // and 30 spent give 40.
       return Reading{JsonFields::readInt(*p, "cheese") + JsonFields::readInt(*p, "cheesePurchased") -
                          JsonFields::readInt(*p, "cheeseSpent"),
                      {}};
     }},
    // The lives as held, without the refill by time (reading must not change them).
    {"lives", Arg::None,
     [](const Query&) {
       return user() ? Reading{user()->storedLives(), {}} : none("no player record");
     },
     [](const Stored& s, const Query&) {
       const json* p = storedProfile(s);
       return p ? Reading{JsonFields::readInt(*p, "lives"), {}} : none("no saved profile");
     }},
    {"stars", Arg::Level,
     [](const Query& q) { return liveLevel(q, [](const LevelProgress& l) { return l.maxStars(); }); },
     [](const Stored& s, const Query& q) { return savedLevel(s, q, "stars"); }},
    {"score", Arg::Level,
     [](const Query& q) { return liveLevel(q, [](const LevelProgress& l) { return l.scores(); }); },
     [](const Stored& s, const Query& q) { return savedLevel(s, q, "scores"); }},
    {"passed", Arg::Level,
     [](const Query& q) { return liveLevel(q, [](const LevelProgress& l) { return l.isPassed() ? 1 : 0; }); },
     [](const Stored& s, const Query& q) { return savedLevel(s, q, "scores", true); }},
    {"booster", Arg::Id, liveBooster, savedBooster},
    {"upgrade", Arg::Id, liveUpgrade, savedUpgrade},
    {"tutorial", Arg::Id, liveTutorial, savedTutorial},
    {"shots", Arg::None,
     [](const Query&) { return liveLevelPlayed([](const LevelManager& l) { return l.shotsFired(); }); }, nullptr},
    {"state", Arg::None,
     [](const Query&) { return liveLevelPlayed([](const LevelManager& l) { return tarnquill::toCode(l.state); }); },
     nullptr},
    {"friends", Arg::None,
     [](const Query&) {
       return user() ? Reading{static_cast<int>(user()->friends().size()), {}} : none("no player record");
     },
     nullptr},
    {"mail", Arg::None,
     [](const Query&) {
       // No messages manager counts as no mail, so the field always has a value.
       return Reading{MessagesManager::exists() ? static_cast<int>(MessagesManager::instance().messages().size()) : 0,
                      {}};
     },
     nullptr},
};

const std::vector<std::string_view> kOps = {"=", "!=", "<", "<=", ">", ">="};

// Whatever is not one of the first five operators is taken as ">=". parseQuery() must therefore
// have checked the operator against kOps.
bool compare(int a, std::string_view op, int b) {
  if (op == "=") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  return a >= b;
}

// Reads "FIELD [ARG] OP VALUE"; empty `why` when it is right.
std::optional<std::pair<const RecordField*, Query>> parseQuery(const ScriptExpectation& e, bool saved,
                                                               std::string& why) {
  // For "lives >= 3" the operator is at word 1, for "stars 1-1 >= 2" at word 2, which is what `at`
  // keeps. The field pointer returned points into kRecordFields, which is never changed, so it
  // outlives the call.
  const auto& w = e.words;
  const char* usage = saved ? "expect saved FIELD OP VALUE" : "expect record FIELD OP VALUE";
  if (w.empty()) {
    why = fmt::format("{} needs a field", usage);
    return std::nullopt;
  }
  const auto& fields = kRecordFields;
  auto field = std::find_if(fields.begin(), fields.end(), [&](const RecordField& f) { return f.name == w[0]; });
  if (field == fields.end()) {
    std::vector<std::string> names;
    for (const auto& f : fields) names.emplace_back(f.name);
    why = fmt::format("unknown field \"{}\" (known: {})", w[0], joined(names, names.size()));
    return std::nullopt;
  }
  // An empty saved function marks a field of the running game only, such as "shots". Refusing it
  // here lets checkRecord() call saved without a test.
  if (saved && !field->saved) {
    why = fmt::format("the field \"{}\" is not saved", w[0]);
    return std::nullopt;
  }
  Query q;
  q.fieldName = w[0];
  std::size_t at = 1;
  if (field->arg != RecordField::Arg::None) {
    const bool isLevel = field->arg == RecordField::Arg::Level;
    // The order of the tests matters: the word count comes first so that w[1] exists, and the sign
    // of the id is looked at only after toInt() has set it.
    if (w.size() < 2 || !(isLevel ? toLevel(w[1], q.experiment, q.level) : toInt(w[1], q.id)) ||
        (!isLevel && q.id < 0)) {
      why = fmt::format("the field \"{}\" needs {}", w[0], isLevel ? "a level E-L (from 1-1)" : "an id of 0 or more");
      return std::nullopt;
    }
    q.argText = w[1];
    at = 2;
  }
  // The exact count comes first, so both words exist when they are read, and extra words at the
  // end are refused too.
  if (w.size() != at + 2 || std::find(kOps.begin(), kOps.end(), w[at]) == kOps.end() || !toInt(w[at + 1], q.value)) {
    why = fmt::format("{} needs an operator (= != < <= > >=) and a whole number after \"{}{}{}\"", usage, q.fieldName,
                      q.argText.empty() ? "" : " ", q.argText);
    return std::nullopt;
  }
  q.op = w[at];
  return std::make_pair(&*field, q);
}

// ---- The stage ------------------------------------------------------------------------------

// Visible here: it and every parent visible, not faded out altogether, and on the stage's area
// (a page slid off to the side is not).
bool shows(const platform::DisplayObject& object, const platform::Stage& stage) {
  // Alphas multiply up the parents: 0.1 inside 0.05 gives 0.005 and counts as hidden, though
  // neither is that low by itself.
  double alpha = 1;
  for (const platform::DisplayObject* o = &object; o; o = o->parent()) {
    if (!o->visible()) return false;
    alpha *= o->alpha();
  }
  if (alpha <= 0.01) return false;
  // The bounds are taken in the stage's coordinates. A partial overlap is enough, but touching an
  // edge is not: x -100 with width 100 ends at 0 and does not show.
  const platform::Rect b = object.getBounds(&stage);
  return b.x < stage.stageWidth() && b.y < stage.stageHeight() && b.x + b.width > 0 && b.y + b.height > 0;
}

// An invisible object ends its whole branch at once. Alpha and position are tested only at the
// text fields, where shows() climbs the parents again. Text fields return before the container
// test, so nothing inside them is walked.
void collectTexts(const platform::DisplayObject& object, const platform::Stage& stage, std::vector<std::string>& out) {
  if (!object.visible()) return;
  if (auto* bitmapText = dynamic_cast<const ZtTextField*>(&object)) {
    if (shows(object, stage)) out.push_back(foldBlanks(bitmapText->text()));
    return;
  }
  if (auto* nativeText = dynamic_cast<const platform::TextField*>(&object)) {
    if (shows(object, stage)) out.push_back(foldBlanks(nativeText->text()));
    return;
  }
  if (auto* container = dynamic_cast<const platform::Container*>(&object)) {
    for (const auto& child : container->children()) collectTexts(*child, stage, out);
  }
}

// An empty result matches no class name, so the check fails unless exactly one word was given.
std::string wordOrNone(const ScriptExpectation& e) { return e.words.size() == 1 ? e.words[0] : std::string(); }

}  // namespace

// Gives the class name without namespaces: "pelloria::SomeScreen" becomes "SomeScreen". Callers
// pass typeid of the dereferenced pointer, which is the object's real class and not the declared
// one.
std::string GameScriptChecker::className(const void* object, const std::type_info& type) {
  if (!object) return "none";
  int status = 0;
  // The demangled name is allocated with malloc, so it has to be released with free and not
  // delete.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // If demangling fails, the raw type name is used, so a verdict still has something to print.
  std::string full = status == 0 && name ? name.get() : type.name();
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

// Each verb has a prepare function, which returns an error text or an empty string when the line
// is right, and a check function, which gives the verdict. The small factories build the common
// prepare functions. They capture usage as a string_view, which stays valid because only literals
// are passed in.
GameScriptChecker::GameScriptChecker() {
  auto oneName = [](std::string_view usage) {
    return [usage](const ScriptExpectation& e) {
      return e.words.size() == 1 ? std::string() : fmt::format("{} takes one name", usage);
    };
  };
  auto someText = [](std::string_view usage) {
    return [usage](const ScriptExpectation& e) {
      return e.text.empty() ? fmt::format("{} needs a text", usage) : std::string();
    };
  };
  auto aQuery = [](bool saved) {
    return [saved](const ScriptExpectation& e) {
      std::string why;
      // Parsed only for the error text; checkRecord() parses the line again when it runs.
      parseQuery(e, saved, why);
      return why;
    };
  };
  // The verbs of `expect` lines: one row each.
  verbs_ = {
      {"screen", oneName("expect screen NAME"), [this](const ScriptExpectation& e) { return checkScreen(e); }},
      {"popup", oneName("expect popup NAME|none"), [this](const ScriptExpectation& e) { return checkPopup(e); }},
      {"text", someText("expect text TEXT"), [this](const ScriptExpectation& e) { return checkText(e); }},
      {"record", aQuery(false), [this](const ScriptExpectation& e) { return checkRecord(e, false); }},
      {"saved", aQuery(true), [this](const ScriptExpectation& e) { return checkRecord(e, true); }},
      {"trace", [this](const ScriptExpectation& e) { return prepareTrace(e); },
       [this](const ScriptExpectation& e) { return checkTrace(e); }},
      {"journal", [](const ScriptExpectation& e) { return prepareJournal(e); },
       [](const ScriptExpectation& e) { return checkJournal(e); }},
  };
}

// The pointer leads into verbs_, so the list must not change while it is in use.
const GameScriptChecker::Verb* GameScriptChecker::findVerb(std::string_view name) const {
  auto it = std::find_if(verbs_.begin(), verbs_.end(), [&](const Verb& v) { return v.name == name; });
  return it == verbs_.end() ? nullptr : &*it;
}

// Returns the fault in the line, or an empty text when it can be checked. For trace lines it also
// has an effect: the capture has to start before the lines that a later check looks for.
std::string GameScriptChecker::prepare(const ScriptExpectation& expectation) {
  const Verb* verb = findVerb(expectation.verb);
  if (!verb) {
    std::vector<std::string> names;
    for (const auto& v : verbs_) names.emplace_back(v.name);
    return fmt::format("unknown expectation \"{}\" (known: {})", expectation.verb, joined(names, names.size()));
  }
  return verb->prepare(expectation);
}

ScriptVerdict GameScriptChecker::check(const ScriptExpectation& expectation) {
  const Verb* verb = findVerb(expectation.verb);
  if (!verb) return verdict(false, "expect " + expectation.verb, "no such expectation");
  return verb->check(expectation);
}

ScriptVerdict GameScriptChecker::checkScreen(const ScriptExpectation& e) const {
  const std::string want = wordOrNone(e);
  const auto* screens = ScreenManager::instance;
  // The conditional makes a temporary pointer, since one side is nullptr; binding it to a const
  // reference keeps it alive to the end of the function.
  const auto& screen = screens ? screens->currentScreen() : nullptr;
  // With no manager or no screen the name is "none", so "expect screen none" can pass.
  const std::string found = screen ? className(screen.get(), typeid(*screen)) : "none";
  return verdict(found == want, "screen " + want, "screen " + found);
}

ScriptVerdict GameScriptChecker::checkPopup(const ScriptExpectation& e) const {
  const std::string want = wordOrNone(e);
  // By their place on the stage, the top one first.
  std::vector<std::pair<int, std::string>> found;
  const auto* screens = ScreenManager::instance;
  // Without a live stage there are no positions to sort by, so nothing is collected and the result
  // reads "none".
  auto stage = ScreenManager::stage.lock();
  if (screens && stage) {
    for (const auto& popup : screens->popupsOnStage())
      found.emplace_back(stage->getChildIndex(popup->popupView().get()), className(popup.get(), typeid(*popup)));
    // The step-by-step tutorial is an overlay of its own, not a popup.
    const auto& custom = screens->customTutorialView;
    // It counts only as a direct child of the stage, because its child index is compared with
    // those of the popups.
    if (custom && custom->viewComponent && custom->viewComponent->parent() == stage.get())
      found.emplace_back(stage->getChildIndex(custom->viewComponent.get()), className(custom.get(), typeid(*custom)));
  }
  // A higher child index is drawn later and so lies on top.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string shown;
  for (const auto& [index, name] : found) shown += (shown.empty() ? "" : " over ") + name;
  // "none" asks for no popup at all. For a name, only the topmost one has to match; those beneath
  // it appear in the message, as in "popup A over B".
  const bool passed = want == "none" ? found.empty() : !found.empty() && found.front().second == want;
  return verdict(passed, "popup " + want, "popup " + (shown.empty() ? "none" : shown));
}

ScriptVerdict GameScriptChecker::checkText(const ScriptExpectation& e) const {
  // Wanted and shown texts are folded alike, so line breaks and double blanks make no difference.
  // The comparison is with a field's whole text, not a part of it.
  const std::string want = foldBlanks(e.text);
  std::vector<std::string> texts;
  if (auto stage = ScreenManager::stage.lock()) collectTexts(*stage, *stage, texts);
  // Empty fields are dropped so that they do not use up the 12 places in the message.
  texts.erase(std::remove(texts.begin(), texts.end(), std::string()), texts.end());
  const bool passed = std::find(texts.begin(), texts.end(), want) != texts.end();
  std::vector<std::string> quoted;
  for (const auto& t : texts) quoted.push_back("\"" + t + "\"");
  return verdict(passed, "a visible text \"" + want + "\"", "the texts " + joined(quoted));
}

ScriptVerdict GameScriptChecker::checkRecord(const ScriptExpectation& e, bool saved) const {
  std::string why;
  auto parsed = parseQuery(e, saved, why);
  const char* verb = saved ? "saved" : "record";
  if (!parsed) return verdict(false, std::string(verb) + " " + e.text, why);
  const auto& [field, q] = *parsed;
  Reading reading;
  if (saved) {
    // Both stores are read from disk anew for every check, so this sees what has been written and
    // not what the game holds in memory.
    Stored stored{platform::LocalStore::readFromDisk(ProfileManager::STORE_NAME),
                  platform::LocalStore::readFromDisk(TutorialManager::STORE_NAME)};
    reading = field->saved(stored, q);
  } else {
    reading = field->live(q);
  }
  const std::string expected = q.describe(verb, q.op, q.value);
  // A field that could not be read fails with its reason whatever the operator is, even "!=".
  if (!reading.value) return verdict(false, expected, reading.why);
  return verdict(compare(*reading.value, q.op, q.value), expected, q.describe(verb, "=", *reading.value));
}

std::string GameScriptChecker::prepareTrace(const ScriptExpectation& e) {
  if (e.text.empty()) return "expect trace TEXT needs a text";
  // From here on the trace lines are kept (and still printed) so that a check can look back.
  if (!platform::Trace::capturing()) {
    // The mark goes back to 0 only when the capture starts here. If it is already running, the
    // mark of the earlier checks stays.
    platform::Trace::startCapture(false);
    traceMark_ = 0;
  }
  return {};
}

ScriptVerdict GameScriptChecker::checkTrace(const ScriptExpectation& e) {
  const auto& lines = platform::Trace::captured();
  if (traceMark_ > lines.size()) traceMark_ = 0;  // the capture started over
  const std::size_t from = traceMark_;
  // Set to the end first, so a check that finds nothing also uses up the lines it has read. With
  // 10 lines and the mark at 4, a match at index 6 moves it to 7; without a match it becomes 10
  // and the message counts 6 lines.
  traceMark_ = lines.size();
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].find(e.text) != std::string::npos) {
      // The next check reads on from the line after this one, so that two lines of one frame
      // can be checked in their order.
      traceMark_ = i + 1;
      return verdict(true, {}, {});
    }
  }
  return verdict(false, "a trace line holding \"" + e.text + "\"",
                 fmt::format("none among the {} lines since the previous trace check", lines.size() - from));
}

namespace {

// The services whose journals a script can read.
constexpr std::array<std::string_view, 6> kJournals = {"analytics", "adverts", "social", "billing", "pages", "server"};

// The text after the service's word, its inner blanks as written.
std::string journalText(const ScriptExpectation& e) {
  // Works on the raw text because the split words have lost their spacing: "server  buy  item"
  // gives "buy  item". The result is empty when nothing but blanks follows the service.
  const std::string& all = e.text;
  const std::size_t start = all.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  const std::size_t afterWord = all.find_first_of(" \t", start);
  if (afterWord == std::string::npos) return {};
  const std::size_t text = all.find_first_not_of(" \t", afterWord);
  return text == std::string::npos ? std::string() : all.substr(text);
}

}  // namespace

// The empty test comes first so that words[0] exists. An unknown service is refused here, with the
// known ones listed, so a typo does not look like an empty journal later.
std::string GameScriptChecker::prepareJournal(const ScriptExpectation& e) {
  if (e.words.empty() || std::find(kJournals.begin(), kJournals.end(), e.words[0]) == kJournals.end()) {
    std::vector<std::string> names(kJournals.begin(), kJournals.end());
    return fmt::format("expect journal needs a service ({}) and a text", joined(names, names.size()));
  }
  if (journalText(e).empty()) return "expect journal SERVICE TEXT needs a text";
  return {};
}

// Relies on prepareJournal() having accepted the line, since words[0] is read without a test.
// Unlike a trace check it keeps no mark: each check searches all the lines, so an earlier line can
// match again and the order is not tested.
ScriptVerdict GameScriptChecker::checkJournal(const ScriptExpectation& e) {
  const std::string& service = e.words[0];
  const std::string text = journalText(e);
  const auto lines = platform::OutsideServices::journal().lines(service);
  for (const auto& line : lines) {
    if (line.find(text) != std::string::npos) return verdict(true, {}, {});
  }
  // The last line is quoted to show what the service did most recently. The empty case comes first
  // because back() needs at least one line.
  return verdict(false, fmt::format("a {} journal line holding \"{}\"", service, text),
                 lines.empty() ? std::string("no line")
                               : fmt::format("none among its {} lines, the last {}", lines.size(), lines.back()));
}

}  // namespace pelloria
