// The loading screen: which content it picks and its fallbacks, the tips' order, its timing,
// and the sponsored pictures it shows (and reports) under the one rule for the server's names
// and files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/sponsored_levels.h"
#include "engine/core/random.h"
#include "engine/display/renderer.h"
#include "menu_fixture.h"
#include "menus/overlay_loading.h"
#include "support/api_test_server.h"

namespace {

using menus::overlay_loading;
using Kind = overlay_loading::Kind;
namespace fs = std::filesystem;

// Checks the loading screen at three depths: chooseContent called straight on a prepared hub, the
// whole screen run by the test clock, and sponsored pictures fetched from a loopback server. What
// the screen shows depends on the tutorial stage, the cosmetic generator's seed and the server's
// texts in the hub, so each test sets those it relies on before the choice is made. The sponsored
// tests also wait until the downloads are over before they start the screen, because a picture
// needs its file in the temporary folder. This stage is the boundary: a saved index below it means
// the fight tutorial is still running.
int lastTutorialStage() { return FW_Constants::TUTORIAL().back().APPEAR_STAGE; }

// A seed whose first two cosmetic draws are (1..100, 1..2) = (r, d).
uint64_t seedFor(int r, int d) {
  // Tries seeds in turn on a throwaway generator, so the world's own one is still at its first
  // draw when it gets the result. With r = 50 and d = 2 it takes the first seed that draws 80 or
  // less and then 2.
  for (uint64_t s = 1; s < 100000; ++s) {
    engine::Random probe(s);
    // The two draws are separate initializers, which run left to right, so a is surely the first
    // draw and b the second.
    const int64_t a = probe.random(1, 100), b = probe.random(1, 2);
    // Only the side of 81 matters for r, not its exact value. At 81 and up the second draw decides
    // nothing, so d is not compared there.
    if ((r >= 81) == (a >= 81) && (r >= 81 || b == d)) return s;
  }
  return 0;
}

TEST(LoadingScreen, ChoosesTheKindAndFallsBackWhenTheServerSentNothing) {
  // Each row changes one or two conditions and leaves the rest favourable. The first row has a
  // tip, news and a low draw, so only the tutorial stage can explain its result. The last ones
  // show the order of the fallbacks: news gives way to a server tip, and that to a tutorial tip.
  struct Case {
    const char* what;
    bool inTutorial;
    int r, d;  // the draws (d only for news)
    std::optional<std::vector<std::string>> tips;
    std::optional<std::string> specials;
    Kind kind;
    // Null where the kind is Tutorial: the title then comes from the tip that was picked and is
    // not compared here.
    const char* title;
  } cases[] = {
      {"during the fight tutorial", true, 10, 1, std::vector<std::string>{"tip"}, "news", Kind::Tutorial, nullptr},
      {"r 81 and up", false, 90, 1, std::vector<std::string>{"tip"}, "news", Kind::Tutorial, nullptr},
      {"a server tip", false, 50, 1, std::vector<std::string>{"tip"}, "news", Kind::ServerTip, "DID YOU KNOW?"},
      {"no server tips", false, 50, 1, std::nullopt, "news", Kind::Tutorial, nullptr},
      {"an empty tip list", false, 50, 1, std::vector<std::string>{}, "news", Kind::Tutorial, nullptr},
      {"news", false, 50, 2, std::vector<std::string>{"tip"}, "news", Kind::Special, "NEWS"},
      {"empty news", false, 50, 2, std::vector<std::string>{"tip"}, "", Kind::ServerTip, "DID YOU KNOW?"},
      {"no news, no tips", false, 50, 2, std::nullopt, std::nullopt, Kind::Tutorial, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so that neither the tip counter nor the generator carries over
    // from the one before.
    MenuWorld w;
    w.cosmetic.seed(seedFor(c.r, c.d));
    // One below the last stage is still in the tutorial; the last stage itself already counts as
    // finished.
    w.hub.saveFile.lastTutorialIndex = c.inTutorial ? lastTutorialStage() - 1 : lastTutorialStage();
    w.hub.currentTIPS = c.tips;
    w.hub.currentSpecials = c.specials;
    const auto content = overlay_loading::chooseContent(w.hub);
    EXPECT_EQ(content.kind, c.kind);
    if (c.title) {
      EXPECT_EQ(content.title, c.title);
    }
    const char* message = c.kind == Kind::ServerTip ? "tip" : c.kind == Kind::Special ? "news" : "";
    EXPECT_EQ(content.message, message);
    // The tip field is filled for a tutorial tip and for no other kind, while such a tip leaves
    // the message empty.
    EXPECT_EQ(content.tip.empty(), c.kind != Kind::Tutorial);
  }
}

TEST(LoadingScreen, TheNineTipsComeInOrderThenAtRandomWithoutMovingTheCounter) {
  MenuWorld w;
  const auto& tips = FW_Constants::TIPS_TEXT();
  ASSERT_EQ(tips.size(), 9u);
  // Stage 0 keeps the hub in the tutorial, so every call below gives a tutorial tip whatever the
  // generator draws.
  w.hub.saveFile.lastTutorialIndex = 0;
  for (int i = 1; i <= 9; ++i) {
    const auto c = overlay_loading::chooseContent(w.hub);
    EXPECT_EQ(c.tipNumber, i);
    // tipNumber counts from 1 and the table from 0, so tip 1 has the title at index 0.
    EXPECT_EQ(c.title, tips[size_t(i - 1)].TITLE);
    EXPECT_EQ(w.hub.saveFile.lastTutorialLoading, i);
  }
  std::set<int> drawn;
  // Sixty draws from nine tips leave practically no chance of three or fewer different ones, so
  // the check below does not hang on the seed.
  for (int i = 0; i < 60; ++i) drawn.insert(overlay_loading::chooseContent(w.hub).tipNumber);
  EXPECT_EQ(w.hub.saveFile.lastTutorialLoading, 9) << "the counter stays";
  EXPECT_GT(drawn.size(), 3u) << "drawn, not the last one again and again";
}

// Holds the screen and the clock's time at its first onLoad, with -1 for not yet. The screen is
// inserted before show() is called on it, and the callback keeps a pointer to this world, so the
// destructor cleans the screen while the world still stands.
struct LoadingWorld : MenuWorld {
  std::shared_ptr<overlay_loading> screen;
  int64_t loadedAt = -1;
  void start(bool first) {
    overlay_loading::Params p;
    p.isFirstLoading = first;
    p.onLoad = [this] {
      if (loadedAt < 0) loadedAt = now();
    };
    screen = overlay_loading::create(ui, p);
    root->insert(screen);
    screen->show();
  }
  ~LoadingWorld() {
    if (screen) screen->clean();
  }
};

TEST(LoadingScreen, CallsOnLoadAfter100MsOnAFirstLoadingAndAbout2510OtherwiseWithTheDotsStopped) {
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "first" : "ordinary");
    LoadingWorld w;
    w.hub.saveFile.lastTutorialIndex = 0;
    w.start(first);
    std::vector<std::string> words;
    // The second condition ends the loop if onLoad is never called; loadedAt is then still -1 and
    // the time checks fail.
    while (w.loadedAt < 0 && w.now() < 4000) {
      w.frames();
      // Adds the word only when it differs from the last one noted, which turns a reading per
      // frame into the list of changes.
      if (words.empty() || words.back() != w.screen->loadingText()->text()) words.push_back(w.screen->loadingText()->text());
    }
    if (first) {
      EXPECT_NEAR(double(w.loadedAt), 100, 34);
      EXPECT_EQ(w.screen->content().kind, Kind::None) << "nothing more is shown";
      continue;
    }
    EXPECT_NEAR(double(w.loadedAt), 2510, 34);
    // Five changes fit before 2510 ms, one each 500 ms: the dots reach three at 1500, start again
    // at 2000 and show one at 2500, just before onLoad.
    EXPECT_EQ(words, (std::vector<std::string>{"LOADING", "LOADING.", "LOADING..", "LOADING...", "LOADING", "LOADING."}));
    const auto word = w.screen->loadingText()->text();
    // Long enough for two more changes, so a timer still running would leave a different word.
    w.run(1200);
    EXPECT_EQ(w.screen->loadingText()->text(), word) << "the dots stop at onLoad";
  }
}

