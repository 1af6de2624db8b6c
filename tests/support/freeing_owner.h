#pragma once
// An owner that answers a screen's report the way the game's owners do: it cleans the screen
// and drops its only hold on it, inside the report, and then goes on using what its answer
// captured. When the screen's call frees the answer's own function under it, the sanitizer
// build reports a heap-use-after-free at the line after the drop.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

template <class Screen>
struct FreeingOwner {
  std::shared_ptr<Screen> screen;  // the owner's only hold (the display tree lets go at clean)
  std::vector<std::string> heard;

  // What the owner does on hearing a report, with whatever arguments the report passes.
  struct Answer {
    FreeingOwner* owner;
    std::string name;
    bool frees;
    template <class... A>
    void operator()(A&&...) const {
      if (frees)
        if (auto s = std::exchange(owner->screen, nullptr)) s->clean();  // the screen is freed here
      owner->heard.push_back(name);  // the answer's captures are read after
    }
  };
  // The answer to the report `name`: clean the screen and drop it.
  Answer answer(std::string name) { return {this, std::move(name), true}; }
  // A report the screen may make on the way that must leave it alone.
  Answer listen(std::string name) { return {this, std::move(name), false}; }
};

}  // namespace testsupport
