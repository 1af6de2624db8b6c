/*
 * Checks which application events reach listeners and how device information is reported. Events
 * asked for through dispatch are filtered by the state the earlier ones left, and those that pass
 * go to the listeners in the order they were added. The device test reads the desktop's own
 * report, then replaces it to imitate phones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/device.h"
#include "engine/system/lifecycle.h"

using namespace engine;

TEST(Lifecycle, EventsKeepTheirOrder) {
  using E = LifecycleEvent;
  struct Case {
    const char* what;
    std::vector<E> asked;
    std::vector<std::string> delivered;
  };
  // Events that do not fit the state are dropped, not kept for later: an Exit before Start neither
  // arrives nor prevents the Start after it. Exit from the suspended state comes without a Resume
  // in between.
  const Case cases[] = {
      {"normal run", {E::Start, E::Suspend, E::Resume, E::Exit},
       {"applicationStart", "applicationSuspend", "applicationResume", "applicationExit"}},
      {"nothing before start", {E::Suspend, E::Resume, E::Exit, E::Start}, {"applicationStart"}},
      {"no double suspend or stray resume", {E::Start, E::Resume, E::Suspend, E::Suspend, E::Resume, E::Resume},
       {"applicationStart", "applicationSuspend", "applicationResume"}},
      {"exit while suspended, once; nothing after", {E::Start, E::Suspend, E::Exit, E::Exit, E::Resume, E::Start},
       {"applicationStart", "applicationSuspend", "applicationExit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lifecycle life;
    std::vector<std::string> got;
    life.add([&](E e) { got.push_back(lifecycleName(e)); });
    for (E e : c.asked) life.dispatch(e);
    EXPECT_EQ(got, c.delivered);
  }
}

TEST(Lifecycle, ListenersMayRemoveThemselvesAndAddOthers) {
  Lifecycle life;
  std::vector<std::string> got;
  Lifecycle::ListenerId first = 0;
  // The id is captured by reference because add returns it only after the lambda has been made.
  first = life.add([&](LifecycleEvent e) {
    got.push_back(std::string("first:") + lifecycleName(e));
    life.remove(first);
    life.add([&](LifecycleEvent e2) { got.push_back(std::string("late:") + lifecycleName(e2)); });
  });
  life.add([&](LifecycleEvent e) { got.push_back(std::string("second:") + lifecycleName(e)); });
  life.dispatch(LifecycleEvent::Start);
  life.dispatch(LifecycleEvent::Suspend);
  // The listener added during Start misses that event and first hears Suspend, while removing the
  // first does not make the second miss its turn.
  EXPECT_EQ(got, (std::vector<std::string>{"first:applicationStart", "second:applicationStart",
                                           "second:applicationSuspend", "late:applicationSuspend"}));
}

TEST(Device, DesktopReportAndInjectedPhones) {
  Device d;
  EXPECT_FALSE(d.info().platformName.empty());
  EXPECT_FALSE(d.info().deviceId.empty());
  EXPECT_EQ(d.info().deviceId, Device::desktop().deviceId) << "the id must be stable";
  EXPECT_FALSE(d.isIOS());
  d.setInfo({"iPhone OS", "iPad", "abc", "apple", "device"});
  EXPECT_TRUE(d.isIOS());
  EXPECT_FALSE(d.isAndroid());
  Device android({"Android", "Pixel", "id", "google", "device"});
  EXPECT_TRUE(android.isAndroid());
}
