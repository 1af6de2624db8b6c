#pragma once
// The leaderboards screen's two boards: each column's place on the row picture (an offset from
// its centre, in the board's own points), how its text is anchored, the widest it may draw
// before it shrinks, and the heading the header picture carries over it. The screen and the
// stand-in header pictures share this table.
#include <array>
#include <string_view>

namespace leaderboard_layout {

struct Column {
  double x;
  double anchorX;   // 0.5 centred, 0 left-aligned, 1 right-aligned
  double maxWidth;  // a longer text shrinks to this
  std::string_view heading;
};

// rank, character, fame, players
inline constexpr std::array<Column, 4> kWorldwide{{
    {-400, 0.5, 90, "RANK"}, {-320, 0, 300, "CHARACTER"}, {155, 1, 150, "FAME"}, {430, 1, 200, "PLAYERS"}}};
// "#" + rank, player, medals, belts, fame
inline constexpr std::array<Column, 5> kCharacter{{{-340, 0.5, 110, "RANK"},
                                                    {-280, 0, 230, "PLAYER"},
                                                    {-20, 0.5, 90, "MEDALS"},
                                                    {92, 0.5, 90, "BELTS"},
                                                    {370, 1, 200, "FAME"}}};

}  // namespace leaderboard_layout