TEST(LoadingScreen, TheBandsComeInFromOppositeSidesWithATutorialTipsLine) {
  LoadingWorld w;
  w.hub.saveFile.lastTutorialIndex = 0;
  w.start(false);
  // At this time both bands are still outside the screen; 400 ms later they must stand exactly at
  // the centre.
  w.run(710);
  const auto& k = w.hub.constants;
  EXPECT_GT(w.screen->titleBand()->x, k.ScreenRightX) << "the title band from the right";
  EXPECT_LT(w.screen->messageBand()->x, k.ScreenLeftX) << "the message band from the left";
  w.run(400);
  EXPECT_DOUBLE_EQ(w.screen->titleBand()->x, k.ScreenCenterX);
  EXPECT_DOUBLE_EQ(w.screen->messageBand()->x, k.ScreenCenterX);
  EXPECT_DOUBLE_EQ(w.screen->titleBand()->alpha, 1);
  ASSERT_TRUE(w.screen->tipLine()) << "a tutorial tip's message is an instruction line";
  // The instruction line takes the place of the plain message text, which therefore has no parent
  // and is not drawn.
  EXPECT_EQ(w.screen->messageText()->parent(), nullptr);
  EXPECT_NEAR(w.centreOf(*w.screen->tipLine()).x, k.ScreenCenterX, 1);
  EXPECT_EQ(w.screen->titleLine()->text(), FW_Constants::TIPS_TEXT()[0].TITLE);
  EXPECT_TRUE(testsupport::layoutFits(*w.root, {.ignore = {w.screen->background().get()}}));
  w.shoot("loading_tutorial_tip");
}

