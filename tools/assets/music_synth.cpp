// Renders a music score (text) to a 16-bit mono 44100 Hz WAV that loops without a seam.
//
//   music_synth SCORE OUT.wav
//
// The score names instruments, patterns of steps and the song order; see the
// comments in assets/music/*.score. The song is rendered twice in a row and only
// the second pass is written: notes and echoes that ring past the end of the
// song then already sound at its start, exactly as they will when it repeats.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sample rate of every buffer, of the filters' coefficients and of the WAV header.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// One instrument as read from an "instrument" line; each field keeps its default unless setOption
// sets it from a key=value option.
struct Instrument {
  std::string wave = "saw";  // saw square triangle sine, or kick snare hat openhat for drums
  bool drum = false;
  double volume = 0.5;
  double attack = 0.005, decay = 0.2, sustain = 0.6, release = 0.08;  // seconds, level
  double cutoff = 4000, envmod = 0, fdecay = 0.15, q = 0.8;           // Hz, Hz, seconds
  double detune = 0;                                                  // semitones of the second oscillator
  double pulse = 0.5;                                                 // square duty
  double vibratoRate = 0, vibratoDepth = 0;                           // Hz, semitones
  double echo = 0;                                                    // send to the echo
  double octave = 0;                                                  // transposition in octaves
  double highpass = 0;                                                // Hz; 0 keeps the lows
};

struct Track {
  std::string instrument;
  std::vector<std::string> steps;
};

struct Pattern {
  std::vector<Track> tracks;
  // Steps in every row; readScore refuses a row whose length differs from the earlier rows of the
  // pattern.
  size_t length = 0;
};

struct Score {
  double tempo = 120;
  int stepsPerBeat = 4;
  // Echo delay in steps, and the share of each repeat fed into the next.
  double echoSteps = 3, echoFeedback = 0.35;
  double master = 0.8;
  double lowCut = 0;  // Hz: the whole mix is high-passed here, 0 leaves it alone
  std::map<std::string, Instrument> instruments;
  std::map<std::string, Pattern> patterns;
  std::vector<std::vector<std::string>> song;  // each entry: patterns played together for one block
};

// Every parse error ends the program with status 1, so readScore only ever returns a complete
// score.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

