#pragma once

// Keeps the frame loop from running far faster than a display shows frames. When
// the buffer swap waits for the display (vertical sync), frames already come at its
// rate and the pacer never sleeps; when frames come much faster than any display
// needs (no sync: software GL, a driver that refuses it), the pacer sleeps away the
// rest of a frame at the display's refresh rate (60 Hz when none is known). The game's dt is still measured
// from the clock, so pacing changes how often the world steps, never how fast it moves.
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
  // A reported refresh rate outside these is a driver's mistake, not a display.
  static constexpr double kSlowestDisplay = 20.0;   // Hz
  static constexpr double kFastestDisplay = 500.0;  // Hz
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
  // The rate the display shows frames at, as it reports it; 0 (unknown) or a rate no
  // display has keeps the 60 Hz.
  void setDisplayRate(double hertz);
  double period() const { return period_; }
  // Call once after every frame: sleeps until the next frame is due.
  void frameDone();

 private:
  Clock* ownClock_ = nullptr;
  Clock& clock_;
  bool on_;
  double period_ = 1.0 / kFrameRate;  // seconds a frame lasts on the display
  bool started_ = false;
  double frameStart_ = 0.0;  // by the clock: when the frame now ending began
};
