// The child-process helpers the crash tests stand on: a child that ended before its pause is
// resumed without a word to it, which would raise SIGPIPE and end this test program.

#include "support/KilledChild.h"

#include <gtest/gtest.h>

namespace {

TEST(PausedChildTest, AChildThatEndedBeforeItsPauseIsReapedOnResume) {
  PausedChild child([](const std::function<void()>&) { return 3; });
  EXPECT_FALSE(child.Paused());
  EXPECT_EQ(child.Resume(), -1);
  EXPECT_EQ(child.Resume(), -1) << "nothing left to reap";
}

TEST(PausedChildTest, APausedChildGoesOnAndGivesItsExitCode) {
  PausedChild child([](const std::function<void()>& pause) {
    pause();
    return 4;
  });
  ASSERT_TRUE(child.Paused());
  EXPECT_EQ(child.Resume(), 4);
}

}  // namespace
