#pragma once
// The stage ambience: small details that move behind the fighters, stepped once per fight
// tick and never by timers or transitions, so they stand still whenever the fight does.
// - `overlay_ambient` (the street stages): leaves and newspapers drift from left of the
//   left wall across the street and vanish past the right wall; a can on the pavement hops
//   when a thrown fighter crashes down (ShakeHappen).
// - `overlay_audience` (the "Boxing Ring"): five rows of fans who bob or jump.
// - `overlay_dockAndWheel` (the "Pier"): the dock and its Ferris wheel, a turn in 3600 ticks.
// Every draw comes from the cosmetic random stream: the ambience never shifts a fight's draws.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/node.h"

namespace engine {
class Random;
}

namespace fight {

class overlay_ambient {
 public:
  struct Options {
    double leftWall = 0, rightWall = 0, streetY = 0;  // floor-layer coordinates
  };
  // One live object: "leaf", "newspaper" or "coke".
  struct Object {
    engine::display::NodePtr picture;
    std::string type;
    bool toRemove = false;
    int indexInArray = 0;  // its position in the list, kept equal to it
    // A leaf or a newspaper.
    double speedX = 0, targetX = 0, targetY = 0, r = 0, baseRotation = 0;
    bool direction = true;  // facing right
    // A can.
    double baseY = 0;
    std::string state;  // "bounce" while hopping
    double gravX = 0, gravY = 0;
    int bounce = 0;  // landings since the last push
  };

  overlay_ambient(engine::display::TextureCache& textures, engine::Random& random, Options options);
  ~overlay_ambient();

  // One object of `kind` ("leaf", "newspaper", "coke") in `layer`.
  void Create(const std::shared_ptr<engine::display::Group>& layer, const std::string& kind);
  // One step of every object, then Remove.
  void Update();
  // Pushes every can into a hop (a can already hopping starts over).
  void ShakeHappen();
  void Remove();
  void RemoveAll();
  void clean();

  const std::vector<Object>& object() const { return objects_; }
  const Options& options() const { return options_; }

 private:
  void drift(Object& o);
  void hop(Object& o);

  engine::display::TextureCache* textures_;
  engine::Random* random_;
  Options options_;
  std::vector<Object> objects_;
};

class overlay_audience : public engine::display::Group {
 public:
  struct Options {
    double leftX = 0, rightX = 0, bottomY = 0;
  };
  struct Fan {
    std::shared_ptr<engine::display::Image> picture;
    int row = 1;      // 1 in front .. 5 at the back
    int movement = 0;  // 0 still, 1 jumper, 2 bobber
    double baseY = 0, speedY = 0, targetY = 0;
    int ctr = 0;  // ticks to wait
  };
  static constexpr int kRows = 5;

  static std::shared_ptr<overlay_audience> create(engine::display::TextureCache& textures, engine::Random& random,
                                                   Options options);
  void Update();
  void clean();

  const std::vector<Fan>& fans() const { return fans_; }
  const std::vector<std::shared_ptr<engine::display::Group>>& rows() const { return rows_; }  // [0] is row 1

 private:
  overlay_audience() = default;
  engine::Random* random_ = nullptr;
  std::vector<Fan> fans_;
  std::vector<std::shared_ptr<engine::display::Group>> rows_;
};

class overlay_dockAndWheel : public engine::display::Group {
 public:
  struct Options {
    double x = 0, y = 0;
  };
  struct Cart {
    std::shared_ptr<engine::display::Image> picture;
    double _deg = 0;  // degrees, in [0, 360)
  };
  static constexpr int kCarts = 16;
  static constexpr double kRadius = 145;
  static constexpr double kWheelX = -220, kWheelY = -260;

  static std::shared_ptr<overlay_dockAndWheel> create(engine::display::TextureCache& textures, Options options);
  void Update();
  void clean();

  const std::vector<Cart>& carts() const { return carts_; }
  const std::shared_ptr<engine::display::Image>& wheel() const { return wheel_; }
  const std::shared_ptr<engine::display::Group>& wheelGroup() const { return wheelGroup_; }
  const std::shared_ptr<engine::display::Image>& dock() const { return dock_; }

 private:
  overlay_dockAndWheel() = default;
  void place(Cart& c) const;
  std::shared_ptr<engine::display::Image> dock_, wheel_;
  std::shared_ptr<engine::display::Group> wheelGroup_;
  std::vector<Cart> carts_;
  std::vector<int> tenths_;  // each cart's angle in tenths of a degree, so the spacing stays exact
  int wheelTenths_ = 0;
};

}  // namespace fight
