// The chat keeps the app running while its window is in the background, for as long as the chat runs.
#include <gtest/gtest.h>

#include "tests/game/chat/chat_world.h"

namespace game::test {
namespace {

TEST(ChatInTheBackground, TheChatRunsInTheBackgroundFromItsStartUntilItIsLeft) {
  ChatWorld w;
  w.loadChat();
  EXPECT_FALSE(w.engine.runInBackground()) << "the entry panel is not the chat yet";
  w.enter("Red Fox");
  EXPECT_TRUE(w.engine.runInBackground());
  w.chat->Sale();
  w.run(1.2);
  ASSERT_TRUE(w.inIntro());
  EXPECT_FALSE(w.engine.runInBackground()) << "the title and the room pause again when the window is away";
}

// Something else had asked for it before the chat: leaving the chat leaves it on.
TEST(ChatInTheBackground, LeavingTheChatGivesBackTheSettingItFound) {
  ChatWorld w;
  w.engine.setRunInBackground(true);
  w.loadChat();
  w.enter("Red Fox");
  w.chat->Sale();
  w.run(1.2);
  ASSERT_TRUE(w.inIntro());
  EXPECT_TRUE(w.engine.runInBackground());
}

}  // namespace
}  // namespace game::test
