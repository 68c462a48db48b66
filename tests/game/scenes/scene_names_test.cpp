// Names shared between builders, controllers and the store: a builder's missing object fails loudly in tests,
// every object a controller looks up is there in the real scene, and a store key has one kind everywhere.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/care/care_keys.h"
#include "game/chat/chat_keys.h"
#include "game/creature/creature_keys.h"
#include "game/jump/jump_keys.h"
#include "game/pairs/pairs_keys.h"
#include "game/room/face_update.h"
#include "game/room/idle_changer.h"
#include "game/room/interface.h"
#include "game/room/interface_estilo.h"
#include "game/room/interface_heroina.h"
#include "game/room/micro_control.h"
#include "game/room/room_keys.h"
#include "game/scenes/scene_names.h"
#include "game/ui/ui_builders.h"
#include "game/state/menuini.h"
#include "game/state/store_keys.h"
#include "tests/support/game_world.h"

namespace game::test {
namespace {

// Checks the names that tie builders, controllers and the store together. The first test runs
// require() in two worlds: the default test world throws for a missing object, while one built
// from a plain EngineConfig logs it and returns null. The second loads the real scenes and
// searches them for the names in kLookups, inactive objects included. The last merges the key
// tables of the subsystems and compares the kind given to a shared name.
TEST(Require, AMissingObjectThrowsInTestsAndIsLoggedAndSkippedInRelease) {
  qv::test::TestWorld strict;
  // The object is switched off on purpose: controllers also look up panels and items that start
  // hidden.
  qv::Scene& s = strict.load("probe", [](qv::Scene& sc) { sc.create("Here").setActive(false); });
  EXPECT_EQ(require(s, "Here"), s.findIncludingInactive("Here")) << "an inactive object is found too";
  EXPECT_THROW(require(s, "Nowhere"), std::logic_error);

  // Passing a default EngineConfig replaces the strict settings the test world otherwise uses.
  qv::test::TestWorld lenient(qv::EngineConfig{});
  qv::Scene& l = lenient.load("probe", [](qv::Scene&) {});
  EXPECT_EQ(require(l, "Nowhere"), nullptr);
  EXPECT_TRUE(lenient.engine.log().contains("scene 'probe' has no object 'Nowhere'"));
}

// Every object the controllers look up by name, held against the real scene it runs in.
struct Lookup {
  std::string_view scene;
  // Used only in the failure message, to say whose lookup broke; the search itself needs just
  // scene and name.
  std::string_view owner;
  std::string_view name;
};

std::ostream& operator<<(std::ostream& os, const Lookup& l) { return os << l.owner << " looks up " << l.name; }

// Add a row here when a controller gains a lookup by name; the names come from the controllers'
// own Obj constants, so renaming one there is followed here.
const Lookup kLookups[] = {
    {scenes::kActionCheck, "Interface", Interface::Obj::Controller},
    {scenes::kActionCheck, "Interface", Interface::Obj::Heroine},
    {scenes::kActionCheck, "Interface", Interface::Obj::Hearts},
    {scenes::kActionCheck, "Interface", Interface::Obj::Micro},
    {scenes::kActionCheck, "Interface", Interface::Obj::BtnEstado},
    {scenes::kActionCheck, "Interface", Interface::Obj::BtnComida},
    {scenes::kActionCheck, "Interface", Interface::Obj::BtnSuenyo},
    {scenes::kActionCheck, "Interface", Interface::Obj::Companion},
    {scenes::kActionCheck, "Interface", Interface::Obj::Body},
    {scenes::kActionCheck, "MicroControl", MicroControl::Obj::Room},
    {scenes::kActionCheck, "MicroControl", MicroControl::Obj::Heroine},
    {scenes::kActionCheck, "MicroControl", MicroControl::Obj::Music},
    {scenes::kActionCheck, "IdleChanger", IdleChanger::Obj::Heroine},
    {scenes::kActionCheck, "IdleChanger", IdleChanger::Obj::Micro},
    {scenes::kActionCheck, "FaceUpdate", FaceUpdate::Obj::DanceFloor},
    {scenes::kActionCheck, "InterfaceHeroina", InterfaceHeroina::Obj::Heroine},
    {scenes::kActionCheck, "InterfaceEstilo", InterfaceEstilo::Obj::Heroine},
    {scenes::kActionCheck, "InterfaceEstilo", InterfaceEstilo::Obj::Music},
    {scenes::kIntro, "menuini", menuini::Obj::Music},
};

TEST(Lookups, TheRealScenesHoldEveryObjectTheControllersLookUp) {
  // The set keeps one entry per scene, so a scene is loaded once however many rows name it.
  std::set<std::string_view> scenes;
  for (const Lookup& l : kLookups) scenes.insert(l.scene);
  for (std::string_view scene : scenes) {
    // A fresh world per scene keeps objects and store values of one scene from reaching the next.
    GameWorld world;
    world.load(scene);
    for (const Lookup& l : kLookups)
      if (l.scene == scene)
        EXPECT_NE(world.w.engine.scene()->findIncludingInactive(l.name), nullptr) << l << " in " << scene;
  }
}

// A key two subsystems share must be read and written as one kind: an int written by one and read as text by
// the other reads the fallback, silently.
TEST(StoreKeys, EachNameHasOneKindAcrossEveryTableAndAppearsOnceInEach) {
  const std::vector<std::pair<const char*, std::vector<StoreKey>>> tables = {
      {"state", {keys::kStateKeys.begin(), keys::kStateKeys.end()}},
      {"room", {keys::kRoomKeys.begin(), keys::kRoomKeys.end()}},
      {"chat", {keys::kChatKeys.begin(), keys::kChatKeys.end()}},
      {"creature", {keys::kCreatureKeys.begin(), keys::kCreatureKeys.end()}},
      {"care", {keys::kCareKeys.begin(), keys::kCareKeys.end()}},
      {"pairs", {keys::kPairsKeys.begin(), keys::kPairsKeys.end()}},
      {"jump", {keys::kJumpKeys.begin(), keys::kJumpKeys.end()}},
  };
  // Maps a key's name to its kind and to the first table that listed it, which the failure message
  // names.
  std::map<std::string_view, std::pair<KeyKind, const char*>> seen;
  for (const auto& [table, rows] : tables) {
    // Starts empty for each table: a repeat inside one table is an error, while the same name in
    // two tables is allowed if the kinds agree.
    std::set<std::string_view> own;
    for (const StoreKey& k : rows) {
      EXPECT_TRUE(own.insert(k.name).second) << k.name << " is listed twice in the " << table << " table";
      // insert leaves an existing entry alone, so for a name listed in both "state" and "room" the
      // iterator still points at the "state" entry, and the room's kind is compared with that one.
      auto [it, fresh] = seen.insert({k.name, {k.kind, table}});
      EXPECT_TRUE(fresh || it->second.first == k.kind)
          << k.name << " has one kind in the " << it->second.second << " table and another in the " << table;
    }
  }
}

}  // namespace
}  // namespace game::test
