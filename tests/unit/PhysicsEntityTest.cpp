#include <vector>

#include "FieldWorld.h"
#include "entities/Bullet.h"
#include "entities/Corpse.h"
#include "entities/PhysicsEntity.h"
#include "entities/Puff.h"

namespace {

class Walker : public PhysicsEntity {
 public:
  Walker(float x, float y, float vx = 0.0f, float vy = 0.0f) : PhysicsEntity(6.5f, 0, 0) {
    this->x = x;
    this->y = y;
    this->vx = vx;
    this->vy = vy;
  }
  void draw() override {}
};

struct Point {
  float x, y;
};

// A walker at (100, 100) steps by velocity x 0.5 s once, among others that stand still.
struct AvoidCase {
  const char* name;
  Point velocity;
  std::vector<Point> others;
  Point expected;
};

class AvoidanceTest : public Headless {
 protected:
  Point stepAmong(const AvoidCase& c) {
    Field field;
    auto* walker = new Walker(100, 100, c.velocity.x, c.velocity.y);
    for (const Point& o : c.others) field.add(new Walker(o.x, o.y));
    field.add(walker);
    EXPECT_TRUE(walker->update(0.5f));
    return {walker->x, walker->y};
  }
};

TEST_F(AvoidanceTest, BlocksOnlyTheApproach) {
  const AvoidCase cases[] = {
      // Side by side: the step would leave 12 units (< 13): cancelled; 14: free.
      {"beside, closing to 12", {2, 0}, {{113, 100}}, {100, 100}},
      {"beside, closing to 14", {2, 0}, {{115, 100}}, {101, 100}},
      // One above the other counts double: closing to 6 (< 6.5) blocks, to 7 does not.
      {"above, closing to 6", {0, 2}, {{100, 107}}, {100, 100}},
      {"above, closing to 7", {0, 2}, {{100, 108}}, {100, 101}},
      {"overlapping, walking away", {-2, 0}, {{105, 100}}, {99, 100}},
      {"overlapping, standing", {0, 0}, {{103, 100}}, {100, 100}},
      {"tentative centres coincide", {2, 0}, {{101, 100}}, {101, 100}},
      // Blocked ahead and above: the second test starts from what the first left.
      {"boxed in, corrections accumulate", {2, 2}, {{110, 101}, {100, 106}}, {100, 100}},
  };
  for (const AvoidCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Point at = stepAmong(c);
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.y, c.expected.y);
  }
}

TEST_F(AvoidanceTest, AnAngledApproachSlidesAlongTheEllipse) {
  // Step (1, 1) toward a walker 10 ahead and 0 above: ex = 9, ey = -2 at the
  // tentative point; the part along (9, -2) is removed.
  const Point at = stepAmong({"angled", {2, 2}, {{110, 100}}, {}});
  EXPECT_NEAR(at.x, 100.2588f, 1e-4);
  EXPECT_NEAR(at.y, 101.1647f, 1e-4);
}

TEST_F(AvoidanceTest, OnlyWalkersBlock) {
  Field field;
  field.add(new Corpse(17, 101, 100));
  field.add(new Puff(36, 3, 0.05f, 101, 100));
  field.add(new Bullet(nullptr, 101, 100, 200, 100, 0));
  field.cursor->x = 101;
  field.cursor->y = 100;
  auto* walker = new Walker(100, 100, 2, 0);
  field.add(walker);
  walker->update(0.5f);
  EXPECT_EQ(walker->x, 101.0f);
}

}  // namespace
