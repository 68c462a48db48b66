// Level registration, loading and the level map's buttons.
#include "game/match3/level.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/assets/contrast.h"
#include "game/match3/level_session.h"
#include "game/match3/match3_shared.h"
#include "game/match3/profile_assistant.h"

namespace game {

// Fills the shared level registry from scene objects and runs the map buttons that read it. A
// Level stores its description and removes itself; a LevelButton compares its number with the
// profile's current level to look locked or open. A click on an open one goes through LoadLevel,
// which records the level in Match3Shared and shows a popup. A StarLevelButton click then has the
// session start the recorded level.
void Level::awake() {
  qv::Transform* parent = gameObject().transform().parent();
  int index = 0;
  if (parent) {
    const auto& siblings = parent->children();
    // The third child gets index 2 and so registers as level 3; an object without a parent keeps
    // index 0 and becomes level 1.
    index = static_cast<int>(std::find(siblings.begin(), siblings.end(), &gameObject().transform()) - siblings.begin());
  }
  profile.number = index + 1;
  engine().service<Match3Shared>().levels.emplace(profile.number, profile);
  scene().destroy(gameObject());
}

void Level::LoadLevel(qv::Engine& engine, int number) {
  auto& shared = engine.service<Match3Shared>();
  LevelSession* session = shared.session;
  // The animation check keeps a click during a page change from opening another page on top of it.
  if (!shared.levels.count(number) || !session || (session->pages && session->pages->uiAnimationCount() > 0)) return;
  shared.currentLevel = number;
  ProfileAssistant* keeper = shared.profileAssistant;
  // Without a loaded profile the lives count as 0, so the popup is "NotEnoughLifes".
  int lives = keeper && keeper->local_profile ? keeper->local_profile->GetItem(UserProfile::kLife) : 0;
  if (session->pages) session->pages->ShowPage(lives < 1 ? "NotEnoughLifes" : "LevelSelectedPopup");
  session->refresh();
}

const qv::MessageTable& LevelButton::messages() const {
  static const auto table = qv::MessageTable::make<LevelButton>({
      {"OnClick", &LevelButton::OnClick},
      {"Initialize", &LevelButton::Initialize},
  });
  return table;
}

void LevelButton::Initialize() {
  if (level_number) level_number->text = std::to_string(level);
  for (qv::Transform* t : gameObject().transform().children())
    if (t->gameObject().name() == "BG") t->gameObject().transform().setLocalScale(glm::vec3(1.0f));
  ProfileAssistant* keeper = engine().service<Match3Shared>().profileAssistant;
  pulsing_ = keeper && keeper->local_profile && keeper->local_profile->current_level == level;
  // The pulse stops at whatever size the sine had reached, so a button that is no longer the
  // current level needs its scale put back.
  if (!pulsing_) gameObject().transform().setLocalScale(glm::vec3(1.0f));
  if (stars)
    if (auto* t = stars->get<qv::UiText>()) {
      // The best stars so far, from the stored best score.
      int best = keeper && keeper->local_profile ? keeper->local_profile->GetScore(level) : 0, n = 0;
      auto& levels = engine().service<Match3Shared>().levels;
      // n counts the thresholds reached: with stars at 1000, 2000 and 3000 and a best score of
      // 2500, n is 2 and the text is two full stars and an empty one. An unregistered level shows
      // three empty ones.
      if (auto it = levels.find(level); it != levels.end())
        for (int s : it->second.stars) n += best >= s;
      t->text.clear();
      for (int i = 0; i < 3; ++i) t->text += i < n ? "\u2605" : "\u2606";
    }
  if (IsLocked()) Lock();
  else Unlock();
}

// The current level itself is open: with current_level 5, level 5 can be played and level 6 is
// locked. Without a profile the current level counts as 1.
bool LevelButton::IsLocked() const {
  ProfileAssistant* keeper = engine().service<Match3Shared>().profileAssistant;
  int current = keeper && keeper->local_profile ? keeper->local_profile->current_level : 1;
  return current < level;
}

void LevelButton::Lock() {
  if (background) {
    // A negative red marks the colour as not yet taken. It is taken before the grey goes on, and
    // once only, so locking again does not store the grey as the unlocked look.
    if (colour_.r < 0) colour_ = background->colour;
    background->texture = locked_sprite;
    background->colour = {0.52f, 0.47f, 0.58f, 1.0f};  // a locked level is grey, deep enough for its white number
  }
  if (stars) stars->setActive(false);
  inkOnBackground();
}

// The number and the stars in whichever ink reads on the button's colour of the moment.
void LevelButton::inkOnBackground() {
  // Lock and Unlock call this last, because the ink is worked out from the background colour they
  // have just set.
  if (!background) return;
  if (level_number) level_number->colour = game::readableInk(background->colour, level_number->fontSize, level_number->bold);
  if (auto* glyphs = stars ? stars->get<qv::UiText>() : nullptr)
    glyphs->colour = game::readableInk(background->colour, glyphs->fontSize, glyphs->bold);
}

void LevelButton::Unlock() {
  auto& levels = engine().service<Match3Shared>().levels;
  auto it = levels.find(level);
  // Index 0 is the fallback: an unregistered level, or one whose target is not in targets, takes
  // the first sprite.
  size_t index = 0;
  if (it != levels.end()) {
    auto found = std::find(targets.begin(), targets.end(), it->second.target);
    if (found != targets.end()) index = static_cast<size_t>(found - targets.begin());
  }
  if (background && index < sprites.size()) background->texture = sprites[index];
  if (background && colour_.r >= 0) background->colour = colour_;
  if (stars) stars->setActive(true);
  inkOnBackground();
}

void LevelButton::OnClick() {
  if (!locationBackground.empty()) engine().service<Match3Shared>().background = locationBackground;
  if (!IsLocked()) Level::LoadLevel(engine(), level);
}

void LevelButton::update() {
  if (!pulsing_) return;
  // The scale swings between 0.94 and 1.06.
  float s = 1.0f + 0.06f * std::sin(time().time * 5.0f);
  gameObject().transform().setLocalScale(glm::vec3(s, s, 1.0f));
}

const qv::MessageTable& StarLevelButton::messages() const {
  static const auto table = qv::MessageTable::make<StarLevelButton>({
      {"OnClick", &StarLevelButton::OnClick},
  });
  return table;
}

void StarLevelButton::OnClick() {
  LevelSession* session = engine().service<Match3Shared>().session;
  // Without the animation check, a second click while the page is still moving would start the
  // level again and take another life.
  if (session && !(session->pages && session->pages->uiAnimationCount() > 0)) session->StartCurrentLevel();
}

}  // namespace game
