#pragma once
// Frame animation with named sequences. Each sequence lists its frames explicitly (or as a
// start and count), may lie on a sheet of its own, plays for `time` ms per pass and
// repeats `loopCount` times (0 = forever), reporting its phases through onSequence.
// Sprites advance in Stage::update, on the engine clock, times their timeScale.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/image.h"

namespace engine::display {

struct SequenceDef {
  std::string name;
  std::shared_ptr<ImageSheet> sheet;  // null: the sprite's default sheet
  std::vector<int> frames;            // 0-based sheet indices; empty: start .. start+count-1
  std::vector<std::string> frameNames;  // alternative to frames, looked up in the sheet
  int start = 0, count = 1;
  int64_t time = 0;                   // ms per pass; 0: one frame per display frame
  int loopCount = 0;                  // passes; 0 = forever
  bool bounce = false;                // forward then backward on each pass
};

struct SpriteEvent {
  std::string phase;     // "began", "next", "loop", "ended"
  std::string sequence;
  int frame = 0;         // 0-based position in the sequence
};

class Sprite : public Node {
 public:
  // The first sequence is current; the sprite starts paused on its first frame.
  static std::shared_ptr<Sprite> create(std::shared_ptr<ImageSheet> sheet, std::vector<SequenceDef> sequences);

  void play();
  void pause();
  bool isPlaying() const { return playing_; }
  // Switches to a named sequence at its first frame, paused (call play). Unknown names
  // log and keep the current one.
  void setSequence(const std::string& sequenceName);
  // 0-based position in the current sequence.
  void setFrame(int frame);
  int frame() const { return frame_; }
  int numFrames() const;
  const std::string& sequence() const;
  int sheetFrameIndex() const;  // the index in the sheet of what is shown

  double timeScale = 1;
  // Called from Stage::update; may remove the sprite or change its sequence.
  std::function<void(const SpriteEvent&)> onSequence;

  bool wantsFrameUpdate() const override { return playing_; }
  void frameUpdate(int64_t nowMs) override;
  void paint(Painter& painter, const Transform& world, double alpha) const override;
  // Frame period used when a sequence gives no time (set by the stage's frame rate).
  static constexpr double kDefaultFrameMs = 1000.0 / 30;

 protected:
  Sprite() = default;

 private:
  struct Seq {
    SequenceDef def;
    std::vector<int> frames;
  };
  const Seq* current() const { return seqs_.empty() ? nullptr : &seqs_[seq_]; }
  void applyFrameSize();
  int positionAt(double elapsedMs, int& pass) const;
  void emit(const char* phase);
  void setPlaying(bool playing);

  std::shared_ptr<ImageSheet> sheet_;
  std::vector<Seq> seqs_;
  size_t seq_ = 0;
  int frame_ = 0;
  bool playing_ = false;
  bool began_ = false;
  int64_t lastNow_ = -1;
  double elapsed_ = 0;  // ms into the current play, scaled
  int pass_ = 0;
};

}  // namespace engine::display
