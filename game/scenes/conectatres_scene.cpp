// The "conectatres" scene: the match-three puzzle. Pages under "Pages": the level list over three map
// locations, the level popup with its pre-level boosters, the no-lives page, the board with its HUD and
// in-level boosters, the booster page over it, the shop ("Store"), and the win and lose pages; the
// thirty levels registered by their "Level" objects; the profile keeper, the level session and the way
// back to the room (`minterface`).
//
// [SECTION] look
// [SECTION] boosters
// [SECTION] score
// [SECTION] pages
// [SECTION] the scene
#include "game/scenes/conectatres_scene.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "game/assets/textures.h"
#include "game/match3/boosters.h"
#include "game/match3/dina_label.h"
#include "game/match3/hud.h"
#include "game/match3/level.h"
#include "game/match3/level_list.h"
#include "game/match3/level_session.h"
#include "game/match3/match3_shared.h"
#include "game/match3/profile_assistant.h"
#include "game/match3/service_assistant.h"
#include "game/match3/slot.h"
#include "game/match3/texts.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"
#include "game/state/minterface.h"
#include "kits/match3/art.h"
#include "kits/match3/board_view.h"
#include "kits/match3/debug_panel.h"
#include "kits/match3/booster_art.h"
#include "kits/match3/booster_bag.h"
#include "kits/match3/counters.h"
#include "kits/match3/shop_page.h"
#include "kits/match3/pages.h"

