// SDL events into Input, without a window: pointer mapping, touch, keys, text, pause/resume and running in
// the background.
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/desktop/sdl_input.h"

namespace qv {
namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

struct Feed {
  SdlInput sdl;
  Input input;
  PlatformEvents events;
  Feed() { sdl.setSizes({800, 600}, {800, 600}); }
  void frame() {
    input.beginFrame();
    events = {};
  }
  void operator()(const SDL_Event& e) { sdl.apply(e, input, events); }
};

TEST(SdlInput, MouseIsThePointerWithYUpFromTheBottomLeft) {
  Feed f;
  f.frame();
  f(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 0));
  EXPECT_TRUE(f.input.pointerPressed());
  EXPECT_EQ(f.input.pointerPosition(), glm::vec2(10.5f, 599.5f));  // the top row is the highest y
  f.frame();
  f(motion(100, 599));
  EXPECT_TRUE(f.input.pointerHeld());
  EXPECT_EQ(f.input.pointerPosition(), glm::vec2(100.5f, 0.5f));
  f(mouseButton(SDL_MOUSEBUTTONUP, 100, 599));
  EXPECT_TRUE(f.input.pointerReleased());
  // Other buttons do not press the pointer.
  f.frame();
  f(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(f.input.pointerHeld());
}

TEST(SdlInput, HighDpiWindowsScaleToDrawablePixels) {
  Feed f;
  f.sdl.setSizes({1600, 1200}, {800, 600});
  f.frame();
  f(mouseButton(SDL_MOUSEBUTTONDOWN, 400, 300));
  EXPECT_EQ(f.input.pointerPosition(), glm::vec2(800.5f, 599.5f));
}

TEST(SdlInput, FirstFingerIsThePointerAndMouseCopiesOfTouchesAreIgnored) {
  Feed f;
  f.frame();
  f(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  f(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 150, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(f.input.pointerPressed());
  EXPECT_EQ(f.input.pointerPosition(), glm::vec2(200.0f, 450.0f));
  f.frame();
  f(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is not modelled
  f(finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f));
  f(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  EXPECT_EQ(f.input.pointerPosition(), glm::vec2(400.0f, 300.0f));
  f(motion(10, 10));  // the mouse moving meanwhile does not steal the pointer
  EXPECT_EQ(f.input.pointerPosition(), glm::vec2(400.0f, 300.0f));
  f(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  EXPECT_TRUE(f.input.pointerHeld());
  f(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  EXPECT_TRUE(f.input.pointerReleased());
}

TEST(SdlInput, KeysByName) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    const char* name;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "back"},   {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, "back"},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, "backspace"}, {SDLK_RETURN, SDL_SCANCODE_RETURN, "return"},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, "return"}, {SDLK_a, SDL_SCANCODE_A, "a"},
      {SDLK_7, SDL_SCANCODE_7, "7"}, {SDLK_F5, SDL_SCANCODE_F5, "f5"}, {SDLK_LEFT, SDL_SCANCODE_LEFT, "left"},
      {0x430, SDL_SCANCODE_F, "f"},  // a Cyrillic layout's letter still has its Latin key's name
  };
  for (const Case& c : cases) {
    Feed f;
    f.frame();
    f(key(SDL_KEYDOWN, c.sym, false, c.scancode));
    EXPECT_TRUE(f.input.keyPressed(c.name)) << c.name;
    f.frame();
    f(key(SDL_KEYUP, c.sym, false, c.scancode));
    EXPECT_TRUE(f.input.keyReleased(c.name)) << c.name;
  }
}

TEST(SdlInput, HeldEditingKeysRepeatOthersDoNot) {
  Feed f;
  f.frame();
  f(key(SDL_KEYDOWN, SDLK_BACKSPACE));
  f(key(SDL_KEYDOWN, SDLK_a));
  f.frame();
  f(key(SDL_KEYDOWN, SDLK_BACKSPACE, true));
  f(key(SDL_KEYDOWN, SDLK_a, true));
  EXPECT_TRUE(f.input.keyPressed("backspace"));
  EXPECT_FALSE(f.input.keyPressed("a"));
  EXPECT_TRUE(f.input.keyHeld("a"));
}

SDL_Event stick(Uint8 axis, Sint16 value, SDL_JoystickID which = 3) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  e.caxis.which = which;
  return e;
}

SDL_Event pad(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}

