// The phone build of the application: its settings, the phone rule set, the build size, the
// asset libraries, the fonts, the social layer, the platform manager and quitting.
#pragma once

#include <memory>

#include "AbstractPelloria.h"

namespace pelloria {

class GameResources;

class PelloriaEmulator : public AbstractPelloria {
 public:
  explicit PelloriaEmulator(LaunchParameters launchParameters, platform::Renderer* renderer = nullptr);
  ~PelloriaEmulator() override;

  // Closes the application through the platform manager.
  void exit() override;

  // The stage taken at construction: the application object leaves the stage with the first
  // screen, so everything after the first stage reaches it through here.
  const std::shared_ptr<platform::Stage>& stageRef() const { return stage_; }

 protected:
  // The base's part, then build platform 1, touch, the stage, no cheats and the shop's page.
  void constructApplication() override;
  std::optional<platform::Rect> getBuildResolution() const override;
  // The five asset libraries, handed to the start screen.
  void loadResources() override;
  void secondPartLoad() override;
  void onLoaded() override;
  void initSocialManager(const LaunchParameters& parameters) override;
  void initDataTypes() override;
  void initInitializer() override;
  void initFonts() override;

  // The payment service; the base one does nothing.
  virtual void createPaymentManager();
  // Asks the billing service for the shop's prices, when a payment manager exists.
  virtual void loadPaymentsInfo();
  // The games catalogue, right after the payment service.
  void createMoreGamesManager();
  virtual void initPlatformManager();

  std::shared_ptr<platform::Stage> stage_;
  std::unique_ptr<GameResources> gameResources_;
};

}  // namespace pelloria
