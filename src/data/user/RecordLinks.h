// The player's record's links to the online services, trophies, tutorials and art, filled at
// start-up by those parts of the game; each link not filled answers a quiet default.
#pragma once

#include "data/user/RecordAds.h"
#include "data/user/RecordAnalytics.h"
#include "data/user/RecordDisplay.h"
#include "data/user/RecordLogs.h"
#include "data/user/RecordSocial.h"
#include "data/user/RecordSync.h"
#include "data/user/RecordTrophies.h"
#include "data/user/RecordTutorials.h"

namespace pelloria {

class RecordLinks {
 public:
  // The links in force; an unset link is a default that does nothing (a full synchronisation
  // ends at once in an error, so the start screen is never kept waiting).
  static RecordSync& sync();
  static RecordLogs& logs();
  static RecordSocial& social();
  static RecordAds& ads();
  static RecordAnalytics& analytics();
  static RecordTrophies& trophies();
  static RecordTutorials& tutorials();
  static RecordDisplay& display();

  // Each setter takes a link that outlives its use (none goes back to the default).
  static void setSync(RecordSync* link);
  static void setLogs(RecordLogs* link);
  static void setSocial(RecordSocial* link);
  static void setAds(RecordAds* link);
  static void setAnalytics(RecordAnalytics* link);
  static void setTrophies(RecordTrophies* link);
  static void setTutorials(RecordTutorials* link);
  static void setDisplay(RecordDisplay* link);

  // Every link back to its default (a new run, or a test starting over).
  static void reset();
};

}  // namespace pelloria
