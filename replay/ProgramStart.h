#pragma once

// The program's state as start-up leaves it: the loop running toward the Menu, the
// US campaign, no score pending or row to highlight, rand() seeded with `seed` and
// no number drawn yet. Every session begins from it, so a session on a page that
// has played one already, or the runner's next run, plays as a fresh program does,
// and its replay plays back anywhere.
class ProgramStart {
 public:
  static void restore(unsigned seed);
};
