#pragma once
// The buy-special-move button: a red button showing the street-credit price of a special
// move (SPECIAL_MOVE_PRICE, "500,000") beside the street-credit icon. It stands on the
// equipment screen's special tab and, as "GET MOVE", on the pose alert of the three fighters
// whose special move is sold.
//
// It is an FW_Button with two ready-made faces of one size, each carrying its price: a touch
// shows the pressed face (its price at 0.8) for 70 ms, the normal face again, and 30 ms
// later calls onPress with the touch that began it. While a press plays, or while the button
// is disabled (SetEnabled(false)), touches are swallowed and change nothing; disabling during
// a press lets the press end with its call. Every button keeps its own timers: clean() during
// a press removes it without the call, and never touches another button's press. The widget
// only reports the press; the purchase is the owner's (FW_Globals::purchase).
#include <memory>
#include <string>

#include "FW_Button.h"

namespace buttonBuySpecialMoveStreetCredit {

struct Params {
  FW_PressFn onPress{};  // none: a console line
};

// Null (logged) when its pictures are missing.
std::shared_ptr<FW_Button> create(const FW_UIContext& ui, Params params = {});

// The pose alert's "GET MOVE" button for `character`: the buy button for the three fighters
// whose move is sold, else null (the alert then shows its gold button).
std::shared_ptr<FW_Button> forCharacter(const FW_UIContext& ui, const std::string& character, FW_PressFn onPress);

// The price group of a face, for tests: icon and price text.
std::shared_ptr<engine::display::Group> priceOf(const engine::display::Node& face);

}  // namespace buttonBuySpecialMoveStreetCredit