// Turns a note such as "A4" or "C#3" into hertz through a MIDI number: A4 gives 12*(4+1)+9 = 69,
// so 440 Hz; C4 gives 60, about 261.6 Hz. octaveShift moves it by whole octaves.
double noteHz(const std::string& name, double octaveShift, const std::string& where) {
  static const int kBase[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = name[0];
  if (letter < 'A' || letter > 'G') fail(where, "bad note " + name);
  int semis = kBase[letter - 'A'];
  size_t i = 1;
  // A flat below C, as in "Cb4", gives -1 semitones, which lands on B of the octave below.
  if (i < name.size() && name[i] == '#')
    semis++, i++;
  else if (i < name.size() && name[i] == 'b')
    semis--, i++;
  if (i >= name.size()) fail(where, "note without octave " + name);
  // atoi reads what follows the letter and accidental; text that is not a number reads as octave
  // 0.
  int octave = std::atoi(name.c_str() + i);
  double midi = 12 * (octave + 1 + octaveShift) + semis;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The value is parsed as a number up front, so non-numeric text gives 0 for numeric keys; "wave"
// keeps the text itself.
void setOption(Instrument& ins, const std::string& key, const std::string& value, const std::string& where) {
  double v = std::atof(value.c_str());
  if (key == "wave") {
    ins.wave = value;
    // Only these four names make a drum; any other wave text becomes a note, and oscillator plays
    // names it does not know as a saw.
    ins.drum = value == "kick" || value == "snare" || value == "hat" || value == "openhat";
  } else if (key == "volume")
    ins.volume = v;
  else if (key == "attack")
    ins.attack = v;
  else if (key == "decay")
    ins.decay = v;
  else if (key == "sustain")
    ins.sustain = v;
  else if (key == "release")
    ins.release = v;
  else if (key == "cutoff")
    ins.cutoff = v;
  else if (key == "envmod")
    ins.envmod = v;
  else if (key == "fdecay")
    ins.fdecay = v;
  else if (key == "q")
    ins.q = v;
  else if (key == "detune")
    ins.detune = v;
  else if (key == "pulse")
    ins.pulse = v;
  else if (key == "echo")
    ins.echo = v;
  else if (key == "octave")
    ins.octave = v;
  else if (key == "highpass")
    ins.highpass = v;
  else if (key == "vibrato") {
    // For "vibrato=RATE:DEPTH", atof stops at the colon, so v is the rate in hertz; without a
    // depth it is 0.1 semitones.
    size_t colon = value.find(':');
    ins.vibratoRate = v;
    ins.vibratoDepth = colon == std::string::npos ? 0.1 : std::atof(value.c_str() + colon + 1);
  } else
    fail(where, "unknown instrument option " + key);
}

// Top-level lines set globals or define instruments; "pattern NAME" and "song" open a section read
// row by row until "end". Instruments must come before the rows that use them, and patterns before
// the song lines that name them.
Score readScore(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail(path, "cannot open");
  Score score;
  std::string line, section, patternName;
  int number = 0;
  while (std::getline(in, line)) {
    number++;
    std::string where = path + ":" + std::to_string(number);
    // A comment is a whole line starting with '#' or the rest of a line from a space followed by
    // '#'; a '#' joined to a word stays part of it.
    size_t hash = line.find(" #");
    if (!line.empty() && line[0] == '#') line.clear();
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "end") {
      section.clear();
      continue;
    }
    // Inside a section every line is a row, so a keyword such as "tempo" there is read as an
    // instrument or pattern name.
    if (section == "pattern") {
      Track track{first, {}};
      std::string step;
      while (words >> step) track.steps.push_back(step);
      Pattern& p = score.patterns[patternName];
      if (!p.tracks.empty() && track.steps.size() != p.length)
        fail(where, "rows of a pattern differ in length");
      if (!score.instruments.count(first)) fail(where, "unknown instrument " + first);
      p.length = track.steps.size();
      p.tracks.push_back(track);
    } else if (section == "song") {
      // A song line lists patterns played at once; a word such as "x4" repeats the block four
      // times, the last such word counts, and "x0" adds nothing.
      std::vector<std::string> block{first};
      std::string word;
      int repeat = 1;
      while (words >> word) {
        if (word[0] == 'x' && word.size() > 1 && std::isdigit(static_cast<unsigned char>(word[1])))
          repeat = std::atoi(word.c_str() + 1);
        else
          block.push_back(word);
      }
      for (const std::string& name : block)
        if (!score.patterns.count(name)) fail(where, "unknown pattern " + name);
      for (int i = 0; i < repeat; i++) score.song.push_back(block);
    } else if (first == "tempo")
      words >> score.tempo;
    else if (first == "steps")
      words >> score.stepsPerBeat;
    else if (first == "echo")
      words >> score.echoSteps >> score.echoFeedback;
    else if (first == "master")
      words >> score.master;
    else if (first == "lowcut")
      words >> score.lowCut;
    else if (first == "instrument") {
      std::string name, option;
      words >> name;
      Instrument ins;
      while (words >> option) {
        size_t eq = option.find('=');
        if (eq == std::string::npos) fail(where, "options are key=value");
        setOption(ins, option.substr(0, eq), option.substr(eq + 1), where);
      }
      // A repeated name replaces the earlier instrument whole; options do not merge.
      score.instruments[name] = ins;
    } else if (first == "pattern") {
      words >> patternName;
      score.patterns[patternName] = Pattern{};
      section = "pattern";
    } else if (first == "song")
      section = "song";
    else
      fail(where, "unknown line");
  }
  if (score.song.empty()) fail(path, "no song");
  return score;
}

// One note or drum hit, placed on the timeline.
struct Event {
  const Instrument* ins;
  double start;  // seconds
  // Zero for drums; a note gets 92% of its held steps, leaving a short gap before the next.
  double gate;   // seconds the key is held
  double hz;
  // Gain: 1.0 for notes and "X" hits, 0.7 for "x" hits.
  double accent;
};

// Band-limited step residual: t is the phase in [0, 1) and dt the phase advance per sample; it is
// nonzero only within one sample of the wrap. At t = 0 it returns -1, so the saw reads 0 there,
// midway through its jump.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double oscillator(const std::string& wave, double phase, double dt, double pulse) {
  if (wave == "sine") return std::sin(2 * kPi * phase);
  if (wave == "triangle") return 4 * std::fabs(phase - 0.5) - 1;
  if (wave == "square") {
    double v = phase < pulse ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    // Shifting the phase by the duty puts the falling edge at phase 0, where polyBlep corrects it.
    double shifted = std::fmod(phase + 1.0 - pulse, 1.0);
    v -= polyBlep(shifted, dt);
    return v * 0.7;
  }
  // The saw rises from -1 to 1 over a cycle; saw and square are scaled by 0.7, while sine and
  // triangle keep full level.
  return (2 * phase - 1 - polyBlep(phase, dt)) * 0.7;  // saw
}

