// Key names.
#include "engine/desktop/key_names.h"

#include <array>
#include <string_view>
#include <utility>

namespace qv {

namespace {

// Maps SDL key events to the strings the engine uses, and tells which of those strings repeat.
// Lookup tries this table, then the letter, digit and function key ranges, and falls back to the
// physical key position last. Several keys may share a name, as the two Enter keys do, and then
// they also share its repeat behaviour.
constexpr std::array<std::pair<SDL_Keycode, std::string_view>, 26> kNamed{{
    {SDLK_ESCAPE, "back"},      {SDLK_AC_BACK, "back"},     {SDLK_BACKSPACE, "backspace"}, {SDLK_DELETE, "delete"},
    {SDLK_RETURN, "return"},    {SDLK_KP_ENTER, "return"},  {SDLK_TAB, "tab"},             {SDLK_SPACE, "space"},
    {SDLK_LEFT, "left"},        {SDLK_RIGHT, "right"},      {SDLK_UP, "up"},               {SDLK_DOWN, "down"},
    {SDLK_HOME, "home"},        {SDLK_END, "end"},          {SDLK_PAGEUP, "page up"},      {SDLK_PAGEDOWN, "page down"},
    {SDLK_LSHIFT, "left shift"}, {SDLK_RSHIFT, "right shift"}, {SDLK_LCTRL, "left ctrl"}, {SDLK_RCTRL, "right ctrl"},
    {SDLK_LALT, "left alt"},    {SDLK_RALT, "right alt"},   {SDLK_MENU, "menu"},           {SDLK_INSERT, "insert"},
    {SDLK_PRINTSCREEN, "print"}, {SDLK_PAUSE, "pause"},
}};

}  // namespace

std::string keyName(SDL_Keycode key, SDL_Scancode scancode) {
  for (const auto& [code, name] : kNamed)
    if (code == key) return std::string(name);
  // SDL numbers these keycodes like ASCII, so the distance from the first one gives the character.
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  // Counting starts at 1: SDLK_F1 gives "f1" and SDLK_F12 gives "f12".
  if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(1 + (key - SDLK_F1));
  // Layouts that give letters other keycodes still have the scancode of a Latin letter.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return std::string(1, static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
  return {};
}

bool repeatsWhileHeld(const std::string& name) {
  // Names must match keyName's spelling exactly; letters, "space" and "tab" are not in the list,
  // so they do not repeat.
  static constexpr std::array<std::string_view, 9> kRepeating{"backspace", "delete", "left", "right", "up",
                                                              "down",      "home",   "end",  "return"};
  for (std::string_view k : kRepeating)
    if (k == name) return true;
  return false;
}

}  // namespace qv
