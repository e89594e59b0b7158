#pragma once

// Keeps the frame loop from running far faster than a display shows frames. When
// the buffer swap waits for the display (vertical sync), frames already come at its
// rate and the pacer never sleeps; when frames come much faster than any display
// needs (no sync: software GL, a driver that refuses it), the pacer sleeps away the
// rest of a 60 Hz frame. The game's dt is still measured from the clock, so pacing
// changes how often the world steps, never how fast it moves.
//
// The environment variable DEZUDODI_PACING=off turns pacing (and the request for
// vertical sync) off, as the benchmarks need to see the bare cost of a frame.
class FramePacer {
 public:
  // Where time comes from and goes to: the real clock, or a test's.
  class Clock {
   public:
    virtual ~Clock() = default;
    virtual double now() = 0;  // seconds, from any fixed point
    virtual void sleep(double seconds) = 0;
  };

  static constexpr double kFrameRate = 60.0;  // Hz: what displays show when nothing says otherwise
  // A loop faster than this is held by no display (even fast ones show 144 Hz), so
  // its frames are paced; a slower one is left to the swap.
  static constexpr double kFastestUnpaced = 180.0;  // Hz
  static constexpr const char* kSwitch = "DEZUDODI_PACING";

  // A pacer on the real clock; on unless the environment turns it off.
  FramePacer();
  FramePacer(Clock& clock, bool on);
  ~FramePacer();
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  // False when DEZUDODI_PACING is "off".
  static bool wantedByEnvironment();

  bool on() const { return on_; }
  // Call once after every frame: sleeps until the next frame is due.
  void frameDone();

 private:
  Clock* ownClock_ = nullptr;
  Clock& clock_;
  bool on_;
  bool started_ = false;
  double frameStart_ = 0.0;  // by the clock: when the frame now ending began
};