// The word LOADING, in each of its dotted forms, keeps clear of the picture and of both bands
// with their texts, so nothing covers it and it covers nothing.
TEST(LoadingScreen, TheWordKeepsClearOfThePictureAndTheBands) {
  LoadingWorld w;
  w.hub.saveFile.lastTutorialIndex = 0;
  w.start(false);
  w.run(1200);  // the bands and their texts are in
  ASSERT_TRUE(w.screen->boardPicture());
  const std::vector<std::shared_ptr<engine::display::Node>> others{w.screen->boardPicture(), w.screen->titleBand(),
                                                                   w.screen->messageBand()};
  std::set<std::string> forms;
  // The looks fall at 1200, 1700, 2200 and 2700 ms, which show two dots, three, none and one. The
  // last form is the one left standing when the dots stop at about 2510 ms.
  for (int step = 0; step < 4; ++step, w.run(500)) {
    const auto& word = *w.screen->loadingText();
    forms.insert(word.text());
    // Its letters' ink, not its line box (the screen stands at the origin, unscaled).
    const auto ink = word.lineInkBoxes();
    // One ink box for each line of text, so this also shows that the word did not wrap.
    ASSERT_EQ(ink.size(), 1u);
    // The ink boxes are relative to the text node, so its x and y are added to compare them with
    // the other nodes' bounds. The last value marks the box as valid.
    const engine::display::Bounds box{ink[0].xMin + word.x, ink[0].yMin + word.y, ink[0].xMax + word.x,
                                      ink[0].yMax + word.y, true};
    for (const auto& other : others) {
      const auto shared = box.intersect(other->contentBounds());
      // An overlap of half a point or less in either direction passes, so edges that merely touch
      // do not count.
      EXPECT_FALSE(shared.valid && shared.width() > 0.5 && shared.height() > 0.5)
          << "\"" << word.text() << "\" " << box.xMin << ", " << box.yMin << " .. " << box.xMax << ", " << box.yMax
          << " meets " << testsupport::nodePath(*other);
    }
  }
  EXPECT_EQ(forms.size(), 4u) << "every dotted form was seen";
  EXPECT_TRUE(testsupport::layoutFits(*w.root, {.ignore = {w.screen->background().get()}}));
}

TEST(LoadingScreen, ServerTipAndNewsScreens) {
  for (int d : {1, 2}) {
    LoadingWorld w;
    // Both a tip and news are supplied below and the tutorial is over, so the second draw alone
    // decides: 1 gives the tip, 2 the news.
    w.cosmetic.seed(seedFor(50, d));
    w.hub.saveFile.lastTutorialIndex = lastTutorialStage();
    w.hub.currentTIPS = std::vector<std::string>{"Every fighter has a move of their own: look it up in the move list."};
    w.hub.currentSpecials = "Santa joins the alley this winter, sled and all.";
    w.start(false);
    w.run(1200);
    EXPECT_EQ(w.screen->content().kind, d == 1 ? Kind::ServerTip : Kind::Special);
    EXPECT_TRUE(testsupport::layoutFits(*w.root, {.ignore = {w.screen->background().get()}}));
    w.shoot(d == 1 ? "loading_server_tip" : "loading_news");
  }
}

// ---- sponsored pictures ------------------------------------------------------------------------

std::string pictureBytes() {
  // A file that cannot be read gives an empty string.
  return engine::Files::read(testsupport::resources() / "Images/Menu/buttonBack.png").value_or("");
}

