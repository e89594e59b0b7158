#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Graphics;

// One character cell of the font texture.
struct Glyph {
  float w;   // cell width as a fraction of texWidth
  float h;   // cell height as a fraction of texHeight
  float s1;  // top-left corner of the cell in the texture
  float t1;
  float s2;  // bottom-right corner
  float t2;
};

// The bitmap font every text on screen is drawn with: one glyph record per code of
// a contiguous range and one luminance-alpha texture holding all the cells.
class Font {
 public:
  Font() = default;
  ~Font() { release(); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The back end the texture is created on and the glyphs are drawn through.
  void useGraphics(Graphics* graphics) { graphics_ = graphics; }
  Graphics* graphics() const { return graphics_; }

  // Reads a font file and creates its texture under `textureName`. A file that is
  // missing, cut inside its glyph records, or sized beyond what can be drawn leaves
  // the font empty and returns false, the reason in problem(). Texels missing at
  // the end are taken as zero.
  bool load(const std::string& path, int textureName);
  const std::string& problem() const { return problem_; }
  void release();
  bool loaded() const { return !glyphs.empty(); }

  void bindTexture() const;
  // One batch of glyph quads with (x, y) the line's top-left corner; touches no
  // colour, blend or texture state.
  void drawRun(const std::string& text, float scale, float x, float y) const;
  // A line white with a black outline, (x, y) its top-left corner: the glyphs in
  // black one unit off on each side, fainter than the fill, then the fill. Sets the
  // blend, the texture and the colour (left at the fill's) even when no font is
  // loaded, so every back end sees the same calls.
  void drawOutlined(const std::string& text, float scale, float x, float y, float alpha) const;

  // Full-scale line height: the height of record number firstCode (the first
  // record's when the font holds fewer), truncated.
  int lineHeight() const;
  // Full-scale width of a line: 12 per space plus each drawable glyph's width, truncated.
  int textWidth(const std::string& text) const;

  std::int32_t texture = -1;
  std::int32_t texWidth = 0;
  std::int32_t texHeight = 0;
  std::int32_t firstCode = 0;
  std::int32_t lastCode = 0;
  std::vector<Glyph> glyphs;  // lastCode - firstCode + 1 records; empty until loaded

  static constexpr float kSpaceAdvance = 6;              // units moved by a space, whatever the scale
  static constexpr float kSpaceWidth = 12;               // full-scale units a space adds to a line's width
  static constexpr long kMaxGlyphs = 1L << 16;           // records; far more than a byte can pick
  static constexpr std::int32_t kMaxTextureSide = 4096;  // texels; beyond any font we would draw

 private:
  const Glyph* glyphFor(int code) const;
  bool refuse(const std::string& reason);

  Graphics* graphics_ = nullptr;
  std::string problem_;
};

// The one font of the game, loaded by the Engine.
extern Font g_font;