// A game controller tilts like a phone: the left stick's x is the accelerometer's x, with a dead zone, and
// its other axes leave it alone; unplugging the controller levels the tilt; the d-pad and A are keys.
TEST(SdlInput, ControllerStickIsTheTiltAndItsPadIsKeys) {
  Feed f;
  f.frame();
  struct Case { Uint8 axis; Sint16 value; float x; };
  for (Case c : {Case{SDL_CONTROLLER_AXIS_LEFTX, 32767, 1.0f}, {SDL_CONTROLLER_AXIS_LEFTX, -32768, -1.0f},
                 {SDL_CONTROLLER_AXIS_LEFTY, 20000, -1.0f}, {SDL_CONTROLLER_AXIS_LEFTX, 3000, 0.0f},
                 {SDL_CONTROLLER_AXIS_LEFTX, 16384, 0.5f}}) {
    f(stick(c.axis, c.value));
    EXPECT_NEAR(f.input.acceleration().x, c.x, 1e-3) << "axis " << int(c.axis) << " at " << c.value;
    EXPECT_FLOAT_EQ(f.input.acceleration().z, -1.0f);  // lying flat: only x changes
  }
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  gone.cdevice.which = 3;
  f(gone);
  EXPECT_FLOAT_EQ(f.input.acceleration().x, 0.0f);

  f(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  f(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(f.input.keyHeld("left"));
  EXPECT_TRUE(f.input.keyPressed("space"));
  f.frame();
  f(pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  EXPECT_FALSE(f.input.keyHeld("left"));
  EXPECT_TRUE(f.input.keyReleased("left"));
}

// The whole left stick is Input::stick() (y up, each axis with the dead zone) beside the tilt; unplugging stills
// it; the rest of the d-pad and the B and X buttons are keys too.
TEST(SdlInput, ControllerStickWalksAndItsButtonsAreKeys) {
  Feed f;
  f.frame();
  struct Case { Uint8 axis; Sint16 value; glm::vec2 stick; };
  for (Case c : {Case{SDL_CONTROLLER_AXIS_LEFTY, -32768, {0.0f, 1.0f}}, {SDL_CONTROLLER_AXIS_LEFTX, 16384, {0.5f, 1.0f}},
                 {SDL_CONTROLLER_AXIS_LEFTY, 3000, {0.5f, 0.0f}}, {SDL_CONTROLLER_AXIS_RIGHTY, 20000, {0.5f, 0.0f}},
                 {SDL_CONTROLLER_AXIS_LEFTY, 32767, {0.5f, -1.0f}}}) {
    f(stick(c.axis, c.value));
    EXPECT_NEAR(f.input.stick().x, c.stick.x, 1e-3) << "axis " << int(c.axis) << " at " << c.value;
    EXPECT_NEAR(f.input.stick().y, c.stick.y, 1e-3) << "axis " << int(c.axis) << " at " << c.value;
  }
  EXPECT_NEAR(f.input.acceleration().x, 0.5f, 1e-3);  // the tilt takes the x alone
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  gone.cdevice.which = 3;
  f(gone);
  EXPECT_EQ(f.input.stick(), glm::vec2(0.0f));

  const std::pair<Uint8, const char*> buttons[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
                                                   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
                                                   {SDL_CONTROLLER_BUTTON_B, "pad b"},
                                                   {SDL_CONTROLLER_BUTTON_X, "pad x"}};
  for (auto [button, name] : buttons) {
    f(pad(SDL_CONTROLLERBUTTONDOWN, button));
    EXPECT_TRUE(f.input.keyPressed(name)) << name;
    f(pad(SDL_CONTROLLERBUTTONUP, button));
    EXPECT_FALSE(f.input.keyHeld(name)) << name;
  }
}

TEST(SdlInput, TypedTextAndFullscreenKey) {
  Feed f;
  f.frame();
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "ñя字");
  f(t);
  EXPECT_EQ(f.input.typedText(), "ñя字");
  f(key(SDL_KEYDOWN, SDLK_F11));
  EXPECT_TRUE(f.sdl.fullscreenRequested());
  EXPECT_FALSE(f.sdl.fullscreenRequested());  // asked once per press
  f(key(SDL_KEYDOWN, SDLK_F11, true));
  EXPECT_FALSE(f.sdl.fullscreenRequested());
}

TEST(SdlInput, LosingFocusOrMinimisingPausesAndComingBackResumes) {
  Feed f;
  f.frame();
  f(window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(f.events.pause);
  f.frame();
  f(window(SDL_WINDOWEVENT_MINIMIZED));  // already away: no second pause
  EXPECT_FALSE(f.events.pause);
  f(window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(f.events.resume);  // still without focus
  f(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(f.events.resume);
  // Gone and back within one poll: nothing to tell.
  f.frame();
  f(window(SDL_WINDOWEVENT_FOCUS_LOST));
  f(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(f.events.pause);
  EXPECT_FALSE(f.events.resume);
  f(window(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(f.events.quit);
}

SDL_Event app(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(SdlInput, RunningInTheBackgroundOnlyTheSystemSuspendingTheAppPausesIt) {
  Feed f;
  f.sdl.setRunInBackground(true);
  f.frame();
  f(window(SDL_WINDOWEVENT_FOCUS_LOST));
  f(window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_FALSE(f.events.pause);
  EXPECT_FALSE(f.sdl.away());
  f.frame();
  f(app(SDL_APP_WILLENTERBACKGROUND));
  EXPECT_TRUE(f.events.pause);
  f.frame();
  f(app(SDL_APP_DIDENTERFOREGROUND));
  EXPECT_TRUE(f.events.resume) << "back from the system, though the window is still minimised";
  // The setting turned off while the window is away: the next settle reports the pause no event brought.
  f.frame();
  f.sdl.setRunInBackground(false);
  f.sdl.settle(f.events);
  EXPECT_TRUE(f.events.pause);
  f.frame();
  f.sdl.settle(f.events);
  EXPECT_FALSE(f.events.pause) << "reported once";
  f.sdl.setRunInBackground(true);
  f.sdl.settle(f.events);
  EXPECT_TRUE(f.events.resume);
}

}  // namespace
}  // namespace qv
