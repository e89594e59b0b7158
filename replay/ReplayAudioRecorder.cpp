/*
 * Passes each stream request through to the inner layer and tells the recorder whether it opened.
 */
#include "replay/ReplayAudioRecorder.h"

#include "replay/ReplayRecorder.h"

Audio::Stream ReplayAudioRecorder::openStream(const std::string& path) {
  const Stream stream = AudioLayer::openStream(path);
  recorder_.noteStreamOpened(stream != 0);
  return stream;
}