// Zero-delay-feedback state-variable low-pass filter.
struct LowPass {
  // Integrator states carried from sample to sample, so each sound needs its own LowPass, fed
  // consecutive samples.
  double ic1 = 0, ic2 = 0;
  double run(double x, double cutoff, double q) {
    // The cutoff is held at 0.45 of the rate (19845 Hz) so the tangent stays finite; damping is k
    // = 1/q.
    double g = std::tan(kPi * std::min(cutoff, kRate * 0.45) / kRate);
    double k = 1.0 / q;
    double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    return v2;
  }
  // Input minus the low-pass; it shares run's state, so one object serves as one filter only.
  double high(double x, double cutoff) {
    double low = run(x, cutoff, 0.7);
    return x - low;
  }
};

// One seeded state shared by all drums, drawn in event order, so a score renders the same way each
// time.
uint32_t noiseState = 22222;
double noise() {
  noiseState = noiseState * 1664525u + 1013904223u;
  // The top 24 bits over 2^23 give [0, 2), shifted to [-1, 1).
  return static_cast<double>(noiseState >> 8) / 8388608.0 - 1.0;
}

void renderDrum(const Event& e, std::vector<double>& dry, std::vector<double>& wet) {
  const Instrument& ins = *e.ins;
  size_t start = static_cast<size_t>(e.start * kRate);
  double length = ins.wave == "openhat" ? 0.35 : ins.wave == "hat" ? 0.08 : ins.wave == "kick" ? 0.45 : 0.3;
  size_t n = static_cast<size_t>(length * kRate);
  LowPass f1, f2;
  double phase = 0;
  for (size_t i = 0; i < n && start + i < dry.size(); i++) {
    double t = static_cast<double>(i) / kRate, x = 0;
    if (ins.wave == "kick") {
      // A short body well above the sub range, and a click that carries the
      // beat on speakers too small for the body.
      double hz = 58 + 140 * std::exp(-t / 0.022);
      // The pitch falls from 198 Hz toward 58 Hz with a 22 ms time constant; the phase accumulates
      // it so the sweep has no jumps.
      phase += hz / kRate;
      double click = f1.run(noise(), 3500, 0.7) * std::exp(-t / 0.006);
      x = std::sin(2 * kPi * phase) * std::exp(-t / 0.09) + 0.6 * click;
    } else if (ins.wave == "snare") {
      phase += 185.0 / kRate;
      double body = std::sin(2 * kPi * phase) * std::exp(-t / 0.05);
      double rattle = f1.run(noise(), 5000, 0.7) * std::exp(-t / 0.09);
      // Taking away its own 900 Hz low-pass leaves the rattle roughly between 900 Hz and 5 kHz.
      x = 0.5 * body + 0.8 * (rattle - f2.run(rattle, 900, 0.7));
    } else {
      double tail = ins.wave == "openhat" ? 0.12 : 0.022;
      x = f1.high(noise(), 7000) * std::exp(-t / tail);
    }
    x *= ins.volume * e.accent;
    dry[start + i] += x;
    wet[start + i] += x * ins.echo;
  }
}

void renderNote(const Event& e, std::vector<double>& dry, std::vector<double>& wet) {
  const Instrument& ins = *e.ins;
  size_t start = static_cast<size_t>(e.start * kRate);
  // The note lasts its gate plus the release; samples past the buffer end are dropped.
  size_t n = static_cast<size_t>((e.gate + ins.release) * kRate) + 1;
  LowPass filter, lowCut;
  // The second oscillator starts at another phase, so a detuned pair does not begin in step.
  double p1 = 0, p2 = 0.37;
  double releaseFrom = 0;
  for (size_t i = 0; i < n && start + i < dry.size(); i++) {
    double t = static_cast<double>(i) / kRate;
    double level;
    // Linear attack to 1, then an exponential fall toward sustain: with attack 0.005, decay 0.2,
    // sustain 0.6, t = 0.205 gives 0.6 + 0.4/e ≈ 0.747.
    if (t < e.gate) {
      level = t < ins.attack ? t / ins.attack
                             : ins.sustain + (1 - ins.sustain) * std::exp(-(t - ins.attack) / ins.decay);
      releaseFrom = level;
    } else {
      // The release ramps linearly to zero from the level held when the gate ended.
      level = releaseFrom * (1 - (t - e.gate) / ins.release);
    }
    double hz = e.hz;
    // Vibrato depth in semitones, faded in over the first 0.25 s.
    if (ins.vibratoDepth > 0)
      hz *= std::pow(
          2.0, ins.vibratoDepth * std::sin(2 * kPi * ins.vibratoRate * t) * std::min(1.0, t / 0.25) / 12);
    double dt1 = hz / kRate, dt2 = hz * std::pow(2.0, ins.detune / 12) / kRate;
    p1 = std::fmod(p1 + dt1, 1.0);
    p2 = std::fmod(p2 + dt2, 1.0);
    double x = oscillator(ins.wave, p1, dt1, ins.pulse);
    if (ins.detune != 0) x = 0.6 * (x + oscillator(ins.wave, p2, dt2, ins.pulse));
    // The cutoff starts envmod hertz higher and falls back with time constant fdecay.
    double cutoff = ins.cutoff + ins.envmod * std::exp(-t / ins.fdecay);
    x = filter.run(x, cutoff, ins.q);
    if (ins.highpass > 0) x = lowCut.high(x, ins.highpass);
    x *= level * ins.volume * e.accent;
    dry[start + i] += x;
    wet[start + i] += x * ins.echo;
  }
}

