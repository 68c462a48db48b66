// Named messages and delayed calls by method name.
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace qv::test {
namespace {

// Each handler writes its name and the argument it received into calls, so one comparison shows
// which methods ran, in what order and with what values.
class Listener : public Behaviour {
 public:
  const MessageTable& messages() const override;
  void Ping() { calls.push_back("Ping"); }
  void SetInfo(int v) { calls.push_back("SetInfo " + std::to_string(v)); }
  // std::to_string prints a float with six decimals, so 0.5 is logged as "0.500000".
  void SetScale(float v) { calls.push_back("SetScale " + std::to_string(v)); }
  void Show(bool v) { calls.push_back(std::string("Show ") + (v ? "true" : "false")); }
  void Say(const std::string& t) { calls.push_back("Say " + t); }
  void Meet(GameObject* o) { calls.push_back("Meet " + (o ? o->name() : std::string("null"))); }
  void Tick() { calls.push_back("Tick"); }
  std::vector<std::string> calls;
};

const MessageTable& Listener::messages() const {
  // Built on the first call and then shared by all Listeners, so the returned reference stays
  // valid. A name has to be listed here to be reached by send or invoke; having the method is not
  // enough.
  static const auto table = MessageTable::make<Listener>({
      {"Ping", &Listener::Ping},
      {"SetInfo", &Listener::SetInfo},
      {"SetScale", &Listener::SetScale},
      {"Show", &Listener::Show},
      {"Say", &Listener::Say},
      {"Meet", &Listener::Meet},
      {"Tick", &Listener::Tick},
  });
  return table;
}

// A second class on the same object that answers only one of the names, and extends nothing.
class Other : public Behaviour {
 public:
  const MessageTable& messages() const override {
    // The table belongs to this class alone, so a name such as SetInfo finds no answer here and
    // falls to the Listener on the same object.
    static const auto table = MessageTable::make<Other>({{"Ping", &Other::Ping}});
    return table;
  }
  void Ping() { ++pings; }
  int pings = 0;
};

struct MessageFixture : ::testing::Test {
  // Declared first, so it is built before the pointers below are set. They point at things the
  // scene owns and last only as long as the object does.
  TestWorld w;
  Listener* listener = nullptr;
  Other* other = nullptr;
  GameObject* obj = nullptr;
  void SetUp() override {
    // The target carries both behaviours, so a send to it has two possible receivers; the friend
    // only serves as an object argument for Meet.
    w.load("t", [&](Scene& s) {
      obj = &s.create("target");
      listener = &obj->add<Listener>();
      other = &obj->add<Other>();
      s.create("friend");
    });
  }
};

TEST_F(MessageFixture, EachArgumentKindReachesItsMethod) {
  EXPECT_TRUE(obj->send("Ping"));
  EXPECT_TRUE(obj->send("SetInfo", 42));
  EXPECT_TRUE(obj->send("SetScale", 0.5f));
  EXPECT_TRUE(obj->send("Show", true));
  // The literal must arrive as text. Left to itself, C++ prefers to turn a const char* into a bool
  // over a std::string.
  EXPECT_TRUE(obj->send("Say", "hola"));
  EXPECT_TRUE(obj->send("Meet", w.engine.find("friend")));
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"Ping", "SetInfo 42", "SetScale 0.500000", "Show true",
                                                       "Say hola", "Meet friend"}));
  EXPECT_EQ(other->pings, 1) << "every behaviour on the object that answers the name is called";
}

// Strict (test) mode: a send nobody answers fails unless the call marks its receiver optional.
TEST_F(MessageFixture, NobodyAnsweringFailsUnlessTheReceiverIsOptional) {
  // Emptied first, so that the line looked for below can only come from this test's own sends.
  w.engine.log().drain();
  EXPECT_THROW(obj->send("Unknown"), std::logic_error);
  EXPECT_TRUE(w.engine.log().contains("message Unknown to 'target' has no receiver"));
  EXPECT_THROW(obj->broadcast("Unknown"), std::logic_error);
  // Emptied again to drop the lines of the two failing sends; otherwise the check for an empty log
  // could not speak for the optional ones.
  w.engine.log().drain();
  // The empty braces stand for no argument and are there only to reach the third parameter.
  EXPECT_FALSE(obj->send("Unknown", {}, Receiver::Optional));
  EXPECT_FALSE(obj->broadcast("Unknown", {}, Receiver::Optional));
  EXPECT_TRUE(w.engine.log().pending().empty()) << "an optional receiver that is missing is not worth a line";
  EXPECT_NO_THROW(obj->send("Ping")) << "answered: nothing to fail";
}

TEST_F(MessageFixture, AnInactiveObjectAnswersNothing) {
  obj->setActive(false);
  EXPECT_FALSE(obj->send("Ping", {}, Receiver::Optional));
  EXPECT_THROW(obj->send("Ping"), std::logic_error) << "an inactive receiver is a missing one";
  EXPECT_TRUE(listener->calls.empty());
}

TEST_F(MessageFixture, DisabledBehavioursStillAnswer) {
  listener->setEnabled(false);
  // Unlike an inactive object, a disabled behaviour is still called: disabling stops its frame
  // updates, not its messages.
  EXPECT_TRUE(obj->send("Ping"));
  EXPECT_EQ(listener->calls.size(), 1u);
}

