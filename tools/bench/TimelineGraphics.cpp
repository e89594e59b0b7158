/*
 * Forwards each call to GraphicsLayer first and only then marks, so each timestamp includes the
 * real work.
 */
#include "tools/bench/TimelineGraphics.h"

#include "engine/DataFiles.h"
#include "tools/bench/StartupTimeline.h"

void TimelineGraphics::endFrame() {
  GraphicsLayer::endFrame();
  if (!frameShown_) StartupTimeline::mark("first-frame");
  frameShown_ = true;
}

unsigned TimelineGraphics::loadTexture(const std::string& path) {
  const unsigned name = GraphicsLayer::loadTexture(path);
  // Marks at the kSpriteCount-th load only, and later loads pass through unmarked.
  if (++texturesLoaded_ == kSpriteCount) StartupTimeline::mark("sprites");
  return name;
}

void TimelineGraphics::uploadLuminanceAlpha(unsigned name, int width, int height,
                                            const unsigned char* texels) {
  GraphicsLayer::uploadLuminanceAlpha(name, width, height, texels);
  // Marks on every upload, not only the first.
  StartupTimeline::mark("font");
}
