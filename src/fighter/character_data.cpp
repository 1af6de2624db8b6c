/*
 * Holds the fixed facts about the fighters and answers questions about them by id. Each table is a
 * constant built inside its function on first use, either written out here or filled from the rows
 * header, so a table can draw on another without any set-up order. The queries below combine the
 * tables into pictures, paths, moves and sounds, and most report an unknown id as an absent result
 * instead of throwing. The one value that changes at run time is g_current, the drawn character,
 * which load sets.
 */
#include "fighter/character_data.h"

#include <algorithm>
#include <cctype>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_SaveGame.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fighter/character_data_rows.h"

namespace character_data {
namespace {

// Built on first use, so a table or query called during another file's static initialisation still
// finds a working logger.
const engine::TaggedLog& log() {
  static const engine::TaggedLog l("character_data");
  return l;
}

constexpr auto& A = FW_Constants::ATTACKS;

// Answers a pointer into the map, or null for a missing id, and unlike operator[] adds nothing.
// The pointer is good as long as the map lives, which for the static tables here is the rest of
// the program.
template <class Map>
const typename Map::mapped_type* find(const Map& m, std::string_view id) {
  // The maps are keyed by std::string with the default ordering, which cannot compare against a
  // string_view, so a temporary key is built.
  auto it = m.find(std::string(id));
  return it == m.end() ? nullptr : &it->second;
}

bool contains(const std::vector<CharacterId>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Private: the drawn size of each selectable fighter's name picture.
const std::map<CharacterId, std::pair<int, int>>& CHAR_NAME_IMAGE_SIZE() {
  // The lambda is called on the spot and runs once, at the first call; later calls return the same
  // map. The other tables that need a loop or corrections are built the same way, which lets them
  // stay const.
  static const auto t = [] {
    std::map<CharacterId, std::pair<int, int>> m;
    for (const auto& r : rows::NAME_IMAGES) m[std::string(r.id)] = {r.W, r.H};
    return m;
  }();
  return t;
}

// The special-move sounds of the audio service (its LOAD_Special_* keys and LOAD_GIFT_BOX).
const std::map<CharacterId, std::string>& SPECIAL_MOVE_SOUND() {
  // Of the team's members TAMSIN and REX MORADO have a sound and BRICK TALLOWAY has none, so
  // GetSpecialMoveSound answers nothing for him and callers must allow for that.
  static const std::map<CharacterId, std::string> t = {
      {"GIGGLE CLIP CHAMP", "audio/special_move/Special_giggle.mp3"},           // LOAD_Special_Giggle
      {"FELIX BARROW", "audio/special_move/Special_Felix.mp3"},                 // LOAD_Special_felix
      {"SIENNA MARLOWE", "audio/special_move/Special_sienna.mp3"},              // LOAD_Special_Sienna
      {"ZORBO", "audio/special_move/Special_ZORBO.mp3"},                        // LOAD_Special_zorbo
      {"OLLIE PEMBERTON", "audio/special_move/Special_OlliePemberton.mp3"},     // LOAD_Special_olliepemberton
      {"DESMOND RIVERTON", "audio/special_move/Special_Desmond.mp3"},           // LOAD_Special_Dez
      {"TEDDY QUILL", "audio/special_move/Special_teddy.mp3"},                  // LOAD_Special_Teddy
      {"JEX-O", "audio/special_move/Special_JexO.mp3"},                         // LOAD_Special_Jexo
      {"VOLKARD", "audio/special_move/Special_Volkard.mp3"},                    // LOAD_Special_volkard
      {"GRANT HOLLIS", "audio/special_move/Special_GrantHollis.mp3"},           // LOAD_Special_granthollis
      {"OTIS KAYE", "audio/special_move/Special_OtisKaye.mp3"},                 // LOAD_Special_OtisKaye
      {"TONY ZID HEADLINE", "audio/special_move/Special_TonyZid Headline.mp3"}, // LOAD_Special_Tony
      {"CAL BLOCKTON", "audio/special_move/Special_calblockton.mp3"},           // LOAD_Special_calblockton
      {"JUDE SKYHOPPER", "audio/special_move/Special_Jude.mp3"},                // LOAD_Special_jude
      {"ZID CREWLINE", "audio/special_move/Special_Crewline.mp3"},              // LOAD_Special_Crewline
      {"TAMSIN", "audio/special_move/Special_Tamsin.mp3"},                      // LOAD_Special_tamsin
      {"REX MORADO", "audio/special_move/Special_RM.mp3"},                      // LOAD_Special_RM
      {"BIG ROLO", "audio/special_move/Special_Rolo.mp3"},                      // LOAD_Special_Rolo
      {"MADDOXA", "audio/special_move/Special_Maddoxa.mp3"},                    // LOAD_Special_Maddoxa
      {"SANTA", "audio/sound_effects/Gift_Box.mp3"},                            // LOAD_GIFT_BOX
  };
  return t;
}

// Empty until load draws a character or currentCharacter falls back to the first selectable one.
CharacterId g_current;

// Direction words and buttons of the unique-move combinations.
StepInput dir(const char* word) { return StepInput{word, {}}; }
// A step is either a direction word or a button code: the empty word here and the empty code in
// dir tell the two apart.
StepInput button(int code) { return StepInput{"", code}; }
MoveImage mv(const char* name) { return MoveImage{name, ""}; }
// Fills the second field where mv fills the first, so a picture entry names either a movement or
// an attack button.
MoveImage at(const char* name) { return MoveImage{"", name}; }

// Builds a fighter's own move, with UNIQUE1 as its action and a distance range that starts at 0.
// Fields not set here, such as TOTAL, keep the record's defaults unless the caller sets them
// afterwards.
UniqueMoveRecord own(std::vector<StepInput> step, const char* name, std::vector<MoveImage> images, int maxDistance,
                     int cooldown) {
  UniqueMoveRecord r;
  r.STEP = std::move(step);
  r.ACTION = A.UNIQUE1;
  r.NAME = name;
  r.MOVE_IMAGES = std::move(images);
  r.DISTANCE = DistanceRange{0, maxDistance};
  r.AI_COOLDOWN = cooldown;
  return r;
}

}  // namespace

// ---- Lists ---------------------------------------------------------------------------

const std::vector<CharacterId>& characterIDS() {
  // Nineteen ids: the eighteen selectable fighters and the team id "ZOV I DIVEVID". The team's
  // three members are not listed, so isInCharacterIDS is false for them although they do fight.
  static const std::vector<CharacterId> t = {
      "SIENNA MARLOWE", "ZORBO",        "OLLIE PEMBERTON", "DESMOND RIVERTON",  "TEDDY QUILL",
      "JEX-O",          "VOLKARD",      "GRANT HOLLIS",    "OTIS KAYE",         "GIGGLE CLIP CHAMP",
      "FELIX BARROW",   "TONY ZID HEADLINE", "CAL BLOCKTON", "JUDE SKYHOPPER",  "ZID CREWLINE",
      "ZOV I DIVEVID",  "BIG ROLO",     "MADDOXA",         "SANTA"};
  return t;
}

const std::vector<CharacterId>& CHARACTER_SELECT_LIST() {
  // The order carries meaning. drawCurrentCharacter draws from the first ten, currentCharacter
  // falls back to the first, and CHAR_FOLLOWER derives its figures from the sequence, so moving or
  // inserting an id changes all three.
  static const std::vector<CharacterId> t = {
      "GRANT HOLLIS", "SIENNA MARLOWE", "DESMOND RIVERTON",  "ZORBO",        "OLLIE PEMBERTON", "TEDDY QUILL",
      "JEX-O",        "VOLKARD",        "OTIS KAYE",         "GIGGLE CLIP CHAMP", "FELIX BARROW", "TONY ZID HEADLINE",
      "CAL BLOCKTON", "JUDE SKYHOPPER", "ZID CREWLINE",      "BIG ROLO",     "MADDOXA",         "SANTA"};
  return t;
}

const std::map<CharacterId, std::vector<CharacterId>>& characterCombine() {
  // Each member needs a row in the ASSETS table as well: GetAvatar looks the drawn member up with
  // at(), which throws for an id without an index.
  static const std::map<CharacterId, std::vector<CharacterId>> t = {
      {"ZOV I DIVEVID", {"BRICK TALLOWAY", "TAMSIN", "REX MORADO"}}};
  return t;
}

const std::vector<CharacterId>& IS_VISIBILITY_CONTROLED_BY_SERVER() {
  // These ids stay in CHARACTER_SELECT_LIST too, so isSelectable accepts them; a caller that
  // should hide them has to ask IsCharacterNeedToHide as well.
  static const std::vector<CharacterId> t = {"BIG ROLO", "MADDOXA", "SANTA"};
  return t;
}

// ---- Pictures, labels and layout ----------------------------------------------------------

const std::map<CharacterId, int>& CHARACTER_ASSETS_INDEX() {
  // This index is the number inside the picture file and frame names, so changing it points a
  // fighter at other pictures. SHORT_NAME and charEndingImageSize are filled from the same rows
  // and therefore share its ids.
  static const auto t = [] {
    std::map<CharacterId, int> m;
    for (const auto& r : rows::ASSETS) m[std::string(r.id)] = r.index;
    return m;
  }();
  return t;
}

const std::map<CharacterId, std::string>& SHORT_NAME() {
  static const auto t = [] {
    std::map<CharacterId, std::string> m;
    for (const auto& r : rows::ASSETS) m[std::string(r.id)] = std::string(r.shortName);
    return m;
  }();
  return t;
}

const std::map<CharacterId, EndingImageSize>& charEndingImageSize() {
  static const auto t = [] {
    std::map<CharacterId, EndingImageSize> m;
    for (const auto& r : rows::ASSETS) m[std::string(r.id)] = EndingImageSize{r.W, r.H, r.OFFSET_X, r.OFFSET_Y, r.SCALE};
    return m;
  }();
  return t;
}

const std::map<CharacterId, AvatarModal>& AVATAR_MODAL() {
  // Has an entry for each of the eighteen selectable fighters but none for the team id or its
  // members, so a lookup with one of those ids must expect a miss.
  static const std::map<CharacterId, AvatarModal> t = {
      {"SIENNA MARLOWE", {90, 35, 126, 364}},   {"DESMOND RIVERTON", {68, 49, 204, 334}},
      {"ZORBO", {85, 31, 158, 369}},            {"OLLIE PEMBERTON", {91, 28, 171, 372}},
      {"JEX-O", {85, 29, 134, 304}},            {"TEDDY QUILL", {73, 31, 180, 350}},
      {"VOLKARD", {90, 39, 149, 347}},          {"GRANT HOLLIS", {91, 19, 151, 386}},
      {"OTIS KAYE", {80, 31, 171, 355}},        {"GIGGLE CLIP CHAMP", {60, 46, 213, 326}},
      {"FELIX BARROW", {44, 30, 257, 342}},     {"TONY ZID HEADLINE", {92, 25, 156, 375}},
      {"CAL BLOCKTON", {71, 34, 200, 365}},     {"JUDE SKYHOPPER", {36, 52, 254, 328}},
      {"ZID CREWLINE", {7, 38, 297, 290}},      {"BIG ROLO", {85, 40, 192, 340}},
      {"MADDOXA", {85, 40, 158, 350}},          {"SANTA", {50, 40, 240, 320}},
  };
  return t;
}

const std::map<CharacterId, GameoverPosition>& AVATAR_GAMEOVER_POSITION() {
  static const auto t = [] {
    std::map<CharacterId, GameoverPosition> m;
    // Every selectable fighter gets the common position first and the two exceptions follow. The
    // order matters, as the loop would overwrite corrections made before it.
    for (const auto& id : CHARACTER_SELECT_LIST()) m[id] = GameoverPosition{0, 100};
    // operator[] reaches the entry made by the loop and changes only its Y. A misspelt id would
    // not fail here: it would quietly add a new entry.
    m["GIGGLE CLIP CHAMP"].Y = 70;
    m["ZID CREWLINE"].Y = 0;
    return m;
  }();
  return t;
}

// Stand-in biographies: invented personas in the game's voice, naming no real person.
const std::map<CharacterId, std::string>& CHAR_BIO() {
  // CHAR_FOLLOWER reads this table with at() for each selectable fighter, so a new entry in
  // CHARACTER_SELECT_LIST needs one here too or building the follower table throws. The reverse
  // does not hold: NORA KESTREL and DEMPSEY HAWK have a text without being selectable.
  static const std::map<CharacterId, std::string> t = {
      {"SIENNA MARLOWE",
       "Sienna Marlowe sold out stadiums before she could drive. Between world tours she trains with a "
       "retired stunt double, and her spinning heel kick has ended more arguments than her lawyers ever did."},
      {"DESMOND RIVERTON",
       "Desmond Riverton launched a sneaker line, a sunglasses line and a fireworks company in the same week. "
       "He fights the way he tweets: loud, late at night, and with a finale nobody saw coming."},
      {"ZORBO",
       "Zorbo is the masked wrestler who never lost a match he remembered. He lifts boulders at dawn, naps at "
       "noon and insists the mask is his real face, which nobody has ever dared to check."},
      {"OLLIE PEMBERTON",
       "Ollie Pemberton is the boy-band heartthrob whose fans queue for days. He claims his dance moves double "
       "as martial arts, and after one look at the choreography, his rivals stopped laughing."},
      {"TEDDY QUILL",
       "Teddy Quill writes bestsellers with a feather pen and settles bad reviews in the alley behind the "
       "bookshop. Every chapter he finishes ends with a twist; so does every fight."},
      {"JEX-O",
       "Jex-O raps faster than most people think and throws opponents farther than most people jump. He "
       "learned to wrestle on the block and still signs every autograph with a headlock."},
      {"NORA KESTREL",
       "Nora Kestrel anchors the evening news and referees the late-night brawls. She has interviewed "
       "presidents and pirates, and claims the pirates had better manners."},
      {"DEMPSEY HAWK",
       "Dempsey Hawk hosted every talent show on television until he judged the wrong contestant. Now he "
       "judges from ringside, holding up scorecards that nobody asked for."},
      {"VOLKARD",
       "Volkard rides bears to rehearsal and sings ballads in a voice that rattles windows. His famous fur "
       "hat has been thrown at four continents and has come back every single time."},
      {"GRANT HOLLIS",
       "Grant Hollis played every action hero of the decade and did his own stunts in all of them. Off screen "
       "he does them anyway, usually on someone who asked for a selfie at the wrong moment."},
      {"OTIS KAYE",
       "Otis Kaye is the jazz legend whose saxophone solos last longer than most marriages. When he runs out "
       "of notes he runs out of patience, and the smoke from his horn is never just for show."},
      {"GIGGLE CLIP CHAMP",
       "Giggle Clip Champ became famous for a video of himself laughing at a cat. Four billion views later he "
       "fights for fun, and his laugh alone has knocked three opponents off their feet."},
      {"FELIX BARROW",
       "Felix Barrow is the celebrity chef who shouts at soufflés until they rise. He runs nine restaurants, "
       "two cooking shows and one very strict kitchen where nobody leaves without a bruise."},
      {"TONY ZID HEADLINE",
       "Tony Zid Headline swam the channel twice to prove a point and once more to prove it again. The press "
       "loves him; the lifeguards have learned to look the other way."},
      {"CAL BLOCKTON",
       "Cal Blockton built a video-game empire out of square pixels and stubbornness. He still tests every "
       "level himself, and he fights like a boss battle: patterns first, then a rain of blocks."},
      {"JUDE SKYHOPPER",
       "Jude Skyhopper flew a paper plane across the ocean on a dare and landed a movie deal. Space is next, "
       "he says, right after he wins this belt for the fourth time."},
      {"ZID CREWLINE",
       "Zid Crewline fronts a band of seven who never agree on anything except who gets the last word. On "
       "stage they are chaos; in a fight the whole crew shows up, one after another."},
      {"BIG ROLO",
       "Big Rolo made his first million before breakfast and spent it before lunch. He throws money like "
       "confetti and punches like a bank vault door, and both habits have made him famous."},
      {"MADDOXA",
       "Maddoxa runs a courier empire that has never missed a deadline. Her parcels arrive on time, her "
       "envelopes arrive at speed, and her rivals arrive at the hospital."},
      {"SANTA",
       "Santa works one night a year and spends the other three hundred and sixty-four in the gym. This "
       "season he is checking his list twice, and the naughty side of it is getting very long."},
      {"VORNEY", ""},       {"BRICK TALLOWAY", ""}, {"REX MORADO", ""},   {"ZELANI", ""},
      {"MILO FENWICK", ""}, {"TAMSIN", ""},         {"DRIFTY FOX", ""},   {"LADY VEXA", ""},
      {"BRUTANO", ""},      {"COREY WAXLER", ""},   {"HELMUT", ""},       {"RICO V", ""},
  };
  return t;
}

const std::map<CharacterId, std::vector<std::string>>& CHAR_SKIN() {
  // One fighter has skins, and being present in this map is what marks him: the party-hat table
  // uses it to give him a hat per skin in place of a single one.
  static const std::map<CharacterId, std::vector<std::string>> t = {
      {std::string(rows::SKINNED_ID), std::vector<std::string>(rows::SKINS.begin(), rows::SKINS.end())}};
  return t;
}

const std::map<std::string, UniqueMoveTable>& CHARACTER_UNIQUE_MOVE() {
  static const auto t = [] {
    const StepInput F = dir("FORWARD"), B = dir("BACKWARD"), D = dir("DUCK"), DF = dir("DUCK_FORWARD"),
                    DB = dir("DUCK_BACKWARD");
    // The pictures sum up the input for the player and are kept apart from the steps. The one
    // picture "Backward-Down-Forward" stands for the five directions of quarterPunch, so a change
    // to a step list needs a matching change here.
    const std::vector<MoveImage> backDownForwardPunch = {mv("Backward-Down-Forward"), at("Punch")};
    const std::vector<MoveImage> forwardDownKick = {mv("Center-Forward-Down"), mv("Down-Forward"), at("Kick")};
    const std::vector<MoveImage> downBackForwardPunchKick = {mv("Center-Down-Backward"), mv("Forward"), at("Punch"),
                                                             at("Kick")};
    // The diagonals are steps of their own: back, down-back, down, down-forward, forward and then
    // the punch, six steps in all.
    const std::vector<StepInput> quarterPunch = {B, DB, D, DF, F, button(A.PUNCH)};
    // Goes from forward down and back up to forward, so DF and F each occur twice and D marks the
    // turning point.
    const std::vector<StepInput> loopKick = {F, DF, D, DF, F, button(A.KICK)};
    // Ends with two separate button steps, punch and then kick, where the other lists end with
    // one.
    const std::vector<StepInput> backDash = {D, DB, B, F, button(A.PUNCH), button(A.KICK)};

    std::map<std::string, UniqueMoveTable> m;
    auto pixel = own({F, DF, D, DF, F, button(A.PUNCH)}, "Pixel Drops",
                     {mv("Center-Forward-Down"), mv("Down-Forward"), at("Punch")}, 400, 25);
    // Set on this record alone; the other moves keep the default.
    pixel.TOTAL = 5;
    m["CAL BLOCKTON"]["Variation-PixelDrops"] = pixel;
    m["ZORBO"]["Variation-Boulder-Attack"] = own(quarterPunch, "Boulder Attack", backDownForwardPunch, 1000, 20);
    m["ZID CREWLINE"]["Variation-Mad-Clown"] = own(quarterPunch, "Mad Clown", backDownForwardPunch, 700, 20);
    // A maximum of 99999 in effect lifts the distance limit, where VOLKARD's kick below allows no
    // more than 180. The last number is the AI_COOLDOWN, 10 here against 20 for most of the
    // others.
    m["JEX-O"]["Variation-Maverick"] = own(backDash, "Maverick", downBackForwardPunchKick, 99999, 10);
    m["GRANT HOLLIS"]["Variation-Smash"] = own(quarterPunch, "Smash", backDownForwardPunch, 580, 20);
    m["SIENNA MARLOWE"]["Variation-Somersault"] = own(loopKick, "Somersault", forwardDownKick, 560, 20);
    // Uses the directions of quarterPunch but ends with a kick, so it needs its own step list and
    // its own pictures.
    m["GIGGLE CLIP CHAMP"]["Variation-tackle"] =
        own({B, DB, D, DF, F, button(A.KICK)}, "Tackle", {mv("Backward-Down-Forward"), at("Kick")}, 700, 20);
    m["VOLKARD"]["Variation-triple-kick-part1"] = own(loopKick, "Triple Kick", forwardDownKick, 180, 20);
    m["MADDOXA"]["Variation-Glock17"] = own(backDash, "Glock 17", downBackForwardPunchKick, 99999, 10);
    m["BIG ROLO"]["Variation-Punch-Gun"] = own(quarterPunch, "Punch Gun", backDownForwardPunch, 99999, 10);
    m["TONY ZID HEADLINE"]["Variation-Air-Swim"] = own(quarterPunch, "Air Swim", backDownForwardPunch, 1000, 20);
    m["SANTA"]["Variation-Santa"] = own(quarterPunch, "Reindeer Stampede", backDownForwardPunch, 99999, 10);

    // The trailing empty braces leave the remaining fields without a value, so unlike the moves
    // made by own the shared combinations carry no distance range and no cooldown. Their four
    // steps are also the last four of quarterPunch, so a player who enters the longer move has
    // entered this one as well.
    UniqueMoveRecord punchCombo{{D, DF, F, button(A.PUNCH)}, A.PUNCH_COMBO, "Punch Combo",
                                {mv("Center-Down-Forward"), at("Punch")}, {}, {}, {}};
    UniqueMoveRecord karateCombo{{D, DF, F, button(A.KICK)}, A.KARATE_COMBO, "Karate Combo",
                                 {mv("Center-Down-Forward"), at("Kick")}, {}, {}, {}};
    // Stored under ALL_CHAR and not copied to each fighter. getUniqueMovesForChar with a fighter's
    // id therefore leaves them out, and a caller who wants both sets has to ask twice.
    m[std::string(ALL_CHAR)]["PUNCH_COMBO"] = punchCombo;
    m[std::string(ALL_CHAR)]["KARATE_COMBO"] = karateCombo;
    return m;
  }();
  return t;
}

// ---- Special moves, hats, voices and handles (stand-in values) ---------------------------

const std::map<CharacterId, std::string>& SPECIAL_MOVE_NAME() {
  // Lists the three team members one by one but not the team id, because the move belongs to
  // whichever member is fighting.
  static const std::map<CharacterId, std::string> t = {
      {"SIENNA MARLOWE", "Encore Tornado"},     {"ZORBO", "Boulder Quake"},
      {"OLLIE PEMBERTON", "Boy Band Beatdown"}, {"DESMOND RIVERTON", "Grand Finale"},
      {"TEDDY QUILL", "Plot Twist"},            {"JEX-O", "Mic Drop Slam"},
      {"VOLKARD", "Hat Trick"},                 {"GRANT HOLLIS", "Stunt Double"},
      {"OTIS KAYE", "Smoky Solo"},              {"GIGGLE CLIP CHAMP", "Laugh Track"},
      {"FELIX BARROW", "Kitchen Nightmare"},    {"TONY ZID HEADLINE", "Channel Crossing"},
      {"CAL BLOCKTON", "Egg Storm"},            {"JUDE SKYHOPPER", "Paper Plane Strike"},
      {"ZID CREWLINE", "Crew Call"},            {"BIG ROLO", "Make It Rain"},
      {"MADDOXA", "Express Delivery"},          {"SANTA", "Gift Wrapped"},
      {"BRICK TALLOWAY", "Brick Wall"},         {"TAMSIN", "Tamsin Twister"},
      {"REX MORADO", "Rex Rampage"},
  };
  return t;
}

// 0: the move fires where the fighter stands (thrown volleys, cinematics, fixed-point
// moves); the rest are close-range blows and throws that need the fighter within reach.
// The fighter walks to this less 30 and fires within 30 of that point, so a value from 160
// to 220 lets it arrive at the separation distance (160) from a grounded opponent; the
// throws use the near end.
const std::map<CharacterId, int>& SPECIAL_MOVE_MAXIMUM_DISTANCE() {
  // By the rule above, 200 sends the fighter to 170 and lets the move fire from 140 to 200, while
  // 180 gives 150 and a span of 120 to 180. Both spans contain the separation distance of 160; a
  // value below 160 would end short of it and the move could not fire against a grounded opponent.
  static const std::map<CharacterId, int> t = {
      {"SIENNA MARLOWE", 200}, {"ZORBO", 200},         {"OLLIE PEMBERTON", 200}, {"DESMOND RIVERTON", 0},
      {"TEDDY QUILL", 200},    {"JEX-O", 180},         {"VOLKARD", 0},           {"GRANT HOLLIS", 180},
      {"OTIS KAYE", 200},      {"GIGGLE CLIP CHAMP", 0}, {"FELIX BARROW", 200},  {"TONY ZID HEADLINE", 200},
      {"CAL BLOCKTON", 0},     {"JUDE SKYHOPPER", 200}, {"ZID CREWLINE", 0},     {"BIG ROLO", 0},
      {"MADDOXA", 0},          {"SANTA", 0},           {"BRICK TALLOWAY", 0},    {"TAMSIN", 180},
      {"REX MORADO", 200},
  };
  return t;
}

// Props held only while the special move plays, in the skeletons' prop slot.
const std::map<CharacterId, std::vector<SpecialMoveAttachment>>& SPECIAL_MOVE_ATTACHMENT() {
  static const auto t = [] {
    std::map<CharacterId, std::vector<SpecialMoveAttachment>> m;
    // Appends, so a fighter with several rows keeps all of his props in row order; a fighter
    // without a row has no entry at all.
    for (const auto& p : rows::SPECIAL_MOVE_PROPS)
      m[std::string(p.id)].push_back(
          SpecialMoveAttachment{std::string(p.attachment), std::string(rows::PROP_SLOT), p.onlyInSimpleAnimation});
    return m;
  }();
  return t;
}

const std::map<CharacterId, PartyHatAttachment>& CHAR_PARTY_HAT_ATTACHMENT() {
  static const auto t = [] {
    std::map<CharacterId, PartyHatAttachment> m;
    for (const auto& [id, index] : CHARACTER_ASSETS_INDEX()) {
      // The assets table also holds ids that do not fight, and these get no hat. The skinned
      // fighter is left out because his hats are added per skin below.
      if (!isFighterId(id) || CHAR_SKIN().count(id)) continue;
      m[id].hat = HatPicture{rows::partyHatName(index), std::string(rows::PARTY_HAT_SLOT)};
    }
    // His own hat flies in his special move, so the party hat makes way for it.
    m["VOLKARD"].hideWhenSpecialMove = true;
    m["VOLKARD"].hiddenStuff = {HatPicture{std::string(rows::VOLKARD_HAT), std::string(rows::VOLKARD_HAT)}};
    // No hiddenStuff is set for him: his party hat gives way during the special move, but no
    // picture of his own is listed to be hidden with it.
    m["SANTA"].hideWhenSpecialMove = true;
    const std::string skinned(rows::SKINNED_ID);
    // This id was skipped in the loop, so operator[] creates the entry here. The reference stays
    // valid because std::map does not move its elements when others are added.
    PartyHatAttachment& zid = m[skinned];
    const auto& skins = CHAR_SKIN().at(skinned);
    // Hats are numbered from 1 while skins are stored from 0, hence i + 1: the first skin gets hat
    // 1. Reordering the skins would hand each one a different hat picture.
    for (size_t i = 0; i < skins.size(); ++i)
      zid.perSkin[skins[i]] = HatPicture{rows::partyHatName(CHARACTER_ASSETS_INDEX().at(skinned), int(i + 1)),
                                         std::string(rows::PARTY_HAT_SLOT)};
    return m;
  }();
  return t;
}

const std::map<CharacterId, bool>& IS_SHE() {
  // Only true entries are listed, so absence means false. Look ids up with find or count, since
  // at() would throw for the others.
  static const std::map<CharacterId, bool> t = {
      {"SIENNA MARLOWE", true}, {"MADDOXA", true},   {"TAMSIN", true},
      {"NORA KESTREL", true},   {"LADY VEXA", true}, {"ZELANI", true},
  };
  return t;
}

// Invented handles under the game's own prefix, so no share text names a real account.
const std::map<CharacterId, SocialHandles>& SOCIAL_HANDLES() {
  static const auto t = [] {
    std::map<CharacterId, SocialHandles> m;
    for (const auto& id : CHARACTER_SELECT_LIST()) {
      std::string tag;
      // Keeps letters and digits in lower case, so "JEX-O" becomes "jexo" and his first handle
      // "@spa_jexo". The casts are needed because isalnum and tolower are undefined for a negative
      // char, which a non-ASCII byte can be.
      for (char c : id)
        if (std::isalnum(static_cast<unsigned char>(c))) tag += char(std::tolower(static_cast<unsigned char>(c)));
      m[id] = SocialHandles{"@spa_" + tag, "spa_" + tag, "starpunch." + tag, "", ""};
    }
    // The loop leaves the last two handles empty; YOUTUBE and VINE are filled here for the few
    // fighters who have them, so readers must expect empty handles.
    m["JEX-O"].YOUTUBE = "StarpunchJexO";
    m["GIGGLE CLIP CHAMP"].YOUTUBE = "StarpunchGiggle";
    m["GIGGLE CLIP CHAMP"].VINE = "spa_giggle";
    m["SANTA"].TWITTER = "";  // the championship prompt falls back to the id
    return m;
  }();
  return t;
}

const std::map<CharacterId, std::vector<FollowerRecord>>& CHAR_FOLLOWER() {
  static const auto t = [] {
    std::map<CharacterId, std::vector<FollowerRecord>> m;
    // 64-bit, so the products below are computed in 64 bits as well. It advances once per fighter
    // given figures, not per list entry.
    int64_t seed = 1;
    for (const auto& id : CHARACTER_SELECT_LIST()) {
      if (CHAR_BIO().at(id).empty()) continue;
      // Made-up audience figures, varied per fighter so the panel's sort has work to do.
      const int64_t tw = 120000 * seed % 9000001 + 50000, ig = 310000 * seed % 7000003 + 20000,
                    fb = 270000 * seed % 5000011, yt = (seed % 3 == 0) ? 0 : 90000 * seed % 2000003;
      // For the first fighter, GRANT HOLLIS with seed 1, this gives 170000, 330000, 270000 and
      // 90000, with a TOTAL of 860000. Every third seed has a YT of 0. TOTAL is stored as a fifth
      // record beside its parts, so adding up the whole vector would count everything twice.
      m[id] = {{"TW", tw}, {"IG", ig}, {"FB", fb}, {"YT", yt}, {"TOTAL", tw + ig + fb + yt}};
      ++seed;
    }
    // Replaces the figures made in the loop with an empty list instead of erasing the entry, so a
    // lookup for him still succeeds and simply yields nothing to show.
    m["SANTA"] = {};  // no public accounts: the panel shows no follower line
    return m;
  }();
  return t;
}

// ---- Load ----------------------------------------------------------------------------------

CharacterId drawCurrentCharacter(engine::Random& random) {
  // The draw counts from 1, so subtracting 1 gives the positions 0 to 9, GRANT HOLLIS to GIGGLE
  // CLIP CHAMP. The eight fighters after them are not drawn, and a select list shorter than ten
  // would be read past its end.
  return CHARACTER_SELECT_LIST()[static_cast<size_t>(random.random(1, 10) - 1)];
}

// Each call draws anew and replaces the earlier character.
void load(engine::Random& random) { g_current = drawCurrentCharacter(random); }

// Answers a reference to the shared value, so a later load changes what a kept reference reads;
// copy it to hold on to one character.
const CharacterId& currentCharacter() {
  // Makes the function usable before load. The fallback is stored, so repeated calls agree until
  // load replaces it.
  if (g_current.empty()) g_current = CHARACTER_SELECT_LIST().front();
  return g_current;
}

// ---- Queries -------------------------------------------------------------------------------

std::optional<Picture> GetAvatar(std::string_view id, std::string_view size, engine::Random& random) {
  int index = 0;
  // The team is tested before the asset table, so its id takes a member's picture even if it has
  // an index of its own. The draw is repeated on each call: a caller who wants a steady avatar has
  // to keep the result.
  if (const auto* members = find(characterCombine(), id)) {
    const auto& member = (*members)[static_cast<size_t>(random.random(1, int64_t(members->size())) - 1)];
    index = CHARACTER_ASSETS_INDEX().at(member);
  } else if (const int* i = find(CHARACTER_ASSETS_INDEX(), id)) {
    index = *i;
  } else {
    log()("GetAvatar: no asset index for", printableId(id));
    return std::nullopt;
  }
  const std::string n = std::to_string(index);
  // Indexes above 14 live on the second gameplay sheet.
  const bool second = index > 14;
  // Prepared up front because both sizes can end with it. Its width and height stay 0, while the
  // pictures loaded from files carry their size.
  const Picture atlas{Picture::Source::AtlasFrame,
                      second ? "Images/Game/gameplay_data2.png" : "Images/Game/gameplay_data.png",
                      second ? "image_sheets.gameplay_data2" : "image_sheets.gameplay_data",
                      "UI_AvatarChara" + n,
                      0,
                      0};
  // A big avatar comes from the sheet only for the listed indexes and otherwise from its own 148
  // by 148 file. Any text other than "big" falls through to the small avatar.
  if (size == "big") {
    if (std::find(rows::ATLAS_BIG_AVATAR_INDEXES.begin(), rows::ATLAS_BIG_AVATAR_INDEXES.end(), index) !=
        rows::ATLAS_BIG_AVATAR_INDEXES.end())
      return atlas;
    return Picture{Picture::Source::File, "Images/Menu/new_UI_AvatarChara" + n + ".png", "", "", 148, 148};
  }
  if (std::find(rows::FILE_AVATAR_IDS.begin(), rows::FILE_AVATAR_IDS.end(), id) != rows::FILE_AVATAR_IDS.end())
    return Picture{Picture::Source::File, "Images/Game/UI_AvatarChara" + n + ".png", "", "", 126, 126};
  return atlas;
}

std::optional<Picture> GetCharName(std::string_view id) {
  // IsCombineChar gives the same nameCombine for the team id and for its members, so TAMSIN shows
  // the team's name picture and not one of her own. This has to come first, as the lookups below
  // would treat a member as a single fighter.
  if (IsCombineChar(id).nameCombine == TEAM_ID)
    return Picture{Picture::Source::File, std::string(rows::TEAM_NAME_IMAGE), "", "", rows::TEAM_NAME_W,
                   rows::TEAM_NAME_H};
  const auto* size = find(CHAR_NAME_IMAGE_SIZE(), id);
  const int* index = find(CHARACTER_ASSETS_INDEX(), id);
  // Both are needed, the index for the file name and the size for drawing, so an id known to just
  // one of the tables counts as having no picture.
  if (!size || !index) {
    log()("GetCharName: no name picture for", printableId(id));
    return std::nullopt;
  }
  return Picture{Picture::Source::File, "Images/Menu/textName" + std::to_string(*index) + ".png", "", "",
                 size->first, size->second};
}

CombineInfo IsCombineChar(std::string_view id) {
  // The answer for an id that belongs to no team: false, with its own name. "ZORBO" keeps this,
  // "TAMSIN" gives true with "ZOV I DIVEVID", and the team id itself also stays false because it
  // is not one of its own members.
  CombineInfo info{false, CharacterId(id)};
  for (const auto& [team, members] : characterCombine())
    for (const auto& member : members)
      if (member == id) info = CombineInfo{true, team};
  return info;
}

// Takes the largest total among the selectable fighters. Those without a value are skipped, and
// the result is never below 0, which is also the answer when no function is given.
int GetHighestBelt(const std::function<std::optional<int>(const CharacterId&)>& endingTotalOf) {
  int best = 0;
  if (!endingTotalOf) return best;
  for (const auto& id : CHARACTER_SELECT_LIST())
    if (auto belts = endingTotalOf(id)) best = std::max(best, *belts);
  return best;
}

int GetHighestBelt(const SavedRecord& record) {
  // Looks the totals up with find, so fighters missing from the record are passed over and not
  // added to it. The return type is spelled out because the two returns have different types,
  // nullopt and a plain total.
  return GetHighestBelt([&](const CharacterId& id) -> std::optional<int> {
    auto it = record.charProgressData.find(id);
    if (it == record.charProgressData.end()) return std::nullopt;
    return it->second.endingTotal;
  });
}

std::optional<std::string> GetSpecialMoveSound(std::string_view id) {
  if (const auto* path = find(SPECIAL_MOVE_SOUND(), id)) return *path;
  return std::nullopt;
}

bool IsCharacterNeedToHide(std::string_view id) { return contains(IS_VISIBILITY_CONTROLED_BY_SERVER(), id); }

// Answers the key of the fighter's first record with this action, such as "Variation-Smash" for
// GRANT HOLLIS and UNIQUE1. The records are visited in key order, so if a fighter had two with the
// same action the alphabetically first key would win.
std::optional<std::string> GetUniqueMove(std::string_view id, int action) {
  if (id == ALL_CHAR) return std::nullopt;  // the shared combinations are nobody's own move
  if (const auto* moves = find(CHARACTER_UNIQUE_MOVE(), id))
    for (const auto& [key, record] : *moves)
      if (record.ACTION == action) return key;
  return std::nullopt;
}

// Returns a copy that the caller may change freely. A fighter without a move of his own, such as
// TEDDY QUILL, gets an empty table and no log line, since that is an ordinary case.
UniqueMoveTable getUniqueMovesForChar(std::string_view id) {
  if (const auto* moves = find(CHARACTER_UNIQUE_MOVE(), id)) return *moves;
  return {};
}

// ---- Outside ids ---------------------------------------------------------------------------

bool isInCharacterIDS(std::string_view id) { return contains(characterIDS(), id); }
bool isSelectable(std::string_view id) { return contains(CHARACTER_SELECT_LIST(), id); }
// True for whoever can stand in the fight: TAMSIN passes as a team member though she cannot be
// selected, while the team id fails because its members fight in its place.
bool isFighterId(std::string_view id) { return isSelectable(id) || IsCombineChar(id).isCombineChar; }
// The widest of these tests: an asset index is enough, so it can accept ids that neither fight nor
// can be selected.
bool isKnownId(std::string_view id) { return isInCharacterIDS(id) || find(CHARACTER_ASSETS_INDEX(), id) != nullptr; }

// Makes an outside id fit for a log line: it is quoted, cut to 40 characters with "..." marking
// the cut, and each byte outside printable ASCII becomes '?', so a line break in the id cannot
// split the line.
std::string printableId(std::string_view id) {
  std::string out = "\"";
  for (char c : id.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  out += id.size() > 40 ? "...\"" : "\"";
  return out;
}

// The caller chooses the test, and source says in the log where the id came from. A null test
// refuses everything. The result is an own string, so it outlives the view it was made from.
std::optional<CharacterId> checkedId(std::string_view id, std::string_view source, bool (*accept)(std::string_view)) {
  if (accept && accept(id)) return CharacterId(id);
  log()("unknown character id from", source, printableId(id));
  return std::nullopt;
}

namespace {
// Only the index number enters the path, not the id's text: an index of 7 with posePath's parts
// gives "Images/Char_Ending/big_7.png". Whether that file exists is not checked here.
std::optional<std::string> indexedPath(std::string_view id, const char* prefix, const char* suffix) {
  const int* index = find(CHARACTER_ASSETS_INDEX(), id);
  if (!index) {
    log()("no pictures for", printableId(id));
    return std::nullopt;
  }
  return std::string(prefix) + std::to_string(*index) + suffix;
}
}  // namespace

std::optional<std::string> bioPhotoPath(std::string_view id) {
  return indexedPath(id, "Images/Char_Bio/photo_char", ".jpg");
}
std::optional<std::string> posePath(std::string_view id) { return indexedPath(id, "Images/Char_Ending/big_", ".png"); }
std::optional<std::string> sharePicturePath(std::string_view id) { return indexedPath(id, "Images/Share/", ".jpg"); }

std::optional<std::string> fighterFolder(std::string_view id) {
  // Unlike the picture paths, this one contains the id itself, so the id must first match a listed
  // fighter exactly; text with slashes or dots of its own could otherwise lead to another folder.
  // The team id is refused too, so ask with a member's id.
  if (!checkedId(id, "fighter folder", &isFighterId)) return std::nullopt;
  return "spine-data/Characters/" + std::string(id) + "/";
}

}  // namespace character_data
