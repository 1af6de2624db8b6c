/*
 * Turns the command line into LaunchOptions and prints the help, both from one table of flags. The
 * parser looks each argument up in the table, learns from the operand text how many values follow,
 * then stores them through a chain of name comparisons. The first problem ends parsing with a
 * message in the result's error, and the options read so far stay filled in, so callers must check
 * error before using them. Nothing is printed or opened here.
 */
#include "engine/app/launch_options.h"

#include <charconv>
#include <sstream>

namespace engine::app {

// The operand text is also data for the parser: empty means a switch, no space means one value, a
// space means two. A new row needs its own branch in parseLaunchOptions too; without one the flag
// is accepted and does nothing.
const std::vector<FlagInfo>& flagTable() {
  static const std::vector<FlagInfo> table = {
      {"--help", "", "print this table and exit"},
      {"--headless", "", "no window: software drawing on the manual clock, as fast as possible"},
      {"--frames", "N", "run N frames, then exit through the normal exit event"},
      {"--seed", "S", "seed of the random streams (default: 1 headless, the time otherwise)"},
      {"--documents", "DIR", "documents folder (saves); default $XDG_DATA_HOME/starpunch or ~/.local/share/starpunch"},
      {"--resources", "DIR", "resource folder (art, sound, data); default the build's generated one"},
      {"--temp", "DIR", "temporary folder, emptied at launch; default DIR/tmp with --documents, else ~/.cache/starpunch/tmp"},
      {"--settings", "FILE", "settings file (JSON object of strings); STARPUNCH_<KEY> variables override it"},
      {"--screenshot", "FILE", "write the whole screen as PNG at exit (its folder is made)"},
      {"--screenshot-every", "K DIR", "write frame_NNNNNN.png into DIR every K frames"},
      {"--input", "FILE", "play a script of timed touches and keys (see README)"},
      {"--window", "WxH", "window size in pixels (default 960x640)"},
      {"--notification", "KEY",
       "launch as if a reminder carrying the gift KEY was tapped: weapon1, streetcredits, weapon2, weapon3, "
       "streetcredits2 or none"},
      {"--no-video", "", "the rewarded-video stand-in reports no video available"},
      {"--no-addin", "", "start without the native add-in (placeholder operations)"},
      {"--accept-gamecentre", "", "the game-centre stand-in signs the player in"},
      {"--no-audio", "", "no sound device; the audio service stays silent"},
  };
  return table;
}

namespace {

// The whole text must be the number: "12x" stops at the x and fails, as do a leading space, a plus
// sign and a value beyond 64 bits. out may already be changed on failure, as "12x" leaves 12 in
// it.
bool parseInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseUnsigned(const std::string& s, uint64_t& out) {
  if (s.empty() || s[0] == '-') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first x, so "1136x640" gives 1136 and 640, while "640x480x2" fails on "480x2". w
// and h are written only once both sides pass.
bool parseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  int64_t a = 0, b = 0;
  if (!parseInt(s.substr(0, x), a) || !parseInt(s.substr(x + 1), b)) return false;
  // Anything smaller cannot show the letterboxed content; anything larger is a typo.
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  // The range check was made on the 64-bit values, so narrowing to int loses nothing.
  w = int(a);
  h = int(b);
  return true;
}

}  // namespace

// Flags may come in any order, and a repeated one overwrites its earlier value. --help does not
// stop the scan, so a bad argument after it is still an error.
ParseResult parseLaunchOptions(const std::vector<std::string>& args) {
  ParseResult r;
  LaunchOptions& o = r.options;
  o.args = args;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const FlagInfo* info = nullptr;
    // Names must match in full: "--frames=10" is an unknown argument, "--frames" "10" is not.
    for (const auto& f : flagTable())
      if (f.name == a) info = &f;
    if (!info) {
      r.error = "unknown argument: " + a;
      return r;
    }
    size_t need = info->operands.empty() ? 0 : (info->operands.find(' ') == std::string::npos ? 1 : 2);
    // The last operand sits at i + need and must exist. With "--frames" alone, 0 + 1 >= 1 reports
    // the missing N. This check is what makes args[i + 1] and args[i + 2] valid below.
    if (i + need >= args.size() && need > 0) {
      r.error = a + " needs " + info->operands;
      return r;
    }
    const std::string v = need >= 1 ? args[i + 1] : std::string();
    // Records the message in r and returns a copy of it, so a branch can fail in one statement.
    auto bad = [&](const std::string& why) {
      r.error = a + " " + v + ": " + why;
      return r;
    };
    if (a == "--help") o.help = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--frames") {
      if (!parseInt(v, o.frames) || o.frames < 1) return bad("expected a whole number of at least 1");
    } else if (a == "--seed") {
      // Parsed into a local because the option is an optional: it stays unset unless the flag is
      // given, which keeps an explicit seed of 0 distinct from no seed.
      uint64_t s = 0;
      if (!parseUnsigned(v, s)) return bad("expected a whole number");
      o.seed = s;
    } else if (a == "--documents") o.documents = v;
    else if (a == "--resources") o.resources = v;
    else if (a == "--temp") o.temp = v;
    else if (a == "--settings") o.settings = v;
    else if (a == "--screenshot") o.screenshot = v;
    else if (a == "--screenshot-every") {
      if (!parseInt(v, o.screenshotEvery) || o.screenshotEvery < 1) return bad("expected a whole number of at least 1");
      o.screenshotDir = args[i + 2];
    } else if (a == "--input") o.input = v;
    else if (a == "--window") {
      if (!parseSize(v, o.windowW, o.windowH)) return bad("expected WIDTHxHEIGHT, e.g. 1136x640");
    } else if (a == "--notification") o.notification = v;
    else if (a == "--no-video") o.noVideo = true;
    else if (a == "--no-addin") o.noAddin = true;
    else if (a == "--accept-gamecentre") o.acceptGamecentre = true;
    else if (a == "--no-audio") o.noAudio = true;
    // Catches an empty text operand such as --documents ""; the numeric flags have already refused
    // one with their own message.
    if (need >= 1 && v.empty()) return bad("empty value");
    // Steps over the operands; the loop's own ++i steps over the flag.
    i += need;
  }
  return r;
}

std::string usageText() {
  std::ostringstream out;
  out << "Usage: starpunch [flags]\n\nAll flags are optional.\n\n";
  for (const auto& f : flagTable()) {
    std::string left = f.name + (f.operands.empty() ? "" : " " + f.operands);
    out << "  " << left;
    // Pads to 24, the length of "--screenshot-every K DIR", so the help texts line up. A longer
    // entry would push only its own help to the right.
    for (size_t n = left.size(); n < 24; ++n) out << ' ';
    out << ' ' << f.help << '\n';
  }
  return out.str();
}

}  // namespace engine::app
