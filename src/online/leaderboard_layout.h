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

// Each column's widest text stays clear of its neighbours' and on the row picture (856
// points drawn of 860).
// rank, character, fame, players (right-aligned 20 points in from the row's end, where its
// digits stay on the row)
inline constexpr std::array<Column, 4> kWorldwide{{
    {-400, 0.5, 56, "RANK"}, {-320, 0, 300, "CHARACTER"}, {155, 1, 150, "FAME"}, {410, 1, 180, "PLAYERS"}}};
// "#" + rank, player, medals, belts, fame
inline constexpr std::array<Column, 5> kCharacter{{{-340, 0.5, 100, "RANK"},
                                                    {-280, 0, 205, "PLAYER"},
                                                    {-20, 0.5, 80, "MEDALS"},
                                                    {92, 0.5, 80, "BELTS"},
                                                    {370, 1, 200, "FAME"}}};

}  // namespace leaderboard_layout
