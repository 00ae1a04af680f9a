// The child-process helpers the crash tests stand on: a child that ended before its pause is
// reaped on resume without a word to it (a write to its closed pipe raises SIGPIPE, which ends a
// program that does not ignore it), and gives -1, as a child that did not go on.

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
