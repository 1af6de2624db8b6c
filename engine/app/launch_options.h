#pragma once
// The launch flags of starpunch: one table (flagTable) drives parsing, --help and README.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::app {

struct LaunchOptions {
  bool help = false;
  bool headless = false;
  int64_t frames = 0;                 // 0: run until the window closes
  std::optional<uint64_t> seed;       // unset: see Runtime for the default
  std::string documents;              // empty: the user's data folder
  std::string resources;              // empty: the build's resource folder
  std::string temp;                   // empty: derived from documents (see Files)
  std::string settings;               // settings file, empty: none
  std::string screenshot;             // PNG written at exit
  int64_t screenshotEvery = 0;        // with screenshotDir: one PNG every K frames
  std::string screenshotDir;
  std::string input;                  // input script
  int windowW = 960, windowH = 640;  // the content area at scale 1: nothing letterboxed
  // Flags the services read.
  std::string notification;           // a gift key, as a tapped reminder would pass it
  bool noVideo = false;
  bool noAddin = false;
  bool acceptGamecentre = false;
  bool noAudio = false;
  // Everything given, as the launch arguments the game may inspect.
  std::vector<std::string> args;
};

struct FlagInfo {
  std::string name;     // "--frames"
  std::string operands; // "N", "" for a switch
  std::string help;
};

const std::vector<FlagInfo>& flagTable();

struct ParseResult {
  LaunchOptions options;
  std::string error;  // empty when the arguments were understood
};

// args excludes the program name.
ParseResult parseLaunchOptions(const std::vector<std::string>& args);
std::string usageText();

}  // namespace engine::app
