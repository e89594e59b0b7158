/*
 * Handles are 1-based positions in samplePaths or streamPaths_; 0 marks a missing file, and any
 * handle out of range is ignored.
 */
#include "engine/headless/RecordingAudio.h"

Audio::Sample RecordingAudio::loadSample(const std::string& path) {
  if (missingFiles.count(path) != 0) return 0;
  samplePaths.push_back(path);
  // The first loaded sample is handle 1, leaving 0 for failure; the same path loaded twice gets
  // two handles.
  return static_cast<Sample>(samplePaths.size());
}

void RecordingAudio::playSample(Sample sample, int rateHz) {
  if (sample <= 0 || sample > static_cast<Sample>(samplePaths.size())) return;
  playbacks.push_back({samplePaths[sample - 1], rateHz});
}

Audio::Stream RecordingAudio::openStream(const std::string& path) {
  streamsOpened.push_back(path);
  if (missingFiles.count(path) != 0) return 0;
  streamPaths_.push_back(path);
  return static_cast<Stream>(streamPaths_.size());
}

void RecordingAudio::playStream(Stream stream, int volume) {
  if (stream <= 0 || stream > static_cast<Stream>(streamPaths_.size())) return;
  playingStream = streamPaths_[stream - 1];
  streamVolume = volume;
}

void RecordingAudio::closeStream(Stream stream) {
  if (stream <= 0 || stream > static_cast<Stream>(streamPaths_.size())) return;
  ++streamsClosed;
  // Matching is by path, so closing any handle whose path equals the playing one silences it.
  if (playingStream == streamPaths_[stream - 1]) playingStream.clear();
}