TEST_F(MessageFixture, AWrongArgumentTypeFailsLoudly) {
  // The name matches but text does not fit an int. The send throws before the method is entered,
  // so calls stays empty.
  EXPECT_THROW(obj->send("SetInfo", "sixty"), std::logic_error);
  EXPECT_TRUE(listener->calls.empty());
}

TEST(MessageTable, ANameListedTwiceIsRefusedWhenTheTableIsBuilt) {
  // The two entries name different methods under one name, so a lookup could not tell which is
  // meant. The table throws while being built, before any object uses it.
  EXPECT_THROW(MessageTable::make<Listener>({{"Ping", &Listener::Ping}, {"Ping", &Listener::Tick}}),
               std::logic_error);
}

TEST(MessageTableLenient, NobodyAnsweringIsLoggedAndSkippedOutsideTests) {
  // With a plain EngineConfig the world is lenient: the same send that throws in the fixture's
  // world returns false here and leaves a log line.
  TestWorld w(EngineConfig{});
  GameObject* o = nullptr;
  w.load("t", [&](Scene& s) { (o = &s.create("x"))->add<Listener>(); });
  EXPECT_FALSE(o->send("Unknown"));
  EXPECT_TRUE(w.engine.log().contains("message Unknown to 'x' has no receiver"));
  w.engine.log().drain();
  EXPECT_FALSE(o->send("Unknown", {}, Receiver::Optional));
  EXPECT_TRUE(w.engine.log().pending().empty());
}

TEST(MessageTableLenient, AWrongArgumentTypeIsLoggedOutsideTests) {
  TestWorld w(EngineConfig{});
  Listener* l = nullptr;
  GameObject* o = nullptr;
  w.load("t", [&](Scene& s) { l = &(o = &s.create("x"))->add<Listener>(); });
  // The float is not cut down to the int 1; a type that does not match counts as not answered.
  EXPECT_FALSE(o->send("SetInfo", 1.5f));
  EXPECT_TRUE(w.engine.log().contains("expects int, got float"));
  EXPECT_TRUE(l->calls.empty());
}

TEST_F(MessageFixture, DelayedCallRunsOnceAfterItsDelay) {
  listener->invoke("Tick", 1.0);
  // 0.9 is short of the delay of 1.0; the 0.2 that follows makes 1.1 and lets the call through
  // once.
  w.run(0.9);
  EXPECT_TRUE(listener->calls.empty());
  EXPECT_TRUE(listener->isInvoking("Tick"));
  w.run(0.2);
  EXPECT_EQ(listener->calls, std::vector<std::string>{"Tick"});
  w.run(3.0);
  EXPECT_EQ(listener->calls.size(), 1u);
  EXPECT_FALSE(listener->isInvoking("Tick"));
}

TEST_F(MessageFixture, RepeatingCallKeepsItsRhythmUntilCancelled) {
  listener->invokeRepeating("Tick", 0.5, 1.0);
  w.run(3.6);  // due at 0.5, 1.5, 2.5, 3.5
  EXPECT_EQ(listener->calls.size(), 4u);
  listener->cancelInvoke("Tick");
  // Left alone, the call would have come due again at 4.5, 5.5 and 6.5, all inside this stretch,
  // so the unchanged count shows the cancel worked.
  w.run(3.0);
  EXPECT_EQ(listener->calls.size(), 4u);
}

TEST_F(MessageFixture, DelayedCallsEndWithTheirBehaviour) {
  listener->invoke("Tick", 0.5);
  listener->invokeRepeating("Ping", 0.1, 0.1);
  // Both kinds of call are pending when their object goes, the single one and the repeating one,
  // and neither may be left in the scheduler.
  w.engine.scene()->destroy(*obj);
  w.run(1.0);
  EXPECT_TRUE(w.engine.scheduler().running() == 0);
  EXPECT_FALSE(w.engine.scheduler().isInvoking(listener, "")) << "its calls were dropped";
}

TEST_F(MessageFixture, AnInvokeOfAMethodThatNeedsAnArgumentIsRefused) {
  listener->invoke("SetInfo", 0.1);
  listener->invoke("Missing", 0.1);
  // No time has passed, so both were turned away by invoke itself. A refused invoke only logs,
  // even in this strict world where an unanswered send throws.
  EXPECT_FALSE(listener->isInvoking());
  EXPECT_TRUE(w.engine.log().contains("has no method SetInfo"));
  EXPECT_TRUE(w.engine.log().contains("has no method Missing"));
}

TEST_F(MessageFixture, DelayedCallsFollowScaledTime) {
  w.engine.setTimeScale(0.5f);
  listener->invoke("Tick", 1.0);
  // At half speed 1.5 seconds count as 0.75, short of 1.0. With the next 0.6 the total is 2.1,
  // which counts as 1.05.
  w.run(1.5);
  EXPECT_TRUE(listener->calls.empty());
  w.run(0.6);
  EXPECT_EQ(listener->calls.size(), 1u);
}

}  // namespace
}  // namespace qv::test
