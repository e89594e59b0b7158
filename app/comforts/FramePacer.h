#pragma once

// Keeps the frame loop from running faster than a display shows frames. Each frame
// has a deadline, the display's next refresh (at the rate the display reports, 60 Hz
// when none is known): a frame that ends before it, its swap
// not having waited for the display (no vertical sync: software GL, a driver that
// refuses it), sleeps until that deadline; one that the swap already held there
// (vertical sync), or whose work took the whole refresh, does not sleep. The deadlines
// follow one another a refresh apart on the steady clock, so a sleep that wakes late
// does not push the frames after it: the loop keeps the display's rate, with no drift.
// The game's dt is still measured from the clock, so pacing changes how often the
// world steps, never how fast it moves.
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
    // Returns at `moment` (by now()) or a little after it.
    virtual void sleepUntil(double moment) = 0;
  };

  static constexpr double kFrameRate = 60.0;  // Hz: what displays show when nothing says otherwise
  // A reported refresh rate outside these is a driver's mistake, not a display.
  static constexpr double kSlowestDisplay = 20.0;   // Hz
  static constexpr double kFastestDisplay = 500.0;  // Hz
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
  // Call once after every frame: sleeps until the display's next refresh if the frame
  // ended before it.
  void frameDone();

 private:
  Clock* ownClock_ = nullptr;
  Clock& clock_;
  bool on_;
  double period_ = 1.0 / kFrameRate;  // seconds a frame lasts on the display
  bool started_ = false;
  double deadline_ = 0.0;  // by the clock: the refresh the frame now ending is due at
};
