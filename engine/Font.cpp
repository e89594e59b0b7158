#include "engine/Font.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/DataFile.h"
#include "engine/DataFiles.h"
#include "engine/Graphics.h"
#include "engine/LittleEndian.h"

Font g_font;

namespace {

constexpr long kHeaderBytes = 24;  // texture, texWidth, texHeight, firstCode, lastCode, unused
constexpr long kGlyphBytes = 24;   // six little-endian floats
constexpr long kTexelBytes = 2;    // luminance, alpha

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Bytes between the read position and the end of the file, or -1 when unknown.
long bytesLeft(std::FILE* file) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file);
  if (std::fseek(file, here, SEEK_SET) != 0) return -1;
  return end - here;
}

bool readExactly(std::FILE* file, void* into, std::size_t bytes) {
  return std::fread(into, 1, bytes, file) == bytes;
}

// Any finite value draws somewhere (a cell outside the texture, a mirrored one);
// infinities and NaNs would make the layout's sums meaningless.
bool finite(const Glyph& glyph) {
  return std::isfinite(glyph.w) && std::isfinite(glyph.h) && std::isfinite(glyph.s1) &&
         std::isfinite(glyph.t1) && std::isfinite(glyph.s2) && std::isfinite(glyph.t2);
}

// Far beyond any screen, but keeps the conversion to int defined whatever a font holds.
constexpr float kFarthest = 1.0e9f;  // units

int truncatedWithinReach(float value) {
  if (std::isnan(value)) return 0;
  if (value < -kFarthest) return static_cast<int>(-kFarthest);
  return static_cast<int>(std::fmin(value, kFarthest));
}

}  // namespace

bool Font::refuse(const std::string& reason) {
  problem_ = reason;
  return false;
}

bool Font::load(const std::string& path, int textureName) {
  release();
  problem_.clear();
  if (!DataFile::isPlainFile(path)) return refuse(whyUnreadable(path, "not a regular file"));
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return refuse(std::strerror(errno));

  // Nothing in the file is trusted: every size is checked against sane limits and
  // against what the file really holds before anything is allocated or read.
  unsigned char header[kHeaderBytes];
  if (!readExactly(file.get(), header, sizeof header)) return refuse("shorter than a font's header");
  const std::int32_t width = LittleEndian::readInt32(header + 4);
  const std::int32_t height = LittleEndian::readInt32(header + 8);
  const std::int32_t first = LittleEndian::readInt32(header + 12);
  const std::int32_t last = LittleEndian::readInt32(header + 16);
  if (width < 1 || width > kMaxTextureSide || height < 1 || height > kMaxTextureSide)
    return refuse("a texture size beyond " + std::to_string(kMaxTextureSide) + " texels");
  const long glyphCount = static_cast<long>(last) - first + 1;
  if (glyphCount < 1 || glyphCount > kMaxGlyphs) return refuse("a code range of no or too many glyphs");

  const long glyphBytes = glyphCount * kGlyphBytes;
  const long available = bytesLeft(file.get());
  if (available >= 0 && available < glyphBytes) return refuse("cut short inside its glyph records");
  std::vector<unsigned char> records(static_cast<std::size_t>(glyphBytes));
  if (!readExactly(file.get(), records.data(), records.size()))
    return refuse("cut short inside its glyph records");
  std::vector<Glyph> loadedGlyphs(static_cast<std::size_t>(glyphCount));
  for (long i = 0; i < glyphCount; ++i) {
    const unsigned char* record = records.data() + i * kGlyphBytes;
    Glyph& glyph = loadedGlyphs[static_cast<std::size_t>(i)];
    glyph = {LittleEndian::readFloat(record),      LittleEndian::readFloat(record + 4),  LittleEndian::readFloat(record + 8),
             LittleEndian::readFloat(record + 12), LittleEndian::readFloat(record + 16), LittleEndian::readFloat(record + 20)};
    if (!finite(glyph)) return refuse("a glyph value that is not a finite number");
  }

  // The texels a file lacks at its end are transparent black.
  std::vector<unsigned char> texels(static_cast<std::size_t>(width) * height * kTexelBytes, 0);
  std::fread(texels.data(), 1, texels.size(), file.get());

  texture = textureName;
  texWidth = width;
  texHeight = height;
  firstCode = first;
  lastCode = last;
  glyphs = std::move(loadedGlyphs);
  if (graphics_ != nullptr) graphics_->uploadLuminanceAlpha(texture, texWidth, texHeight, texels.data());
  return true;
}

void Font::release() {
  glyphs.clear();
  glyphs.shrink_to_fit();
}

void Font::bindTexture() const {
  if (graphics_ != nullptr) graphics_->bindTexture(static_cast<unsigned>(texture));
}

const Glyph* Font::glyphFor(int code) const {
  if (code < firstCode || code > lastCode) return nullptr;
  const std::size_t index = static_cast<std::size_t>(code - firstCode);
  return index < glyphs.size() ? &glyphs[index] : nullptr;
}

void Font::drawOutlined(const std::string& text, float scale, float x, float y, float alpha) const {
  if (graphics_ == nullptr) return;
  graphics_->setBlend(Graphics::Blend::kAlpha);
  bindTexture();
  graphics_->setColor(0, 0, 0, alpha * alpha);
  drawRun(text, scale, x - 1, y);
  drawRun(text, scale, x + 1, y);
  drawRun(text, scale, x, y - 1);
  drawRun(text, scale, x, y + 1);
  graphics_->setColor(1, 1, 1, alpha);
  drawRun(text, scale, x, y);
}

void Font::drawRun(const std::string& text, float scale, float x, float y) const {
  if (graphics_ == nullptr || !loaded()) return;
  graphics_->beginQuads();
  for (const char byte : text) {
    // Bytes above 127 are negative codes and match no glyph.
    const int code = static_cast<signed char>(byte);
    if (code == ' ') x += kSpaceAdvance;
    const Glyph* glyph = glyphFor(code);
    if (glyph == nullptr) continue;
    const float w = texWidth * glyph->w * scale;
    const float h = texHeight * glyph->h * scale;
    graphics_->vertex(glyph->s1, glyph->t1, x, y);
    graphics_->vertex(glyph->s1, glyph->t2, x, y - h);
    graphics_->vertex(glyph->s2, glyph->t2, x + w, y - h);
    graphics_->vertex(glyph->s2, glyph->t1, x + w, y);
    x += w;
  }
  graphics_->endQuads();
}

int Font::lineHeight() const {
  if (!loaded()) return 0;
  // Record number firstCode sets the height, as the font's makers chose; a font too
  // small to hold it falls back to its first record.
  const std::size_t index = static_cast<std::size_t>(firstCode);
  const Glyph& glyph = firstCode >= 0 && index < glyphs.size() ? glyphs[index] : glyphs[0];
  return truncatedWithinReach(texHeight * glyph.h);
}

int Font::textWidth(const std::string& text) const {
  float width = 0;
  for (const char byte : text) {
    const int code = static_cast<signed char>(byte);
    if (code == ' ') width += kSpaceWidth;
    if (const Glyph* glyph = glyphFor(code)) width += texWidth * glyph->w;
  }
  return truncatedWithinReach(width);
}