TEST(SponsoredPictureRule, NamesFilesAndNumbers) {
  // The length limit covers the extension: 60 letters and ".png" make 64 characters and pass, 61
  // make 65 and fail. The name with a zero byte is built with its length, 8, because a plain
  // literal would end at that byte.
  struct Case {
    std::string name;
    bool ok;
  } names[] = {{"a.png", true},
               {"Promo_2-b.JPG", true},
               {"x.jpeg", true},
               {std::string(60, 'a') + ".png", true},
               {std::string(61, 'a') + ".png", false},
               {"../x.png", false},
               {"a/b.png", false},
               {"a\\b.png", false},
               {".", false},
               {"..", false},
               {"", false},
               {"notes.txt", false},
               {"a.png.exe", false},
               {"tab\t.png", false},
               {std::string("nul\0.png", 8), false},
               {"caf\xc3\xa9.png", false}};
  for (const auto& c : names) EXPECT_EQ(sponsored_levels::isPictureName(c.name), c.ok) << c.name;

  MenuWorld w;
  auto& files = w.rt->files();
  // Two pixels a side: within twice the smallest size a record may give.
  engine::display::PixelBuffer px;
  px.width = px.height = 2;
  px.argb.assign(4, 0xff00ff00u);
  files.write("real.png", engine::Folder::Temporary, engine::display::encodePixels(px, engine::display::PictureFormat::Png).value());
  files.write("fake.png", engine::Folder::Temporary, "<html>not a picture</html>");
  files.write("big.png", engine::Folder::Temporary, pictureBytes());
  sponsored_levels::PlacementLimits limits;
  SponsoredImage good;
  // Every number here is out of range on purpose: 5000 and 1e9 come down to the limits, -3 comes
  // up to 1, and the NaN, which no comparison could clamp, becomes 0.
  good.Image_Name = "real.png";
  good.Width = 5000;
  good.Height = -3;
  good.X = 1e9;
  good.Y = std::nan("");
  auto p = sponsored_levels::placeable(good, files, limits);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, limits.maxWidth);
  EXPECT_EQ(p->height, 1);
  EXPECT_EQ(p->x, limits.maxX);
  EXPECT_EQ(p->y, 0);
  // The copies keep the numbers that were just accepted, so a refusal of the first two can only
  // come from the file.
  SponsoredImage fake = good, missing = good, big = good;
  fake.Image_Name = "fake.png";
  missing.Image_Name = "missing.png";
  EXPECT_FALSE(sponsored_levels::placeable(fake, files, limits)) << "not a PNG or a JPEG by its first bytes";
  EXPECT_FALSE(sponsored_levels::placeable(missing, files, limits));
  big.Image_Name = "big.png";  // 75 x 75 pixels
  // Twice 37 is 74, one pixel short of 75. Twice 37.5 is exactly 75, and the limit itself is
  // allowed.
  big.Width = big.Height = 37;
  EXPECT_FALSE(sponsored_levels::placeable(big, files, limits)) << "more pixels than twice its size";
  big.Width = big.Height = 37.5;
  EXPECT_TRUE(sponsored_levels::placeable(big, files, limits));
}

