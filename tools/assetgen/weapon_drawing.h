#pragma once
// The weapon's own picture (the shape of its kind in its category's colour), for other
// pictures that show a weapon: the atlas's slot and drop buttons.
#include <cairo.h>

namespace assetgen::weapon_drawing {

// Draws weapon `id` into (x, y, w, h); nothing for an id without a weapon.
void drawWeapon(cairo_t* cr, int id, double x, double y, double w, double h);

}  // namespace assetgen::weapon_drawing