namespace game {
namespace {

using ui::element;

// [SECTION] look


struct Location {
  const char* name;
  qv::Color bottom, top;    // the board background's gradient
  glm::vec4 button;         // its level buttons
};
// Rows are in map order, row 0 being location 1. The array's size comes from
// LevelList::kLocations, so raising that constant without adding a row compiles, but leaves a
// zeroed entry whose null name levelList() would append to a string.
const Location kLocations[LevelList::kLocations] = {
    {"Meadow", {0.62f, 0.88f, 0.55f, 1}, {0.78f, 0.93f, 1.0f, 1}, {0.42f, 0.74f, 0.40f, 1}},
    {"Beach", {0.99f, 0.88f, 0.66f, 1}, {0.55f, 0.84f, 0.98f, 1}, {0.30f, 0.66f, 0.88f, 1}},
    {"Starry night", {0.30f, 0.22f, 0.52f, 1}, {0.10f, 0.10f, 0.30f, 1}, {0.50f, 0.38f, 0.82f, 1}},
};

// Locations count from 1 here, while kLocations is indexed from 0. The number is clamped before
// the subtraction, so 0 gives the Meadow row and 7 gives the Starry night row instead of reading
// outside the table. The result is a texture name, which is the form UiImage, LevelButton and
// Match3Shared take.
std::string backgroundOf(qv::Engine& e, int location) {
  const Location& l = kLocations[std::clamp(location, 1, LevelList::kLocations) - 1];
  return e.service<Textures>().gradient(l.bottom, l.top, 128)->name();
}

// Creates the empty full-size page that the builders below fill. Pages are siblings under "Pages",
// so the order in which the builders run is also the order in which they are drawn. The name is
// the key used by ShowPage() and page().
qv::GameObject& page(qv::Scene& s, qv::GameObject& pages, const std::string& name) {
  qv::GameObject& o = s.create(name, &pages);
  o.setTag("Page");
  o.add<qv::UiRect>().stretch();
  // A page starts hidden and none of the builders turns one on. Filling an inactive page is fine,
  // since children and components can still be added to it.
  o.setActive(false);
  return o;
}

// A label whose template is the localised text of `key`: it follows a language switch.
DinaLabel& dina(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                glm::vec2 size, const std::string& key, std::vector<DinaLabel::Mask> masks, int fontSize,
                glm::vec4 colour = theme::kPlum) {
  // The localised text goes in at once, with its markers still unreplaced. DinaLabel then gets the
  // same key to fetch the template again, and the masks pair a marker with a value's name: {"l",
  // "LifesCount"} stands for "{l}" in the text.
  qv::UiText& t = ui::label(s, name, parent, anchor, pos, size, Match3Texts::get(s.engine(), key), fontSize, colour);
  auto& d = t.gameObject().add<DinaLabel>();
  // The pointer is to a component on the same object, so label and DinaLabel share one lifetime.
  d.label = &t;
  d.localized = true;
  d.key = key;
  d.masks = std::move(masks);
  return d;
}
// A label of live values only ("{s}"), the same in every language.
DinaLabel& live(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                glm::vec2 size, const std::string& text, std::vector<DinaLabel::Mask> masks, int fontSize,
                glm::vec4 colour = theme::kPlum) {
  // Unlike dina(), this hands DinaLabel the template itself and sets neither `localized` nor a
  // key, so no language lookup is tied to it. The text must therefore hold no words that need
  // translating.
  qv::UiText& t = ui::label(s, name, parent, anchor, pos, size, text, fontSize, colour);
  auto& d = t.gameObject().add<DinaLabel>();
  d.label = &t;
  d.text = text;
  d.masks = std::move(masks);
  return d;
}
// Fixed wording is a dina() label without masks, so it still carries a DinaLabel. The returned
// text belongs to that label: anything written into it directly shares the field with the
// DinaLabel.
qv::UiText& text(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                 glm::vec2 size, const std::string& key, int fontSize, glm::vec4 colour = theme::kPlum) {
  return *dina(s, name, parent, anchor, pos, size, key, {}, fontSize, colour).label;
}
// A button whose caption is the localised text of `key`.
// Both the caption and its shadow follow a language switch.
void caption(qv::GameObject& button, const std::string& key) {
  // Looks at direct children only. A text nested deeper, such as the count inside a badge, keeps
  // its own content. The texts must exist already, so this runs after the button has been built.
  for (qv::Transform* child : button.transform().children())
    if (auto* t = child->gameObject().get<qv::UiText>()) {
      auto& d = t->gameObject().add<DinaLabel>();
      d.label = t;
      d.localized = true;
      d.key = key;
      // Written now as well, so that the button shows its caption without waiting for the
      // DinaLabel just added.
      t->text = Match3Texts::get(button.engine(), key);
    }
}

// A button; its caption is the localised text of `key` ("" for none).
template <class F>
qv::GameObject& button(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 pos, glm::vec2 size,
                       const std::string& key, glm::vec4 colour, F handler) {
  // `pos` is measured from the parent's centre, unlike the ui::button calls below that pass their
  // own anchor. An empty key skips both the lookup and caption(); the level buttons use this and
  // add their number as a separate label.
  qv::GameObject& b = ui::button(s, name, parent, {0.5f, 0.5f}, pos, size, key.empty() ? "" : Match3Texts::get(s.engine(), key),
                                 colour, 22, handler);
  if (!key.empty()) caption(b, key);
  return b;
}

// [SECTION] boosters

// A count in a small badge at a button's corner, shown while the player holds any; a "+" while none.
void countBadge(qv::Scene& s, qv::GameObject& b, const std::string& id, glm::vec2 corner) {
  // "Held" and "None" occupy the same corner and watch the same item id; whenNone is what sets
  // them apart. Keep the two ids equal, or both badges could show at once, or neither.
  qv::GameObject& held = element(s, "Held", b, {1.0f, 0.0f}, corner, {26, 26});
  auto& heldMask = held.add<m3::ItemMask>();
  heldMask.itemId = id;
  ui::rounded(s, "Badge", held, {0.5f, 0.5f}, {0, 0}, {26, 26}, theme::kPink);
  auto& count = ui::label(s, "Count", held, {0.5f, 0.5f}, {0, 0}, {26, 26}, "", 14, glm::vec4(1.0f));
  // The text starts blank and ItemCounter supplies the number for this id.
  count.gameObject().add<m3::ItemCounter>().itemId = id;
  qv::GameObject& none = element(s, "None", b, {1.0f, 0.0f}, corner, {26, 26});
  auto& noneMask = none.add<m3::ItemMask>();
  noneMask.itemId = id;
  noneMask.whenNone = true;
  ui::rounded(s, "Badge", none, {0.5f, 0.5f}, {0, 0}, {26, 26}, theme::kMintDeep);
  ui::label(s, "Plus", none, {0.5f, 0.5f}, {0, 1}, {26, 26}, "+", 18, glm::vec4(1.0f));
}

// An in-level booster's button on the board screen: its tool's picture and how many the player holds.
void boosterButton(qv::Scene& s, qv::GameObject& p, const char* id, const char* picture, glm::vec2 pos,
                   const char* logic) {
  // The click handler is left empty because the press belongs to the BoosterButton component added
  // below. `pos` is measured from the middle of the page's left edge, so the button moves with the
  // HUD panel.
  qv::GameObject& b = ui::button(s, std::string("BoosterButton ") + id, p, {0.0f, 0.5f}, pos, {56, 56}, "",
                                 theme::kLilac, 16, {});
  // The picture lies on top of the button, so it must not be a raycast target, or it could take
  // the press meant for the button.
  element(s, "Icon", b, {0.5f, 0.5f}, {0, 0}, {44, 44}).add<qv::UiImage>(picture).raycastTarget = false;
  countBadge(s, b, id, {-4, 4});
  b.add<ButtonSound>();
  auto& booster = b.add<BoosterButton>();
  booster.boosterItemId = id;
  booster.type = BoosterButton::Type::Page;
  booster.logic_content = logic;
}

// The page over the board while a booster is armed: it covers the HUD (no other button meanwhile) and shows
// the booster's picture, name and use, and "Cancel", which spends nothing.
void boosterPage(qv::Scene& s, qv::GameObject& pages, m3::Pages& kit) {
  // The name "Booster" is also tested in the onPageShown handler in buildConectatres(), which puts
  // the "Field" page back up behind this one. Rename both together, or the board vanishes while a
  // booster is armed.
  qv::GameObject& p = page(s, pages, "Booster");
  // The panel has the same anchor, position and size as the "Hud" card in field() and covers it
  // exactly. Its alpha is forced to 1 so that the score and labels below cannot show through,
  // whatever alpha kCard has.
  glm::vec4 opaque = theme::kCard;
  opaque.a = 1.0f;
  ui::rounded(s, "Panel", p, {0.0f, 0.5f}, {130, 0}, {220, 440}, opaque);
  text(s, "BoosterTitle", p, {0.0f, 0.5f}, {130, 180}, {200, 34}, "booster_title", 24);
  qv::GameObject& iconObj = element(s, "SelectedBoosterIcon", p, {0.0f, 0.5f}, {130, 105}, {96, 96});
  auto& image = iconObj.add<qv::UiImage>(m3::boosterArt::kSpoon);
  image.raycastTarget = false;
  auto& icon = iconObj.add<SelectedBoosterIcon>();
  icon.image = &image;
  // `icons` and `names` are matched by index: spoon is 0 and finger is 1 in both. A further
  // in-level booster needs an entry at the same place in each list.
  icon.icons = {m3::boosterArt::kSpoon, m3::boosterArt::kFinger};
  icon.names = {BoosterIds::kSpoon, BoosterIds::kFinger};
  live(s, "BoosterName", p, {0.0f, 0.5f}, {130, 40}, {200, 30}, "{n}", {{"n", "BoosterSelectedName"}}, 20, theme::kPink);
  auto& description = live(s, "BoosterDescription", p, {0.0f, 0.5f}, {130, -20}, {196, 80}, "{d}",
                           {{"d", "BoosterSelectedPackDescription"}}, 15);
  // Aligned to the top so that a description of one line or of several starts at the same height
  // under the name.
  description.label->alignment = qv::TextAnchor::UpperCenter;
  // The handler holds a reference to the Pages component, which sits on the parent object of this
  // page and so outlives the button. The one-space caption is a placeholder: caption() replaces it
  // on the text children the button has by then.
  qv::GameObject& cancel = ui::button(s, "BtnCancelBooster", p, {0.0f, 0.5f}, {130, -170}, {150, 48}, " ",
                                      theme::kRosePale, 20, [&kit] { kit.ShowPage("Field"); });
  caption(cancel, "button_cancel");
  cancel.add<AndroidBackButton>();  // the back key cancels too
}

// The kit's shop: packs of each booster for gems.
void storePage(qv::Scene& s, qv::GameObject& pages, m3::Pages& kit) {
  // The labels are left blank and the buy and close buttons have no handler. ShopPage is given
  // just the page kit, so these elements are tied to it by nothing but their names and their place
  // under `p`. Keep names such as "Held", "Message" and "Buy " plus the id unchanged.
  qv::GameObject& p = page(s, pages, "Store");
  ui::rounded(s, "Panel", p, {0.5f, 0.5f}, {0, 0}, {600, 430}, theme::kCard);
  text(s, "StoreTitle", p, {0.5f, 0.5f}, {0, 180}, {560, 40}, "store_title", 30);
  ui::label(s, "Gems", p, {0.5f, 0.5f}, {0, 146}, {560, 26}, "", 18, theme::kLilacDeep);
  const std::pair<const char*, std::string> rows[] = {
      {BoosterIds::kSpoon, m3::boosterArt::kSpoon},
      {BoosterIds::kFinger, m3::boosterArt::kFinger},
      {BoosterIds::kBombs, "m3/chip/cross/4"},
      {BoosterIds::kLadybird, m3::art::kLadybird},
  };
  // Rows are 62 apart, so the four sit at 95, 33, -29 and -91. A fifth would be centred at -153
  // and cover "Message" at -158, so adding a booster means moving the lower part of the page too.
  float y = 95;
  for (const auto& [id, picture] : rows) {
    qv::GameObject& row = element(s, std::string("Row ") + id, p, {0.5f, 0.5f}, {0, y}, {560, 58});
    // Created before "Back" and slightly larger, 566 by 60 against 556 by 54. Only a gold rim
    // shows when it is switched on, 5 wide at the sides and 3 above and below.
    qv::GameObject& wanted = ui::rounded(s, "Wanted", row, {0.5f, 0.5f}, {0, 0}, {566, 60}, theme::kGold).gameObject();
    wanted.setActive(false);
    ui::rounded(s, "Back", row, {0.5f, 0.5f}, {0, 0}, {556, 54}, theme::kBlush);
    element(s, "Icon", row, {0.0f, 0.5f}, {34, 0}, {46, 46}).add<qv::UiImage>(picture).raycastTarget = false;
    auto& name = ui::label(s, "Name", row, {0.0f, 0.5f}, {150, 12}, {160, 24}, "", 17, theme::kPlum);
    name.alignment = qv::TextAnchor::MiddleLeft;
    auto& about = ui::label(s, "Description", row, {0.0f, 0.5f}, {200, -12}, {260, 30}, "", 11, theme::kInkSoft, false);
    about.alignment = qv::TextAnchor::MiddleLeft;
    ui::label(s, "Held", row, {1.0f, 0.5f}, {-200, 0}, {50, 30}, "", 18, theme::kPink);
    ui::button(s, std::string("Buy ") + id, row, {1.0f, 0.5f}, {-90, 0}, {150, 40}, " ", theme::kMintDeep, 15, {});
    y -= 62;
  }
  ui::label(s, "Message", p, {0.5f, 0.5f}, {0, -158}, {560, 24}, "", 16, theme::kBerry);
  ui::button(s, "Close", p, {0.5f, 0.5f}, {0, -190}, {150, 40}, " ", theme::kLilacDeep, 18, {})
      .add<AndroidBackButton>();
  p.add<m3::ShopPage>().pages = &kit;
}

// The popup's pre-level boosters: each toggles into the bag, locked below its level.
void boosterBag(qv::Scene& s, qv::GameObject& p, m3::Pages& kit) {
  const std::pair<const char*, std::string> boosters[] = {{BoosterIds::kBombs, "m3/chip/cross/4"},
                                                          {BoosterIds::kLadybird, m3::art::kLadybird}};
  // Two buttons 140 apart land at -70 and 70, centred in the popup. A third would be centred at
  // 210 and, being 64 wide, reach 242, past the edge of the 440-wide panel at 220.
  float x = -70;
  for (const auto& [id, picture] : boosters) {
    qv::GameObject& b = ui::button(s, std::string("PreLevel ") + id, p, {0.5f, 0.5f}, {x, -28}, {64, 64}, "",
                                   theme::kLilac, 16, {});
    element(s, "Icon", b, {0.5f, 0.5f}, {0, 0}, {50, 50}).add<qv::UiImage>(picture).raycastTarget = false;
    // "Selected" and "Unselected" share one corner, and neither is hidden here. PreLevelToggle
    // receives no pointer to them, so their names are what identifies them under the button.
    qv::GameObject& on = element(s, "Selected", b, {0.0f, 1.0f}, {6, -6}, {24, 24});
    ui::rounded(s, "Tick", on, {0.5f, 0.5f}, {0, 0}, {24, 24}, theme::kMintDeep);
    ui::label(s, "Mark", on, {0.5f, 0.5f}, {0, 0}, {24, 24}, "\u2713", 16, glm::vec4(1.0f));
    qv::GameObject& off = element(s, "Unselected", b, {0.0f, 1.0f}, {6, -6}, {24, 24});
    ui::rounded(s, "Ring", off, {0.5f, 0.5f}, {0, 0}, {24, 24}, glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
    countBadge(s, b, id, {-4, 4});
    // Hidden from the start, so an unlocked booster shows no stray line under its button.
    auto& lock = ui::label(s, "LockText", b, {0.5f, 0.0f}, {0, -12}, {120, 20}, "", 11, theme::kBerry);
    lock.gameObject().setActive(false);
    b.add<ButtonSound>();
    auto& toggle = b.add<m3::PreLevelToggle>();
    toggle.boosterId = id;
    toggle.pages = &kit;
    auto& locker = b.add<SUBoosterLocker>();
    // Both pre-level boosters get the same threshold, 5. The locker needs no booster id, since it
    // sits on the button it locks.
    locker.unlockFrom = 5;
    locker.lockedIcon = m3::boosterArt::kLocked;
    x += 140;
  }
}

// [SECTION] score

// The score bar under the score: the bar fills toward the third star, and the three stars above it light
// as the filling passes their scores.
void scoreBar(qv::Scene& s, qv::GameObject& p, glm::vec2 pos) {
  qv::GameObject& bar = element(s, "ScoreBar", p, {0.0f, 0.5f}, pos, {180, 14});
  auto& slider = bar.add<qv::UiSlider>();
  // The slider is used purely as a gauge: it takes no dragging, its handle is fully transparent,
  // and ScoreBar is given the slider to drive.
  slider.interactable = false;
  slider.trackColour = glm::vec4(0.33f, 0.17f, 0.30f, 0.15f);
  slider.fillColour = theme::kGold;
  slider.handleColour = glm::vec4(0.0f);
  bar.add<ScoreBar>().slider = &slider;
  for (int i = 0; i < 3; ++i) {
    // The stars are evenly spaced and do not mark where their scores fall on the bar. With `pos`
    // at x 130 they stand at 90, 130 and 170, 22 above the bar.
    qv::GameObject& star = element(s, "ScoreStar " + std::to_string(i + 1), p, {0.0f, 0.5f},
                                   pos + glm::vec2(-40.0f + i * 40, 22), {28, 28});
    auto& st = star.add<ScoreStar>();
    st.image = &star.add<qv::UiImage>(m3::boosterArt::kStarEmpty);
    st.image->raycastTarget = false;
    // The cast relies on StarKind's first three values being 0, 1 and 2 in the order of the stars.
    // popup() depends on the same numbering.
    st.starType = static_cast<StarKind>(i);
    st.emptyStar = m3::boosterArt::kStarEmpty;
    st.fullStar = m3::boosterArt::kStarFull;
  }
}

// [SECTION] pages

void levelList(qv::Scene& s, qv::GameObject& pages, LevelSession& session) {
  qv::GameObject& p = page(s, pages, "LevelList");
  text(s, "Titulo", p, {0.5f, 1.0f}, {0, -34}, {600, 50}, "map_title", 34);
  DinaLabel& lives = dina(s, "LivesLabel", p, {0.5f, 1.0f}, {0, -74}, {600, 30}, "map_lives",
                          {{"l", "LifesCount"}, {"t", "NextLifeTimer"}}, 18);
  // The time to the next life changes while the page stays open, so this label is set to refresh
  // itself, with a delay of 1 between updates.
  lives.update_ = true;
  lives.delay = 1.0f;
  const auto& levels = LevelList::all();
  for (int loc = 0; loc < LevelList::kLocations; ++loc) {
    // The three rows are centred around 70, -38 and -146. Their cards are 100 high and the step is
    // 108, which leaves a gap of 8 between them.
    float y = 70 - loc * 108.0f;
    ui::rounded(s, std::string("Location ") + kLocations[loc].name, p, {0.5f, 0.5f}, {0, y - 8}, {760, 100}, theme::kCard);
    text(s, std::string("LocationName ") + std::to_string(loc + 1), p, {0.5f, 0.5f}, {-300, y + 28}, {160, 24},
         "location_" + std::to_string(loc + 1), 16);
    for (int i = 0; i < 10; ++i) {
      // Levels are numbered from 1 across the locations, ten to each: loc 1 with i 3 is level 14.
      int number = loc * 10 + i + 1;
      // With fewer than thirty levels the last rows stay partly or wholly empty, and no button is
      // made for a level that does not exist. This ends the current row; later locations still get
      // their card and name.
      if (number > static_cast<int>(levels.size())) break;
      glm::vec2 pos{-315 + i * 70.0f, y - 14};
      qv::GameObject* holder = nullptr;
      // The LevelButton component is added only after this call, so the handler cannot hold a
      // pointer to it. It finds the object by name when pressed instead, which needs the name to
      // be unique in the scene. `number` is captured by value because the loop variable is gone by
      // then.
      qv::GameObject& b = button(s, "LevelButton " + std::to_string(number), p, pos, {56, 56}, "", kLocations[loc].button,
                                 [&e = s.engine(), number] {
                                   if (auto* obj = e.find("LevelButton " + std::to_string(number)))
                                     if (auto* lb = obj->get<LevelButton>()) lb->OnClick();
                                 });
      (void)holder;
      auto& lb = b.add<LevelButton>();
      lb.level = number;
      lb.background = b.get<qv::UiImage>();
      lb.level_number = &ui::label(s, "Numero", b, {0.5f, 0.5f}, {0, 4}, {56, 30}, std::to_string(number), 22,
                                   glm::vec4(1.0f));
      // The row of stars is a text label, blank for now; LevelButton is given its object, not the
      // text component.
      qv::GameObject& stars = ui::label(s, "Estrellas", b, {0.5f, 0.5f}, {0, -18}, {56, 16}, "", 11, glm::vec4(1.0f))
                                  .gameObject();
      lb.stars = &stars;
      lb.targets = {m3::TargetKind::None, m3::TargetKind::Jelly, m3::TargetKind::Block,
                    m3::TargetKind::Color, m3::TargetKind::SugarDrop, m3::TargetKind::Jam};
      lb.sprites = {"", "", "", "", "", ""};
      lb.locked_sprite = "";
      // backgroundOf() counts locations from 1, hence loc + 1: level 14, with loc 1, gets the
      // Beach gradient.
      lb.locationBackground = backgroundOf(s.engine(), loc + 1);
    }
  }
  qv::GameObject& language = element(s, "LanguagesDropdownMenu", p, {1.0f, 1.0f}, {-90, -28}, {150, 36});
  language.add<qv::UiImage>("", theme::kCard).frame = "rounded";
  auto& menu = language.add<qv::UiDropdown>();
  menu.fontSize = 16;
  menu.textColour = theme::kPlum;
  language.add<LanguagesDropdownMenu>();
  // The "minterface" object is created at the very end of buildConectatres(), after this page, so
  // it is looked up at the press. If it is not found, the press does nothing.
  button(s, "Retorno", p, {-330, 210}, {110, 40}, "button_back", theme::kLilacDeep, [&e = s.engine()] {
    if (auto* o = e.find("minterface"))
      if (auto* m = o->get<minterface>()) m->Retorno();
  });
  (void)session;
}

void popup(qv::Scene& s, qv::GameObject& pages, LevelSession& session) {
  qv::GameObject& p = page(s, pages, "LevelSelectedPopup");
  ui::rounded(s, "Panel", p, {0.5f, 0.5f}, {0, 0}, {440, 380}, theme::kCard);
  dina(s, "PopupLevel", p, {0.5f, 0.5f}, {0, 152}, {400, 40}, "popup_level", {{"n", "CurrentLevel"}}, 32);
  // The text stays blank here; TargetDescriptionDisplay is given the label to write the level's
  // target into.
  auto& target = ui::label(s, "PopupTarget", p, {0.5f, 0.5f}, {0, 108}, {400, 44}, "", 17, theme::kPlum);
  target.gameObject().add<TargetDescriptionDisplay>().text = &target;
  // The stars of the best score so far.
  for (int i = 0; i < 3; ++i) {
    qv::GameObject& star = element(s, "BestStar " + std::to_string(i + 1), p, {0.5f, 0.5f}, {-150.0f + i * 34, 66}, {30, 30});
    auto& st = star.add<ScoreStar>();
    st.image = &star.add<qv::UiImage>(m3::boosterArt::kStarEmpty);
    st.image->raycastTarget = false;
    st.starType = static_cast<StarKind>(i);
    // Makes these stars follow the best score, where the ones in scoreBar() leave the flag at its
    // default and follow the score of the game being played.
    st.fromCurrentScore = false;
    st.emptyStar = m3::boosterArt::kStarEmpty;
    st.fullStar = m3::boosterArt::kStarFull;
  }
  dina(s, "PopupBest", p, {0.5f, 0.5f}, {30, 66}, {260, 30}, "popup_best", {{"b", "BestScore"}}, 18);
  dina(s, "PopupLives", p, {0.5f, 0.5f}, {0, 36}, {400, 30}, "popup_lives", {{"l", "LifesCount"}}, 18);
  // Dereferences session.pages, so buildConectatres() must set it before it calls popup().
  boosterBag(s, p, *session.pages.get());
  // The object and its component are both called "StarLevelButton". The component is added after
  // the button is built, so the handler searches for it at the press, as the level buttons do.
  qv::GameObject& play = button(s, "StarLevelButton", p, {80, -130}, {150, 56}, "button_play", theme::kMintDeep, [&e = s.engine()] {
    if (auto* o = e.find("StarLevelButton"))
      if (auto* b = o->get<StarLevelButton>()) b->OnClick();
  });
  play.add<StarLevelButton>();
  // The handler keeps a reference to the session. LevelSession sits on an object of its own in the
  // same scene, outside the pages, so hiding a page leaves it untouched.
  button(s, "BtnMapa", p, {-80, -130}, {150, 56}, "button_map", theme::kLilacDeep, [&session] { session.BtnMapa(); });
}

void noLives(qv::Scene& s, qv::GameObject& pages, LevelSession& session) {
  qv::GameObject& p = page(s, pages, "NotEnoughLifes");
  ui::rounded(s, "Panel", p, {0.5f, 0.5f}, {0, 0}, {440, 240}, theme::kCard);
  text(s, "Aviso", p, {0.5f, 0.5f}, {0, 60}, {420, 40}, "nolives_title", 30);
  // This page waits on the countdown, so the label has to refresh while it is shown; the delay
  // stays at DinaLabel's default.
  dina(s, "NextLife", p, {0.5f, 0.5f}, {0, 15}, {420, 30}, "nolives_next", {{"t", "NextLifeTimer"}}, 20).update_ =
      true;
  button(s, "BtnMapa", p, {0, -70}, {160, 56}, "button_map", theme::kLilacDeep, [&session] { session.BtnMapa(); });
}

// The daily wheel: a disc of one slice per reward, each slice's gift written on it, a light that runs round
// the slices and stops on the one won, the line saying what it gave, and the spin and close buttons.
void spinWheel(qv::Scene& s, qv::GameObject& pages, ServiceAssistant& popups) {
  // The rewards are read once, while the scene is built. buildConectatres() must fill the list
  // before calling this, and a later change to it would not alter the slices, weights or lights.
  const auto& rewards = s.engine().service<Match3Shared>().parameters.spinWheelRewards;
  const int n = static_cast<int>(rewards.size());
  qv::GameObject& p = page(s, pages, "SpinWheel");
  ui::rounded(s, "Panel", p, {0.5f, 0.5f}, {0, 0}, {720, 440}, theme::kCard);
  text(s, "Titulo", p, {0.5f, 0.5f}, {170, 150}, {340, 50}, "wheel_title", 34, theme::kPink);
  qv::GameObject& disc = element(s, "Wheel", p, {0.5f, 0.5f}, {-170, -12}, {360, 360});
  // The disc picture is requested for two slices or more. With an empty list the loop below makes
  // nothing, and max(n, 1) keeps the step from dividing by zero.
  if (n >= 2) disc.add<qv::UiImage>(m3::art::wheelName(n)).raycastTarget = false;
  auto& wheel = disc.add<m3::SpinWheel>();
  const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(std::max(n, 1));
  for (int i = 0; i < n; ++i) {
    float a = static_cast<float>(i) * step;
    // Sine for x and cosine for y start the slices at the top and run them clockwise. With eight
    // rewards the step is 45 degrees: slice 0 is at (0, 106), straight under the pointer, and
    // slice 2 at (106, 0), on the right.
    glm::vec2 at{std::sin(a), std::cos(a)};
    qv::GameObject& light = element(s, "Light " + std::to_string(i), disc, {0.5f, 0.5f}, at * 106.0f, {96, 96});
    light.add<qv::UiImage>(m3::art::kWheelLight).raycastTarget = false;
    // sectorCaptions, weights and sectorLights each gain one entry per turn of the loop, so a
    // single index means the same reward in all three. Skipping a push for some reward would shift
    // the later ones.
    popups.sectorCaptions.push_back(&ui::label(s, "Sector " + std::to_string(i), disc, {0.5f, 0.5f}, at * 106.0f,
                                               {92, 44}, "", 14, theme::kPlum));
    // Weights are relative and need not add up to 1. The eight set in buildConectatres() total
    // 13.5, so taken in proportion the first, with 3, comes up about 22% of the time and the last,
    // with 0.5, about 4%.
    wheel.weights.push_back(rewards[static_cast<size_t>(i)].probability);
    wheel.sectorLights.push_back(&light);
  }
  // The pointer at the top of the disc.
  ui::label(s, "Pointer", disc, {0.5f, 1.0f}, {0, 4}, {60, 40}, "\u25BC", 30, theme::kBerry);
  popups.wheel = qv::Ref<m3::SpinWheel>(&wheel);
  // A plain label, not one from text(): ServiceAssistant keeps it for the result line, and a
  // DinaLabel bound to "wheel_hint" would be a second owner of the same text.
  popups.wheelResult = qv::Ref<qv::UiText>(&ui::label(s, "WheelResult", p, {0.5f, 0.5f}, {170, 60}, {330, 90},
                                                       Match3Texts::get(s.engine(), "wheel_hint"), 20, theme::kPlum));
  popups.spinButton = qv::ObjectRef(
      &button(s, "Spin", p, {170, -50}, {200, 64}, "wheel_spin", theme::kPink, [&popups] { popups.Spin(); }));
  button(s, "CloseWheel", p, {170, -140}, {160, 48}, "button_close", theme::kLilacDeep,
         [&popups] { popups.CloseWheel(); });
}

void rateIt(qv::Scene& s, qv::GameObject& pages, ServiceAssistant& popups) {
  // The three answers go straight to ServiceAssistant. The buttons do not change the page
  // themselves, so that is left to the methods they call.
  qv::GameObject& p = page(s, pages, "RateIt");
  ui::rounded(s, "Panel", p, {0.5f, 0.5f}, {0, 0}, {480, 300}, theme::kCard);
  text(s, "Titulo", p, {0.5f, 0.5f}, {0, 95}, {460, 44}, "rate_title", 28, theme::kPink);
  text(s, "Texto", p, {0.5f, 0.5f}, {0, 40}, {440, 50}, "rate_text", 18);
  button(s, "RateIt", p, {0, -30}, {200, 54}, "rate_yes", theme::kMintDeep, [&popups] { popups.RateIt(); });
  button(s, "Later", p, {-110, -100}, {180, 46}, "rate_later", theme::kLilacDeep, [&popups] { popups.Later(); });
  button(s, "NoThanks", p, {110, -100}, {180, 46}, "rate_no", theme::kRosePale, [&popups] { popups.NoThanks(); });
}

// A panel over any page, hidden until something shows it.
void newVersion(qv::Scene& s, qv::GameObject& pages, ServiceAssistant& popups) {
  // Built by hand instead of through page(), so it lacks the "Page" tag and can lie over whichever
  // page is up. It is the last child added to "Pages", which puts it above the others when drawn.
  qv::GameObject& p = s.create("NewVersion", &pages);
  p.add<qv::UiRect>().stretch();
  ui::rounded(s, "Panel", p, {0.5f, 0.5f}, {0, 0}, {420, 200}, theme::kCard);
  text(s, "Texto", p, {0.5f, 0.5f}, {0, 40}, {400, 40}, "newversion_text", 22);
  button(s, "DownloadUpdate", p, {0, -40}, {200, 54}, "newversion_download", theme::kMintDeep,
         [&popups] { popups.DownloadUpdate(); });
  p.setActive(false);
}

// The developer panel, only with the developer setting: its action buttons and the items' values.
m3::DebugPanel* debugPanel(qv::Scene& s, qv::GameObject& canvas, qv::GameObject& map) {
  // Returns before creating anything, so without the setting there is neither a panel nor an open
  // button on the map. The caller must be ready for null.
  if (!m3::DebugPanel::allowed(s.engine())) return nullptr;
  // Placed on the canvas and not among the pages, so changing pages does not hide it.
  qv::GameObject& p = element(s, "DebugPanel", canvas, {1.0f, 0.5f}, {-130, 0}, {240, 400});
  p.add<qv::UiImage>("", glm::vec4(0.16f, 0.13f, 0.24f, 0.92f)).frame = "rounded";
  text(s, "Titulo", p, {0.5f, 1.0f}, {0, -22}, {220, 30}, "debug_title", 20, glm::vec4(1.0f));
  auto& panel = p.add<m3::DebugPanel>();
  panel.valuesText = &ui::label(s, "Values", p, {0.5f, 0.0f}, {0, 110}, {220, 180}, "", 14, glm::vec4(1.0f), false);
  // The running count lives inside the lambda, hence `mutable`, and a copy of the function would
  // count separately. Buttons go down from 130 in steps of 56: the second is at 74, and a third at
  // 18 would reach down to -5, over "DebugClose", whose top edge is at 10.
  panel.makeButton = [&s, count = 0](qv::GameObject& parent, const std::string& caption, std::function<void()> run) mutable {
    // The actions' captions are the developer's own, the same in every language.
    ui::button(s, caption, parent, {0.5f, 0.5f}, {0, 130 - 56.0f * count++}, {210, 46}, caption, theme::kBerry, 20, std::move(run));
  };
  button(s, "DebugClose", p, {0, -10}, {210, 40}, "button_close", theme::kLilacDeep, [&panel] { panel.Toggle(); });
  // The open button belongs to the map page, not to the panel: the panel starts hidden, and a
  // button inside it could not be pressed to open it.
  button(s, "ToggleDebugPanel", map, {178, 210}, {100, 36}, "debug_open", theme::kBerry, [&panel] { panel.Toggle(); });
  p.setActive(false);
  return &panel;
}

// Carries the board back to buildConectatres(), which links it to the session.
struct Field {
  m3::BoardView* board;
};

// Builds the playing page and gives the session its handles on the limit title, the moves and time
// labels and the target label. The session must therefore exist before this runs.
Field field(qv::Scene& s, qv::GameObject& pages, LevelSession& session) {
  qv::GameObject& p = page(s, pages, "Field");
  ui::rounded(s, "Hud", p, {0.0f, 0.5f}, {130, 0}, {220, 440}, theme::kCard);
  dina(s, "LevelLabel", p, {0.0f, 0.5f}, {130, 180}, {200, 40}, "hud_level", {{"n", "CurrentLevel"}}, 28);
  session.limitTitle = qv::Ref<qv::UiText>(&text(s, "LimitTitle", p, {0.0f, 0.5f}, {130, 132}, {200, 24}, "hud_moves", 18));
  // The moves and time labels share one position, so just one of them may be visible at a time.
  // The session holds both objects, and the title above starts with the wording for moves.
  session.movesLabel = qv::ObjectRef(&live(s, "MovesLabel", p, {0.0f, 0.5f}, {130, 100}, {200, 40}, "{m}", {{"m", "CurrentMoves"}}, 34, theme::kPink).gameObject());
  session.timeLabel = qv::ObjectRef(&live(s, "TimeLabel", p, {0.0f, 0.5f}, {130, 100}, {200, 40}, "{t}", {{"t", "CurrentTime"}}, 34, theme::kPink).gameObject());
  text(s, "ScoreTitle", p, {0.0f, 0.5f}, {130, 56}, {200, 24}, "hud_score", 18);
  ui::label(s, "ScoreLabel", p, {0.0f, 0.5f}, {130, 28}, {200, 34}, "0", 28, theme::kLilacDeep)
      .gameObject()
      .add<ScoreCounter>();
  scoreBar(s, p, {130, -26});
  live(s, "TargetTitle", p, {0.0f, 0.5f}, {130, -64}, {200, 24}, "{t}", {{"t", "TargetModeName"}}, 18);
  // Starts with an empty template and no masks; the session receives the DinaLabel itself and not
  // just its text, so it can set both to suit the level's target.
  session.targetLabel = qv::Ref<DinaLabel>(&live(s, "TargetLabel", p, {0.0f, 0.5f}, {130, -94}, {200, 36}, "", {}, 24, theme::kMintDeep));
  button(s, "BtnMapa", p, {-270, -200}, {120, 36}, "button_map", theme::kLilacDeep, [&session] { session.BtnMapa(); });
  boosterButton(s, p, BoosterIds::kSpoon, m3::boosterArt::kSpoon, {95, -148}, "BoosterCut");
  boosterButton(s, p, BoosterIds::kFinger, m3::boosterArt::kFinger, {165, -148}, "BoosterFinger");

  // The board spans -150 to 390 from the page's centre, while the HUD card ends 240 from the left
  // edge. Both fit when the page is at least 780 wide; on a narrower one the board meets the card
  // and runs off the right side.
  qv::GameObject& boardObj = element(s, "Board", p, {0.5f, 0.5f}, {120, 0}, {540, 450});
  auto& back = boardObj.add<qv::UiImage>("", glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
  back.frame = "rounded";
  auto& board = boardObj.add<m3::BoardView>();
  // The praise over the board after a big cascade.
  qv::GameObject& combo = element(s, "ComboFeedback", p, {0.5f, 0.5f}, {120, 20}, {360, 84});
  qv::GameObject& pill = ui::rounded(s, "ComboPill", combo, {0.5f, 0.5f}, {0, 0}, {360, 84}, theme::kCard).gameObject();
  // The pill covers part of the board, and the chips beneath must still take the player's presses.
  pill.get<qv::UiImage>()->raycastTarget = false;
  auto& comboText = ui::label(s, "ComboText", pill, {0.5f, 0.5f}, {0, 0}, {360, 84}, "", 46, theme::kBerry);
  auto& feedback = combo.add<ComboFeedback>();
  feedback.text = &comboText;
  feedback.panel = &pill;
  return {&board};
}

void results(qv::Scene& s, qv::GameObject& pages, LevelSession& session) {
  qv::GameObject& win = page(s, pages, "YouWin");
  ui::rounded(s, "Panel", win, {0.5f, 0.5f}, {0, 0}, {440, 300}, theme::kCard);
  text(s, "Titulo", win, {0.5f, 0.5f}, {0, 100}, {420, 50}, "win_title", 34, theme::kPink);
  dina(s, "WinScore", win, {0.5f, 0.5f}, {0, 45}, {420, 36}, "win_score", {{"s", "CurrentScore"}}, 26);
  // Added to a list, so further texts can show the same stars. It stays blank until the session
  // fills it.
  session.starTexts.push_back(
      qv::Ref<qv::UiText>(&ui::label(s, "EstrellasGanadas", win, {0.5f, 0.5f}, {0, -30}, {420, 40}, "", 34, theme::kGold)));
  dina(s, "WinBest", win, {0.5f, 0.5f}, {0, 8}, {420, 30}, "win_best", {{"b", "BestScore"}}, 18);
  // Captioned as "next", but it makes the same BtnMapa() call as the map buttons.
  button(s, "BtnMapa", win, {0, -90}, {180, 56}, "button_next", theme::kMintDeep, [&session] { session.BtnMapa(); });
  qv::GameObject& lose = page(s, pages, "YouLose");
  ui::rounded(s, "Panel", lose, {0.5f, 0.5f}, {0, 0}, {440, 300}, theme::kCard);
  text(s, "Titulo", lose, {0.5f, 0.5f}, {0, 100}, {420, 50}, "lose_title", 34);
  dina(s, "LoseScore", lose, {0.5f, 0.5f}, {0, 45}, {420, 36}, "lose_score", {{"s", "CurrentScore"}}, 24);
  button(s, "BtnOtraVez", lose, {80, -90}, {150, 56}, "button_again", theme::kMintDeep, [&session] { session.BtnOtraVez(); });
  button(s, "BtnMapa", lose, {-80, -90}, {150, 56}, "button_map", theme::kLilacDeep, [&session] { session.BtnMapa(); });
}

}  // namespace

// [SECTION] the scene

void buildConectatres(qv::Scene& s) {
  // The order below matters. Shared settings come first, since the background and the wheel read
  // them while being built; then the page kit, the popups and the session, whose references the
  // page builders use; then the pages; and last the links that need finished pages.
  qv::Engine& e = s.engine();
  Match3Shared& shared = e.service<Match3Shared>();
  // Set before the background image is created further down, because that image takes its first
  // texture from here.
  shared.background = backgroundOf(e, 1);
  // The daily wheel's gifts, round the disc from the top; a life and a single booster come most often.
  shared.parameters.spinWheelRewards = {
      {"", {"life:1"}, 3}, {"", {"spoon:1"}, 2},    {"", {"finger:1"}, 2}, {"", {"bombs:1"}, 2},
      {"", {"life:2"}, 1}, {"", {"ladybird:1"}, 2}, {"", {"spoon:2"}, 1},  {"", {"bombs:2", "ladybird:1"}, 0.5f},
  };

  qv::GameObject& cam = s.create("Main Camera");
  cam.setTag(qv::Camera::kMainCameraTag);
  auto& camera = cam.add<qv::Camera>();
  camera.setClearFlags(qv::CameraClear::SolidColor);
  camera.setBackgroundColor({0.98f, 0.90f, 0.95f, 1.0f});

  // The levels register themselves by their order under "Levels".
  qv::GameObject& levels = s.create("Levels");
  for (const m3::LevelDesc& L : LevelList::all()) s.create("Level", &levels).add<Level>().profile = L;

  // Children of the canvas are drawn in the order they are made: background, pages, developer
  // panel if there is one, then the rules and the dark overlay. Moving a block changes what covers
  // what.
  qv::GameObject& canvas = ui::canvas(s, "Canvas").gameObject();
  qv::GameObject& bg = s.create("FieldBackground", &canvas);
  bg.add<qv::UiRect>().stretch();
  auto& bgImage = bg.add<qv::UiImage>(shared.background);
  // The background fills the whole canvas and is only a picture, so it must not catch presses.
  bgImage.raycastTarget = false;
  bg.add<FieldBackground>().image = &bgImage;

  qv::GameObject& pagesObj = s.create("Pages", &canvas);
  pagesObj.add<qv::UiRect>().stretch();
  auto& pages = pagesObj.add<m3::Pages>();

  qv::GameObject& keeperObj = s.create("ProfileAssistant");
  auto& keeper = keeperObj.add<ProfileAssistant>();
  keeper.pages = qv::Ref<m3::Pages>(&pages);
  // The format is id:count pairs separated by semicolons. The booster ids must match those used by
  // the badges and the shop, or the starting items would not show up there.
  keeper.firstStartInventory = "spoon:3;finger:2;bombs:1;ladybird:1;gems:300";
  registerBoosterContent(e);
  shared.parameters.feedbacks = {{"combo_1", "Combo"}, {"combo_2", "Combo"}, {"combo_3", "Combo"}, {"combo_4", "Combo"}};

  qv::GameObject& popupsObj = s.create("ServiceAssistant");
  auto& popups = popupsObj.add<ServiceAssistant>();
  popups.pages = qv::Ref<m3::Pages>(&pages);

  qv::GameObject& sessionObj = s.create("LevelSession");
  sessionObj.add<qv::AudioSource>();
  auto& session = sessionObj.add<LevelSession>();
  // Needed before the builders run: popup() dereferences it at once.
  session.pages = qv::Ref<m3::Pages>(&pages);

  levelList(s, pagesObj, session);
  popup(s, pagesObj, session);
  noLives(s, pagesObj, session);
  Field f = field(s, pagesObj, session);
  boosterPage(s, pagesObj, pages);  // after the board's page: drawn over it
  storePage(s, pagesObj, pages);
  results(s, pagesObj, session);
  spinWheel(s, pagesObj, popups);
  rateIt(s, pagesObj, popups);
  newVersion(s, pagesObj, popups);
  // page("LevelList") is dereferenced directly, so levelList() must have run by now and the page's
  // name must stay the same.
  if (m3::DebugPanel* panel = debugPanel(s, canvas, *pages.page("LevelList"))) keeper.debugPanel = qv::Ref<m3::DebugPanel>(panel);
  // The booster page shows over the board's page, which stays up while a booster is armed.
  pages.onPageShown.add([&pages](const std::string& shown) {
    // Only the "Booster" page shares the screen with the board; for other names this handler
    // leaves the kit's choice as it is.
    if (shown == "Booster") pages.SetPanelVisible("Field", true);
  });
  session.board = qv::Ref<m3::BoardView>(f.board);

  qv::GameObject& rules = s.create("Rule", &canvas);
  rules.add<qv::UiRect>().stretch();
  rules.setActive(false);
  // Made last on the canvas, so when it is switched on it darkens everything else, the pages and
  // the developer panel included.
  qv::GameObject& overlay = s.create("PanelOscuro", &canvas);
  overlay.add<qv::UiRect>().stretch();
  overlay.add<qv::UiImage>("", glm::vec4(0.1f, 0.05f, 0.12f, 0.55f));
  overlay.setActive(false);
  // The object's name is what the back button in levelList() searches for. The map page it is
  // given was built earlier, so the lookup below finds it although the page is still hidden.
  auto& back = s.create("minterface").add<minterface>();
  back.Mapa = qv::ObjectRef(pages.page("LevelList"));
  back.Rule = qv::ObjectRef(&rules);
  back.PanelOscuro = qv::ObjectRef(&overlay);
}

}  // namespace game
