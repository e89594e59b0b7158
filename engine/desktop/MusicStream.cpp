/*
 * open accepts only a plain file that libsndfile reads as mono or stereo at a positive rate. prime
 * then makes one source and kBuffers buffers, and queues as many filled chunks as decode. fill
 * always reads a whole chunk when it can, wrapping to the top of the file at the end. After start,
 * feed must be called regularly to refill the buffers already played and requeue them. The volume
 * is always the track's gain times the player's level.
 */
#include "engine/desktop/MusicStream.h"

#include "engine/DataFile.h"

std::unique_ptr<MusicStream> MusicStream::open(const std::string& path) {
  if (!DataFile::isPlainFile(path)) return nullptr;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return nullptr;
  // format_ knows only 16-bit mono and stereo, so other channel counts are refused.
  if ((info.channels != 1 && info.channels != 2) || info.samplerate <= 0) {
    // No stream owns the file yet, so it is closed here; from the constructor on, the destructor
    // closes it.
    sf_close(file);
    return nullptr;
  }
  std::unique_ptr<MusicStream> stream(new MusicStream(file, info));
  // On failure the stream's destructor frees whatever prime made and closes the file.
  if (!stream->prime()) return nullptr;
  return stream;
}

MusicStream::MusicStream(SNDFILE* file, const SF_INFO& info)
    : file_(file),
      channels_(info.channels),
      rate_(info.samplerate),
      format_(info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16),
      chunk_(static_cast<std::size_t>(kChunkFrames) * info.channels) {}

MusicStream::~MusicStream() {
  if (source_ != 0) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);  // unqueues everything
    alDeleteSources(1, &source_);
  }
  // OpenAL will not delete buffers still queued, so the source was stopped and emptied first.
  if (buffers_[0] != 0) alDeleteBuffers(kBuffers, buffers_);
  sf_close(file_);
}

bool MusicStream::prime() {
  alGenSources(1, &source_);
  if (alIsSource(source_) != AL_TRUE) {
    // Zeroed so the destructor does not delete a source that was never made.
    source_ = 0;
    return false;
  }
  alGenBuffers(kBuffers, buffers_);
  // All buffers come from one call, so the first stands for the rest.
  if (alIsBuffer(buffers_[0]) != AL_TRUE) {
    buffers_[0] = 0;
    return false;
  }
  // Music is not placed in space: it plays straight at the listener.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source_, AL_POSITION, 0, 0, 0);
  for (ALuint buffer : buffers_) {
    // fill only fails when the file yields no frames even from the top, so a short file still
    // fills every buffer.
    if (!fill(buffer)) break;
    alSourceQueueBuffers(source_, 1, &buffer);
  }
  ALint queued = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  // A single queued buffer is enough to play.
  return queued > 0;
}

bool MusicStream::fill(ALuint buffer) {
  sf_count_t frames = 0;
  bool rewound = false;
  while (frames < kChunkFrames) {
    // chunk_ holds interleaved frames, so the write point is frames times channels_.
    const sf_count_t got = sf_readf_short(file_, chunk_.data() + frames * channels_, kChunkFrames - frames);
    if (got > 0) {
      frames += got;
      // A read that gives frames allows another rewind later. Two empty reads around a rewind mean
      // the file holds nothing, and the loop stops. Example: with 1000 frames left, 1000 are read,
      // the next read gives 0, the file is rewound, and 3096 more complete the chunk.
      rewound = false;
      continue;
    }
    // The end: go on from the top, unless the top holds nothing either.
    if (rewound || sf_seek(file_, 0, SEEK_SET) < 0) break;
    rewound = true;
  }
  // Nothing read: the buffer is left as it was, and the caller does not queue it.
  if (frames == 0) return false;
  alBufferData(buffer, format_, chunk_.data(), static_cast<ALsizei>(frames * channels_ * sizeof(short)),
               rate_);
  return true;
}

void MusicStream::start(float gain) {
  gain_ = gain;
  // For example, gain 0.5 at level 0.8 plays at 0.4.
  alSourcef(source_, AL_GAIN, gain_ * level_);
  alSourcePlay(source_);
  playing_ = true;
}

void MusicStream::setLevel(float level) {
  level_ = level;
  alSourcef(source_, AL_GAIN, gain_ * level_);
}

void MusicStream::feed() {
  // Nothing is fed before start.
  if (!playing_) return;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    // A buffer whose fill fails stays unqueued, so the queue only shrinks.
    if (fill(buffer)) alSourceQueueBuffers(source_, 1, &buffer);
  }
  ALint state = AL_STOPPED;
  ALint queued = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  // If feed came too late, the source stopped after its last queued buffer; it resumes here with
  // the refilled ones.
  if (state != AL_PLAYING && queued > 0) alSourcePlay(source_);
}
