#pragma once
// What the game asks of the device: who it is and a few switches (vibration, the idle
// timer, the status bar, multitouch). Desktops report themselves honestly; tests inject the
// phones the game branches on ("iPhone OS", "Android").
#include <string>

namespace engine {

struct DeviceInfo {
  std::string platformName;  // "iPhone OS", "Android", "Linux", ...
  std::string model;
  std::string deviceId;      // stable for this machine
  std::string targetStore;   // "apple", "google", "none"
  std::string environment;   // "device" or "simulator"
};

class Device {
 public:
  Device();  // describes this desktop
  explicit Device(DeviceInfo info) : info_(std::move(info)) {}

  const DeviceInfo& info() const { return info_; }
  void setInfo(DeviceInfo info) { info_ = std::move(info); }
  bool isIOS() const { return info_.platformName == "iPhone OS" || info_.platformName == "iOS"; }
  bool isAndroid() const { return info_.platformName == "Android"; }

  // Switches: remembered (and logged) on a desktop, where they have no effect.
  void vibrate();
  // The memory the process holds (its resident set), in bytes; 0 where the system does not say.
  static size_t memoryInUse();
  void setIdleTimer(bool enabled) { idleTimer_ = enabled; }
  void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
  void setMultitouch(bool on) { multitouch_ = on; }
  bool idleTimer() const { return idleTimer_; }
  bool statusBarHidden() const { return statusBarHidden_; }
  bool multitouch() const { return multitouch_; }
  int vibrations() const { return vibrations_; }

  // The desktop's description: platform from SDL, an id derived from the machine id.
  static DeviceInfo desktop();

 private:
  DeviceInfo info_;
  bool idleTimer_ = true;
  bool statusBarHidden_ = false;
  bool multitouch_ = false;
  int vibrations_ = 0;
};

}  // namespace engine
