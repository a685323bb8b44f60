// The application the platform starts: the phone build with the working billing, advert and
// analytics services.
#pragma once

#include "PelloriaEmulator.h"

namespace pelloria {

class Pelloria : public PelloriaEmulator {
 public:
  explicit Pelloria(LaunchParameters launchParameters, platform::Renderer* renderer = nullptr);
  ~Pelloria() override;

 protected:
  void initAnalyticsManager() override;
  void initAdManager() override;
  void createPaymentManager() override;
};

}  // namespace pelloria
