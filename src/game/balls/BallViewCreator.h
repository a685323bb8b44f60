// Which art and which burst each ball kind gets, made by class name from the asset libraries.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Clip;
class DisplayObject;
}  // namespace platform

namespace pelloria {

class Ball;

class BallViewCreator {
 public:
  // The class name of a ball's art: the special kinds by class, a colour ball by its layers
  // left and its colour; empty for no ball or a colour outside 2 to 10.
  static std::string viewClassName(const Ball* ball);
  // The ball's clip, or none for no ball and for a ball without art.
  static std::shared_ptr<platform::Clip> createView(const Ball* ball);

  // The burst shown when the ball is destroyed or hit, and when it explodes.
  static std::string destroyEffectClassName(const Ball* ball);
  static std::shared_ptr<platform::Clip> createDestroyEffect(const Ball* ball);
  static std::string explosionEffectClassName(const Ball* ball);
  static std::shared_ptr<platform::Clip> createExplosionEffect(const Ball* ball);

  // The plain art of a colour.
  static std::shared_ptr<platform::Clip> createRegularBall(int color);
  // The colour's word in the art's class names ("LightBlue"); empty outside 2 to 10.
  static std::string colorWord(int color);

  // A new clip of the class; art drawn as a plain graphic comes wrapped in a clip of one
  // frame, so every caller gets a timeline. None (traced) when no class has that name.
  static std::shared_ptr<platform::Clip> createClip(std::string_view className);
};

}  // namespace pelloria
