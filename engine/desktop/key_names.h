// The engine's names for keyboard keys: "back" for Escape, lower-case letters and digits, and the editing keys
// the text controls read ("backspace", "return", "left", ...).
#pragma once
#include <string>

#include <SDL.h>

namespace qv {

// The name a key is known by in Input; empty for keys the engine has no name for.
std::string keyName(SDL_Keycode key, SDL_Scancode scancode);
// Keys that repeat while held: a repeat is reported as a fresh press, so holding backspace keeps deleting.
bool repeatsWhileHeld(const std::string& name);

}  // namespace qv
