/*
 * Turns pixel buffers into PNG files on worker threads, encoding in parallel but writing strictly
 * in sequence. A job passes from submit() through the waiting queue to a worker, which encodes it
 * unlocked and writes it when its number comes up. One mutex guards the shared state, and one
 * condition variable signals its changes, so waiters recheck their own conditions.
 */
#include "engine/app/screenshot_queue.h"

#include <cstdio>
#include <optional>

#include "engine/display/png_file.h"

namespace engine::app {

namespace {
// Whole or not at all: a file that cannot be written completely is removed.
bool writeFile(const std::filesystem::path& file, const std::string& bytes) {
  FILE* out = std::fopen(file.string().c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // Buffered bytes may fail only at the close, so its result counts too; it stands first so that
  // it runs even after a short write.
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  return ok;
}
}  // namespace

// A limit of 0 would make submit() wait forever, hence at least 1.
ScreenshotQueue::ScreenshotQueue(int workers, size_t maxPending) : maxPending_(std::max<size_t>(1, maxPending)) {
  for (int i = 0; i < std::max(1, workers); ++i) workers_.emplace_back([this] { work(); });
}

ScreenshotQueue::~ScreenshotQueue() {
  finish();
  {
    std::lock_guard<std::mutex> lock(m_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& w : workers_) w.join();
}

void ScreenshotQueue::submit(std::filesystem::path file, display::PixelBuffer pixels) {
  std::unique_lock<std::mutex> lock(m_);
  changed_.wait(lock, [&] { return inFlight_ < maxPending_; });
  ++inFlight_;
  waiting_.push_back(Job{nextSeq_++, std::move(file), std::move(pixels)});
  changed_.notify_all();
}

void ScreenshotQueue::finish() {
  std::unique_lock<std::mutex> lock(m_);
  changed_.wait(lock, [&] { return inFlight_ == 0; });
}

std::vector<std::string> ScreenshotQueue::takeFailures() {
  std::lock_guard<std::mutex> lock(m_);
  std::vector<std::string> out;
  out.swap(failures_);
  return out;
}

display::PixelBuffer ScreenshotQueue::takeSpare() {
  std::lock_guard<std::mutex> lock(m_);
  if (spare_.empty()) return {};
  display::PixelBuffer px = std::move(spare_.back());
  spare_.pop_back();
  return px;
}

void ScreenshotQueue::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(m_);
      changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;  // stopping, nothing left
      job = std::move(waiting_.front());
      waiting_.pop_front();
    }
    std::optional<std::string> bytes = display::encodePng(job.pixels.view());
    std::unique_lock<std::mutex> lock(m_);
    // The copy is no longer needed while this waits its turn: its storage serves a later frame.
    if (spare_.size() < maxPending_) spare_.push_back(std::move(job.pixels));
    job.pixels = {};
    // If job 1 is encoded before job 0, it waits here until job 0 is written or has failed.
    changed_.wait(lock, [&] { return nextToWrite_ == job.seq; });
    lock.unlock();
    const bool ok = bytes && writeFile(job.file, *bytes);
    lock.lock();
    if (!ok) failures_.push_back(job.file.string());
    // Advances after a failure too, otherwise every later job would wait forever.
    ++nextToWrite_;
    --inFlight_;
    changed_.notify_all();
  }
}

}  // namespace engine::app
