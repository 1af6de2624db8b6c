#pragma once
// `FW_MultiPlayer`, the game-centre bridge: the player's identity for the web API. It signs
// the player in through the native add-in's game centre or, without one or when sign-in is
// refused, takes the identity saved earlier (`LDR_ID`, `LDR_Alias`) or makes a local one,
// and registers it with the web API's "users/". It posts best scores to the game centre.
//
// The menu makes a new bridge 500 ms after each of its creations, keeps it on the hub as
// `MultiPlayer` (the previous one is simply dropped) and calls init(); the fight calls
// submitScore after a new personal best. Everything it learns goes to the hub (`playerID`,
// `playerName`, `isAuthed`) and the live saved record; the file is written by the next save.
//
// One sign-in runs at a time across every bridge (the hub's `gameCentreSignInOpen`); the
// add-in's answer reaches whichever bridge asked, even one dropped since, because it works
// on the hub alone.
#include <cstdint>
#include <memory>
#include <string>

#include "FW_Modules/FW_Services.h"

class FW_Globals;

class FW_MultiPlayer {
 public:
  // `new`: a bridge on the hub's add-in and web API client. The hub outlives it.
  static std::shared_ptr<FW_MultiPlayer> create(FW_Globals& hub);

  // Hands the add-in the listener when it has a game centre, else makes the local identity
  // at once; then asks for a sign-in.
  void init();
  // Starts a sign-in when signed out, the add-in has a game centre and none is open; answers
  // whether the player is signed in now (false while a sign-in is still open).
  bool checkIfThePlayerIsAuthenticated();
  // Posts `value` on the game centre's `board` when signed in (and the name is known);
  // otherwise nothing, though a sign-in may start.
  void submitScore(const std::string& board, int64_t value);
  // The add-in's events: "Authed" signs in or falls back to the local identity.
  void listener(const AddInEvent& event);

  // The identity from the saved pair, or a new one (saved in the live record), registered
  // with the web API. Also the answer to a refused sign-in.
  static void makeLocalIdentity(FW_Globals& hub);
  // What an add-in answer does on the hub, whichever bridge asked for it.
  static void onAddInEvent(FW_Globals& hub, const AddInEvent& event);

 private:
  explicit FW_MultiPlayer(FW_Globals& hub) : hub_(&hub) {}
  bool hasGameCentre() const;

  FW_Globals* hub_;
};