TEST(LoadingScreen, ShowsAndReportsOnlyTheSponsoredPicturesItMayFromTheLoopbackServer) {
  testsupport::ApiTestServer server;
  const std::string bytes = pictureBytes();
  ASSERT_FALSE(bytes.empty());
  server.setFile("img/one.png", bytes, "image/png");
  // These are a PNG's bytes under a JPEG's name. The picture is still shown below, as the first
  // bytes may be either format whatever the extension says.
  server.setFile("img/two.jpg", bytes, "image/jpeg");
  server.setFile("img/page.png", "<html>a page, not a picture</html>", "text/html");
  auto record = [&](int id, const std::string& area, const std::string& name, const std::string& file, double x) {
    return nlohmann::json{{"ID", id},        {"Area", area},     {"Image_Name", name},
                          {"Image_URL", server.baseUrl() + file}, {"Width", 120}, {"Height", 80},
                          {"X", x},          {"Y", -120}};
  };
  server.setAdsList(nlohmann::json::array({
      record(1, "loading", "one.png", "img/one.png", -200),
      record(2, "loading", "two.jpg", "img/two.jpg", 200),
      record(3, "Pier", "one.png", "img/one.png", 0),                       // another screen's
      record(4, "loading", "../one.png", "img/one.png", 0),                 // a folder part
      record(5, "loading", "bell\a\x1b[2J.png", "img/one.png", 0),          // control characters
      record(6, "loading", std::string(80, 'z') + ".png", "img/one.png", 0),  // too long
      record(7, "loading", "page.png", "img/page.png", 0),                  // not a picture
  }));
  LoadingWorld w;
  // connect() creates the HTTP client that start() is given on the next line, so it has to come
  // first.
  w.connect(server.baseUrl(), testsupport::ApiTestServer::kTestKey);
  sponsored_levels::start(w.hub, w.http.get(), w.rt->files(), server.baseUrl());
  const fs::path temp = w.rt->files().folder(engine::Folder::Temporary);
  // Records 4 to 6 are not kept; the page is downloaded, found to be no picture and removed.
  ASSERT_TRUE(w.runUntil([&] {
    // Four of the seven records remain: 1, 2, 3 and 7. The page's count and the idle client show
    // that its download is over, without which its absence below would prove nothing.
    return w.hub.ADS.size() == 4 && fs::exists(temp / "one.png") && fs::exists(temp / "two.jpg") &&
           server.count("img/page.png") == 1 && w.http->openCount() == 0;
  }));
  EXPECT_FALSE(fs::exists(temp / "page.png"));
  // This is where "../one.png" would have landed if the name had been joined to the folder as it
  // came.
  EXPECT_FALSE(fs::exists(temp.parent_path() / "one.png")) << "no name leaves the temporary folder";
  EXPECT_EQ(server.count("img/one.png"), 1u) << "two records of one name: one download, not two into one file";
  w.hub.saveFile.lastTutorialIndex = 0;
  w.start(false);
  w.run(1100);
  // Record 3 belongs to another area and record 7 has no file left, so only the first two remain.
  ASSERT_EQ(w.screen->sponsoredPictures().size(), 2u);
  const auto& k = w.hub.constants;
  // A record's X counts from the middle of the screen, so -200 puts the picture's centre 200
  // points to the left.
  EXPECT_NEAR(w.centreOf(*w.screen->sponsoredPictures()[0]).x, k.ScreenCenterX - 200, 0.5);
  EXPECT_NEAR(w.centreOf(*w.screen->sponsoredPictures()[1]).x, k.ScreenCenterX + 200, 0.5);
  // The texts are raised over the pictures.
  EXPECT_GT(w.screen->indexOf(*w.screen->titleLine()), w.screen->indexOf(*w.screen->sponsoredPictures()[1]));
  ASSERT_TRUE(w.runUntil([&] { return server.impressions().size() >= 2; }));
  // Gives an unwanted third report time to arrive before the list is compared.
  w.run(300);
  auto reported = server.impressions();
  std::sort(reported.begin(), reported.end());  // two calls at once arrive in either order
  EXPECT_EQ(reported, (std::vector<std::string>{"1", "2"}));
  w.shoot("loading_sponsored");
}

// The impression sends the id back as the list gave it: a number as a number, text as text.
TEST(LoadingScreen, ReportsEachIdAsTheListGaveIt) {
  testsupport::ApiTestServer server;
  server.setFile("img/one.png", pictureBytes(), "image/png");
  // The number 7 and the text "7" are both here, so a client that turned every id into one type
  // would be caught.
  const nlohmann::json ids[] = {7, "7", "A-12", 7.5};
  nlohmann::json list = nlohmann::json::array();
  for (const auto& id : ids)
    list.push_back({{"ID", id}, {"Area", "loading"}, {"Image_Name", "one.png"}, {"Image_URL", server.baseUrl() + "img/one.png"},
                    {"Width", 120}, {"Height", 80}, {"X", 0}, {"Y", 0}});
  server.setAdsList(list);
  LoadingWorld w;
  w.connect(server.baseUrl(), testsupport::ApiTestServer::kTestKey);
  sponsored_levels::start(w.hub, w.http.get(), w.rt->files(), server.baseUrl());
  const fs::path temp = w.rt->files().folder(engine::Folder::Temporary);
  // All four records share one picture name, so a single file is enough to make each of them
  // showable.
  ASSERT_TRUE(w.runUntil([&] { return fs::exists(temp / "one.png") && w.http->openCount() == 0; }));
  w.hub.saveFile.lastTutorialIndex = 0;
  w.start(false);
  w.run(1100);
  auto posts = [&] {
    std::vector<nlohmann::json> out;
    // The same path also serves the list itself, so only the POST requests are impressions.
    for (const auto& r : server.requests("ads/"))
      if (r.method == "POST") out.push_back(r.json.value("ID", nlohmann::json()));
    return out;
  };
  ASSERT_TRUE(w.runUntil([&] { return posts().size() >= std::size(ids); }));
  auto sent = posts();
  // The dumped form keeps the types apart, since text has quotes and a number has none. That gives
  // mixed ids one fixed order on both sides.
  auto order = [](const nlohmann::json& a, const nlohmann::json& b) { return a.dump() < b.dump(); };
  std::vector<nlohmann::json> expected(std::begin(ids), std::end(ids));
  std::sort(sent.begin(), sent.end(), order);  // calls at once arrive in any order
  std::sort(expected.begin(), expected.end(), order);
  EXPECT_EQ(sent, expected);
}

}  // namespace
