#pragma once
// The fight object's registry: the objects one visit to the fight scene owns, each under its
// key (the keys below), with the clean() each has. put() replaces an earlier entry (without
// cleaning it: the caller decides), clear() forgets one, cleanAll() cleans every entry, each
// call guarded so one failure stops nothing else, and empties the registry.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fight {

namespace keys {
inline constexpr const char* charProgressManager = "charProgressManager";
inline constexpr const char* fight_effect = "fight_effect";
inline constexpr const char* camera = "camera";
inline constexpr const char* overlay_ambient = "overlay_ambient";
inline constexpr const char* overlay_animatedBG = "overlay_animatedBG";
inline constexpr const char* overlay_game_info_OBJ = "overlay_game_info_OBJ";
inline constexpr const char* overlay_game_control_OBJ = "overlay_game_control_OBJ";
inline constexpr const char* overlay_game_pause_OBJ = "overlay_game_pause_OBJ";
inline constexpr const char* overlay_equip_OBJ = "overlay_equip_OBJ";
inline constexpr const char* overlay_stage_OBJ = "overlay_stage_OBJ";
inline constexpr const char* overlay_leaderboard_OBJ = "overlay_leaderboard_OBJ";
inline constexpr const char* overlay_tutorial_title_OBJ = "overlay_tutorial_title_OBJ";
inline constexpr const char* overlay_loading_OBJ = "overlay_loading_OBJ";
inline constexpr const char* overlay_game_countdown_OBJ = "overlay_game_countdown_OBJ";
inline constexpr const char* overlay_game_result_OBJ = "overlay_game_result_OBJ";
inline constexpr const char* overlay_game_over_OBJ = "overlay_game_over_OBJ";
inline constexpr const char* overlay_ending_OBJ = "overlay_ending_OBJ";
inline constexpr const char* overlay_special_move_name_OBJ = "overlay_special_move_name_OBJ";
inline constexpr const char* cinematic = "cinematic";
inline constexpr const char* prizeAlert = "prizeAlert";
}  // namespace keys

class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;  // the kept answers point into this registry's entries
  Registry& operator=(const Registry&) = delete;

  // Stores `object` under `key`; its clean() (when it has one) runs at cleanAll().
  template <class T>
  void put(const std::string& key, std::shared_ptr<T> object) {
    if (!object) return clear(key);
    Entry e;
    e.object = object;
    if constexpr (requires(T& t) { t.clean(); }) e.clean = [object] { object->clean(); };
    entries_[key] = std::move(e);
    found_.clear();
  }
  // The object under `key` as a T; null when absent or of another type.
  template <class T>
  std::shared_ptr<T> get(std::string_view key) const {
    const Entry* entry = find(key);
    if (!entry) return nullptr;
    const auto* held = std::any_cast<std::shared_ptr<T>>(&entry->object);
    return held ? *held : nullptr;
  }
  bool has(std::string_view key) const { return find(key) != nullptr; }
  void clear(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    found_.clear();
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> k;
    for (const auto& [key, entry] : entries_) k.push_back(key);
    return k;
  }
  // Cleans every entry that has a clean(), each guarded; the registry is empty after.
  // Answers the keys whose clean() failed.
  std::vector<std::string> cleanAll() {
    std::vector<std::string> failed;
    auto entries = std::move(entries_);
    entries_.clear();
    found_.clear();
    for (auto& [key, entry] : entries) {
      if (!entry.clean) continue;
      try {
        entry.clean();
      } catch (...) {
        failed.push_back(key);
      }
    }
    return failed;
  }

 private:
  struct Entry {
    std::any object;
    std::function<void()> clean;
  };
  // The fight asks for the same few keys many times a frame: answers are kept (until the
  // registry changes) under the key's text, told apart first by where that text lies (the
  // keys above are constants).
  struct Found {
    const char* at;
    std::string key;
    const Entry* entry;  // null: absent
  };
  const Entry* find(std::string_view key) const {
    for (const auto& f : found_)
      if (f.at == key.data() && f.key == key) return f.entry;
    auto it = entries_.find(key);
    const Entry* entry = it == entries_.end() ? nullptr : &it->second;
    if (found_.size() < kFoundKept) found_.push_back({key.data(), std::string(key), entry});
    return entry;
  }
  static constexpr size_t kFoundKept = 32;  // more than the fight's keys

  std::map<std::string, Entry, std::less<>> entries_;
  mutable std::vector<Found> found_;
};

}  // namespace fight
