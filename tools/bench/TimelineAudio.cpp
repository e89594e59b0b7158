/*
 * Forwards sample loads and stream opens to AudioLayer and marks the timeline after the real call
 * returns.
 */
#include "tools/bench/TimelineAudio.h"

#include "engine/DataFiles.h"
#include "tools/bench/StartupTimeline.h"

Audio::Sample TimelineAudio::loadSample(const std::string& path) {
  const Sample sample = AudioLayer::loadSample(path);
  // Marks only when the count equals kSoundCount exactly, so later loads never mark again.
  if (++samplesLoaded_ == kSoundCount) StartupTimeline::mark("samples");
  return sample;
}

Audio::Stream TimelineAudio::openStream(const std::string& path) {
  const Stream stream = AudioLayer::openStream(path);
  if (!streamOpened_) StartupTimeline::mark("music-stream");
  streamOpened_ = true;
  return stream;
}
