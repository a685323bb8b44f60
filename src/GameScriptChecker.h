// The game's answers to a script's `expect` lines: the screen and popups on show, the texts on
// the stage, the player's record as the game holds it and as its stores hold it on disk, the
// level being played and the trace. It only reads the game.
//
//   expect screen NAME              the class of the current screen
//   expect popup NAME | none        the top popup or overlay on show, or none at all
//   expect text TEXT                a text field on show on the stage's area shows TEXT (blanks
//                                   folded)
//   expect record FIELD OP VALUE    the record in memory; OP is = != < <= > >=
//   expect saved FIELD OP VALUE     the same fields, read back from the stores on disk
//   expect trace TEXT               a trace line holding TEXT after the one the previous
//                                   `expect trace` found (or since it looked, when it failed)
//   expect journal SERVICE TEXT     a line of the service's journal holds TEXT (its file with
//                                   --services, else the memory recorder): analytics, adverts,
//                                   social, billing, pages or server
// Record fields: cheese, lives, stars E-L, score E-L, passed E-L, booster ID, upgrade ID,
// tutorial ID, and of the level being played shots and state (not saved), the friends and the
// mail (the messages in the mailbox; neither saved). E-L counts from 1.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/InputScript.h"

namespace pelloria {

class GameScriptChecker : public platform::ScriptChecker {
 public:
  GameScriptChecker();

  std::string prepare(const platform::ScriptExpectation& expectation) override;
  platform::ScriptVerdict check(const platform::ScriptExpectation& expectation) override;

  // The class name of an object without its namespaces ("MainScreen").
  static std::string className(const void* object, const std::type_info& type);

 private:
  // One verb of `expect` lines: what it accepts, and how it is answered.
  struct Verb {
    std::string_view name;
    // Empty when the words after the verb are right, else why not.
    std::function<std::string(const platform::ScriptExpectation&)> prepare;
    std::function<platform::ScriptVerdict(const platform::ScriptExpectation&)> check;
  };
  const Verb* findVerb(std::string_view name) const;

  platform::ScriptVerdict checkScreen(const platform::ScriptExpectation& e) const;
  platform::ScriptVerdict checkPopup(const platform::ScriptExpectation& e) const;
  platform::ScriptVerdict checkText(const platform::ScriptExpectation& e) const;
  platform::ScriptVerdict checkRecord(const platform::ScriptExpectation& e, bool saved) const;
  std::string prepareTrace(const platform::ScriptExpectation& e);
  platform::ScriptVerdict checkTrace(const platform::ScriptExpectation& e);
  static std::string prepareJournal(const platform::ScriptExpectation& e);
  static platform::ScriptVerdict checkJournal(const platform::ScriptExpectation& e);

  // Every verb, in one table.
  std::vector<Verb> verbs_;
  // The trace lines before this one were passed by the previous `expect trace`.
  std::size_t traceMark_ = 0;
};

}  // namespace pelloria
