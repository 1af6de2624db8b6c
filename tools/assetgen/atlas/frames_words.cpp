// Titles, hit words and digits: the words they stand for as the fight's call-outs.
#include <map>

#include "atlas/frames.h"

namespace assetgen::atlas {

using namespace frame_art;

namespace {

struct Words {
  std::string text;
  Rgb top, bottom;
};

const Rgb kYellow{1, 0.95, 0.35}, kOrange{1, 0.5, 0.08}, kRed{0.95, 0.15, 0.1}, kWhite{1, 1, 1}, kCyan{0.5, 0.95, 1},
    kBlue{0.15, 0.4, 0.95}, kPink{1, 0.55, 0.85}, kPurple{0.6, 0.15, 0.8}, kLime{0.8, 1, 0.3}, kGreen{0.15, 0.65, 0.2},
    kGold{1, 0.85, 0.3}, kBrown{0.8, 0.45, 0.05}, kGrey{0.8, 0.8, 0.85}, kSteel{0.4, 0.42, 0.5};

const std::map<std::string, Words>& words() {
  static const std::map<std::string, Words> m = {
      {"texthit_headhit", {"HEAD HIT!", kYellow, kOrange}},
      {"texthit_firsthit", {"FIRST HIT!", kCyan, kBlue}},
      {"texthit_critical", {"CRITICAL!", kYellow, kRed}},
      {"texthit_counter", {"COUNTER!", kLime, kGreen}},
      {"texthit_amazing", {"AMAZING!", kPink, kPurple}},
      {"texthit_psycho", {"PSYCHO!", kPink, kRed}},
      {"texthit_combo", {"COMBO", kGold, kBrown}},
      {"UI_Paused", {"PAUSED", kWhite, kCyan}},
      {"text_earnyourfame", {"EARN YOUR FAME", kGold, kOrange}},
      {"UI_EndGame_TitleWin", {"WIN", kGold, kOrange}},
      {"UI_EndGame_TitleLose", {"LOSE", kGrey, kSteel}},
      {"UI_EndGame_TitleDraw", {"DRAW", kWhite, kBlue}},
      {"champions", {"CHAMPIONS", kGold, kBrown}},
      {"UI_SelectChara_Title", {"SELECT YOUR FIGHTER", kWhite, kCyan}},
      {"leaderboards_screen_text&#39;s", {"'S", kGold, kOrange}},
  };
  return m;
}

}  // namespace

std::string drawWordFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h) {
  if (auto it = words().find(pic.name); it != words().end()) {
    // The fight writes a combo's count over the right end of its word's picture (40 points in
    // from its right edge), so the word keeps to the left of that.
    const double room = pic.name == "texthit_combo" ? w * 0.66 : w;
    callout(cr, it->second.text, x, y, room, h, it->second.top, it->second.bottom);
    return "callout";
  }
  if (startsWith(pic.name, "texthit_number_")) {
    // Damage digits: upright, so a number reads evenly.
    callout(cr, std::to_string(trailingNumber(pic.name)), x, y, w, h, kWhite, kYellow, 0.08);
    return "digit";
  }
  return "";
}

}  // namespace assetgen::atlas