// Each block starts where the previous ended and lasts as long as its longest pattern, so shorter
// patterns leave silence; songSeconds gets the total.
std::vector<Event> schedule(const Score& score, double stepSeconds, double offset, double& songSeconds) {
  std::vector<Event> events;
  double blockStart = offset;
  for (const auto& block : score.song) {
    size_t blockLength = 0;
    for (const std::string& name : block) {
      const Pattern& p = score.patterns.at(name);
      blockLength = std::max(blockLength, p.length);
      for (const Track& track : p.tracks) {
        const Instrument& ins = score.instruments.at(track.instrument);
        for (size_t s = 0; s < track.steps.size(); s++) {
          const std::string& tok = track.steps[s];
          double at = blockStart + s * stepSeconds;
          if (ins.drum) {
            // For drums only "x" and "X" strike; every other token rests.
            if (tok == "x" || tok == "X") events.push_back({&ins, at, 0, 0, tok == "X" ? 1.0 : 0.7});
            continue;
          }
          if (tok == "." || tok == "-") continue;
          // A note holds through the "-" tokens after it in its row: at a 0.125 s step, "C4 - -"
          // gives a gate of 3 × 0.125 × 0.92 = 0.345 s.
          size_t held = 1;
          while (s + held < track.steps.size() && track.steps[s + held] == "-") held++;
          events.push_back(
              {&ins, at, held * stepSeconds * 0.92, noteHz(tok, ins.octave, track.instrument), 1.0});
        }
      }
    }
    blockStart += blockLength * stepSeconds;
  }
  songSeconds = blockStart - offset;
  return events;
}

void writeWav(const std::string& path, const std::vector<double>& samples) {
  std::ofstream out(path, std::ios::binary);
  if (!out) fail(path, "cannot write");
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes per mono sample; the RIFF size adds the 36 header bytes after that field.
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (double x : samples) {
    // Clamped to [-1, 1], so 1.0 becomes 32767 and -1.0 becomes -32767.
    double c = std::max(-1.0, std::min(1.0, x));
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: music_synth SCORE OUT.wav\n");
    return 2;
  }
  Score score = readScore(argv[1]);
  // 120 bpm at 4 steps per beat gives 0.125 s a step.
  double stepSeconds = 60.0 / score.tempo / score.stepsPerBeat;
  double songSeconds = 0;
  std::vector<Event> first = schedule(score, stepSeconds, 0, songSeconds);
  size_t loop = static_cast<size_t>(std::lround(songSeconds * kRate));
  // The second pass starts exactly at songSeconds, which receives the same length again.
  std::vector<Event> second = schedule(score, stepSeconds, songSeconds, songSeconds);
  first.insert(first.end(), second.begin(), second.end());

  // One spare second past both passes gives the second pass's tails room to ring.
  std::vector<double> dry(loop * 2 + kRate, 0.0), wet(dry.size(), 0.0);
  for (const Event& e : first) {
    if (e.ins->drum)
      renderDrum(e, dry, wet);
    else
      renderNote(e, dry, wet);
  }
  // A feedback echo, damped so the repeats grow darker.
  size_t delay = static_cast<size_t>(score.echoSteps * stepSeconds * kRate);
  LowPass damp;
  // Worked in place, so wet[i - delay] already holds its own earlier repeats, each low-passed at
  // 2500 Hz and scaled by echoFeedback. Three steps of 0.125 s give a delay of 16537 samples.
  for (size_t i = delay; i < wet.size(); i++)
    wet[i] += damp.run(wet[i - delay], 2500, 0.7) * score.echoFeedback;
  // Wet joins the mix only after one delay, at half level, so the send is heard only as echoes.
  for (size_t i = 0; i < dry.size(); i++) dry[i] += (i >= delay ? wet[i - delay] : 0.0) * 0.5;

  // Rumble below the bass notes only muddies small speakers.
  if (score.lowCut > 0) {
    // The whole buffer is filtered, first pass included, so the filter has settled before the
    // written part.
    LowPass rumble;
    for (double& x : dry) x = rumble.high(x, score.lowCut);
  }
  std::vector<double> out(dry.begin() + loop, dry.begin() + 2 * loop);
  for (double& x : out) x = std::tanh(x * score.master);  // gentle limiting keeps the peaks round
  writeWav(argv[2], out);
  return 0;
}
