#include "replay/ReplayAudioRecorder.h"

#include "replay/ReplayRecorder.h"

Audio::Stream ReplayAudioRecorder::openStream(const std::string& path) {
  const Stream stream = inner_.openStream(path);
  recorder_.noteStreamOpened(stream != 0);
  return stream;
}
