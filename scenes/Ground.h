#pragma once

// The playing field under the people: its extent, which everybody who moves is
// clamped to, and in a Game the tiled floor with its grass-to-sand cross-fade.
class Ground {
 public:
  // A visible field of the given size (the Game's 640 x 480).
  Ground(int width, int height);
  // The Menu's invisible ground: 320 x 240, confined to the strip 114..180.
  Ground();

  int left() const { return 0; }
  int right() const { return width; }
  int bottom() const { return visible ? 0 : kStripBottom; }
  int top() const { return visible ? height : kStripTop; }

  // Fades the shown tile toward the one the live Game asks for.
  void update(float dt);
  // Tiles the floor; the old tile is drawn over the new one while it fades out.
  void draw() const;

  int width;
  int height;
  bool visible;
  int tile;
  float fade;

  static constexpr int kTileSize = 128;     // units, the grass and sand images
  static constexpr float kFadeRate = 0.5f;  // of full opacity per second: a fade takes 2 s
  static constexpr int kStripBottom = 114;  // units, the Menu's walking strip
  static constexpr int kStripTop = 180;

 private:
  int targetTile() const;
};
