#pragma once
// Screenshots of a run (--screenshot-every) encoded and written off the event thread: the
// frame's pixels are copied, the copy is encoded as PNG by a few workers side by side, and the
// files are written one by one in the order they were handed in. At most `maxPending` frames
// wait at a time (handing in more waits for a place), so memory stays bounded when encoding
// falls behind. Workers touch only the copies. Failures are counted and named to the event
// thread, which logs them; finish() waits for everything handed in.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/display/types.h"

namespace engine::app {

class ScreenshotQueue {
 public:
  // Three encoders: a frame's PNG takes about twice as long as drawing the frame, so with
  // two the drawing waits for them.
  explicit ScreenshotQueue(int workers = 3, size_t maxPending = 4);
  ~ScreenshotQueue();  // finishes first
  ScreenshotQueue(const ScreenshotQueue&) = delete;
  ScreenshotQueue& operator=(const ScreenshotQueue&) = delete;

  void submit(std::filesystem::path file, display::PixelBuffer pixels);
  // Waits until every file handed in is written or has failed.
  void finish();
  // The files that could not be made since the last call (encoding or writing failed).
  std::vector<std::string> takeFailures();
  // A copy's buffer an encoded frame gave back (empty when none waits), so that the next
  // frame's copy reuses its storage rather than a fresh allocation.
  display::PixelBuffer takeSpare();

 private:
  struct Job {
    uint64_t seq;
    std::filesystem::path file;
    display::PixelBuffer pixels;
  };
  void work();

  std::mutex m_;
  std::condition_variable changed_;
  std::deque<Job> waiting_;
  size_t maxPending_;
  size_t inFlight_ = 0;  // handed in, not yet written or failed
  uint64_t nextSeq_ = 0, nextToWrite_ = 0;
  bool stopping_ = false;
  std::vector<std::string> failures_;
  std::vector<display::PixelBuffer> spare_;
  std::vector<std::thread> workers_;
};

}  // namespace engine::app
