#pragma once

#include <string>

#include "entities/Human.h"
#include "scenes/EntityRef.h"

// The closed vocabulary that people speak. A message is its text, compared exactly;
// these names only keep the spelling in one place.
namespace message {
// Civilian to civilian.
constexpr const char kLove[] = "love";
constexpr const char kHi[] = "hi";
constexpr const char kIdeology[] = "ideology";
constexpr const char kLove2[] = "love2";
constexpr const char kCashLove[] = "cashlove";
constexpr const char kWhatLove[] = "whatlove";
constexpr const char kLove3[] = "love3";
constexpr const char kLove4[] = "love4";
constexpr const char kIdeology2[] = "ideology2";

// Agitator and civilian.
constexpr const char kKrasnykHi[] = "krasnyk_hi";
constexpr const char kKrasnykNeedLove[] = "krasnyk_needlove";
constexpr const char kKrasnykUs1[] = "krasnyk_us1";
constexpr const char kKrasnykAccept[] = "krasnyk_accept";
constexpr const char kKrasnykUs2[] = "krasnyk_us2";
constexpr const char kKrasnykUs3[] = "krasnyk_us3";
constexpr const char kKrasnykUs4[] = "krasnyk_us4";
constexpr const char kKrasnykUs5[] = "krasnyk_us5";
constexpr const char kKrasnykUs6[] = "krasnyk_us6";
constexpr const char kKrasnykTransform[] = "krasnyk_transform";

// A civilian's own marker that it is about to turn: said, shown, never handed over.
constexpr const char kTransform[] = "TRANSFORM";
// A closing answer: the icon shows, nothing is handed over.
constexpr const char kNone[] = "";

// Anybody's moods: an icon over the head, nothing else.
constexpr const char kHappy[] = "happy";
constexpr const char kSad[] = "sad";
constexpr const char kSurprise[] = "surprise";

// A bullet's report to whoever fired it.
constexpr const char kKillPlayer[] = "killplayer";
constexpr const char kKillCivvie[] = "killcivvie";
constexpr const char kKillKrasnyk[] = "killkrasnyk";

// Whether a line said is ever handed to the listener.
inline bool handedOver(const std::string& line) {
  return line != kNone && line != kTransform;
}

// Hands the speaker's line to its partner once its second is up. A partner who has
// left the scene hears nothing; the speaker waits all the same.
inline void handOver(const EntityRef<Human>& partner, const std::string& line, Human* speaker) {
  Human* listener = partner.get();
  if (listener != nullptr && handedOver(line)) listener->receive(line, speaker);
}
}  // namespace message
