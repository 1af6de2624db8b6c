/*
 * Plays lists of sheet frames against the engine clock. create turns each definition into plain
 * sheet indices, so playback works on positions in that list and looks up the sheet index when
 * sizing or painting. frameUpdate adds the scaled time since the last update to elapsed_ and
 * derives pass and position from the total, so a late update skips frames instead of slowing the
 * animation. Nothing moves until play has been called, and setSequence stops playback again.
 */
#include "engine/display/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::display {

namespace {
const TaggedLog& spriteLog() {
  static const TaggedLog l("display");
  return l;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<ImageSheet> sheet, std::vector<SequenceDef> sequences) {
  auto s = std::shared_ptr<Sprite>(new Sprite());
  s->sheet_ = std::move(sheet);
  for (auto& def : sequences) {
    Seq seq;
    seq.def = std::move(def);
    if (!seq.def.sheet) seq.def.sheet = s->sheet_;
    // Names win over explicit indices, and those over start and count. A name the sheet lacks
    // stays in the list as -1, so the frames after it keep their positions; applyFrameSize ignores
    // such an index.
    if (!seq.def.frameNames.empty()) {
      for (auto& n : seq.def.frameNames) {
        int i = seq.def.sheet ? seq.def.sheet->indexOf(n) : -1;
        if (i < 0) spriteLog()("sequence", seq.def.name, "has no frame named", n);
        seq.frames.push_back(i);
      }
    } else if (!seq.def.frames.empty()) {
      seq.frames = seq.def.frames;
    } else {
      for (int i = 0; i < std::max(seq.def.count, 1); ++i) seq.frames.push_back(seq.def.start + i);
    }
    s->seqs_.push_back(std::move(seq));
  }
  if (s->seqs_.empty()) spriteLog()("sprite made without sequences");
  s->applyFrameSize();
  return s;
}

int Sprite::numFrames() const { return current() ? int(current()->frames.size()) : 0; }

const std::string& Sprite::sequence() const {
  static const std::string none;
  return current() ? current()->def.name : none;
}

int Sprite::sheetFrameIndex() const {
  const Seq* s = current();
  if (!s || s->frames.empty()) return -1;
  return s->frames[size_t(std::clamp(frame_, 0, int(s->frames.size()) - 1))];
}

void Sprite::applyFrameSize() {
  const Seq* s = current();
  int idx = sheetFrameIndex();
  if (!s || !s->def.sheet || idx < 0 || size_t(idx) >= s->def.sheet->frameCount()) return;
  const SheetFrame& f = s->def.sheet->frame(size_t(idx));
  width_ = f.fullWidth();
  height_ = f.fullHeight();
}

void Sprite::play() {
  const Seq* s = current();
  if (!s) return;
  // A finished play-once sequence starts over, as a fresh play.
  if (s->def.loopCount > 0 && pass_ >= s->def.loopCount) {
    frame_ = 0;
    elapsed_ = 0;
    pass_ = 0;
    began_ = false;
    applyFrameSize();
  }
  setPlaying(true);
  lastNow_ = -1;  // resynchronise to the clock on the next update
}

void Sprite::pause() { setPlaying(false); }

void Sprite::setPlaying(bool playing) {
  playing_ = playing;
  mayWantFrameUpdate(playing);
}

void Sprite::setSequence(const std::string& sequenceName) {
  for (size_t i = 0; i < seqs_.size(); ++i) {
    if (seqs_[i].def.name != sequenceName) continue;
    seq_ = i;
    frame_ = 0;
    elapsed_ = 0;
    pass_ = 0;
    began_ = false;
    setPlaying(false);
    applyFrameSize();
    return;
  }
  spriteLog()("no sequence named", sequenceName);
}

static double framePeriod(const SequenceDef& def, size_t frames) {
  // The time is shared evenly over the frame list: 1000 ms over 4 frames gives 250 ms each.
  if (def.time > 0 && frames > 0) return double(def.time) / double(frames);
  return Sprite::kDefaultFrameMs;
}

void Sprite::setFrame(int frame) {
  const Seq* s = current();
  if (!s || s->frames.empty()) return;
  frame_ = std::clamp(frame, 0, int(s->frames.size()) - 1);
  // frameUpdate works the position out from elapsed_, so the two must agree: frame 3 at 250 ms
  // each sets 750, and playback goes on from there.
  elapsed_ = frame_ * framePeriod(s->def, s->frames.size());
  pass_ = 0;
  applyFrameSize();
}

void Sprite::emit(const char* phase) {
  if (!onSequence) return;
  auto keep = shared_from_this();  // the callback may remove the sprite
  // Called through a copy, since the callback may replace onSequence while it runs.
  auto fn = onSequence;
  fn(SpriteEvent{phase, sequence(), frame_});
}

void Sprite::frameUpdate(int64_t nowMs) {
  const Seq* s = current();
  if (!playing_ || !s || s->frames.empty()) return;
  // The first update after play only sets the time base, so time spent paused is not counted.
  if (lastNow_ < 0) {
    lastNow_ = nowMs;
    if (!began_) {
      began_ = true;
      emit("began");
    }
    return;
  }
  elapsed_ += double(nowMs - lastNow_) * std::max(0.0, timeScale);
  lastNow_ = nowMs;

  const int n = int(s->frames.size());
  const double period = framePeriod(s->def, s->frames.size());
  // A bounce doesn't repeat its end frames: 4 frames take 6 steps, 0 1 2 3 2 1, where step 4 maps
  // to 6 - 4 = 2.
  const int passLength = (s->def.bounce && n > 1) ? 2 * n - 2 : n;
  // The small addition keeps a quotient such as 2.9999999999 from landing one frame early.
  const int64_t steps = int64_t(std::floor(elapsed_ / period + 1e-9));
  const int pass = int(steps / passLength);
  int pos = int(steps % passLength);
  if (pos >= n) pos = passLength - pos;  // the way back of a bounce

  if (s->def.loopCount > 0 && pass >= s->def.loopCount) {
    frame_ = s->def.bounce && n > 1 ? 0 : n - 1;
    pass_ = s->def.loopCount;
    setPlaying(false);
    applyFrameSize();
    emit("ended");
    return;
  }
  // The fields are settled before emit, as the callback may call play or setSequence. Nothing may
  // touch the sprite after emit, which can drop the last reference to it.
  bool looped = pass > pass_;
  bool moved = pos != frame_;
  pass_ = pass;
  frame_ = pos;
  applyFrameSize();
  if (looped)
    emit("loop");
  else if (moved)
    emit("next");
}

void Sprite::paint(Painter& painter, const Transform& world, double alpha) const {
  const Seq* s = current();
  if (!s || !s->def.sheet) return;
  paintFrame(painter, world, alpha, *this, *s->def.sheet, sheetFrameIndex());
}

}  // namespace engine::display
