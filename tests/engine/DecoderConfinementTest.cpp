// The decoder is confined to its requests: a decoder that a picture has taken over and that tries
// anything beyond reading its request, writing its answer and taking memory is ended by the system
// at that call, and the program goes on with the next picture. The tests' decoder
// (tests/decoder/main.cpp) is the shipped one with a request that tries such a call.

#include "engine/PictureDecoder.h"
#include "engine/PictureWire.h"
#include "support/StandInDecoder.h"

#include "PictureSeeds.h"
#include "decoder/ForbiddenCalls.h"

#include "support/KilledChild.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace {

struct ForbiddenCall {
  const char* name;
  const char* why;
};

const ForbiddenCall kForbiddenCalls[] = {
    {forbidden::kOpenFile, "a taken-over decoder would read the user's files"},
    {forbidden::kCreateFile, "or write them"},
    {forbidden::kStartProgram, "or run any program with the user's rights"},
    {forbidden::kNewProcess, "or leave a process of its own behind"},
    {forbidden::kSocket, "or send what it read away"},
    {forbidden::kOtherDescriptor, "its descriptors are its request and its answers only"},
    {forbidden::kSignalProgram, "the program that started it is not its to reach"},
};

std::string ForbiddenRequest(const char* call) { return std::string(forbidden::kForbiddenCallRequest) + call; }

// The tests' decoder run by hand, as the program runs a decoder (its request socket as its input
// and output, the pipe of its words that it holds a request as descriptor 3), handed one picture
// of `bytes`, its answer read (or its end seen), then told that the program has gone; how it
// ended, or -1 when it did not end within ten seconds (it is then killed).
int EndOfTestDecoderHanded(const std::string& bytes) {
  int ends[2];
  int held[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
  if (pipe2(held, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, held[1], pictures::wire::kHeldDescriptor);
  const std::string program = std::string(TAVIMOR_TEST_DECODER) + "/" + pictures::kDecoderName;
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  close(held[1]);
  if (failed == 0) {
    char ready = 0;
    pictures::wire::RequestHeader header;
    header.bytes = bytes.size();
    if (read(ends[0], &ready, 1) == 1 && ready == pictures::wire::kReady &&
        write(ends[0], &header, sizeof header) == static_cast<ssize_t>(sizeof header) &&
        write(ends[0], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
      // Its answer to the end (the word that it came through), or its end.
      pollfd answer{ends[0], POLLIN, 0};
      char word = 0;
      while (word != pictures::wire::kCameThrough && poll(&answer, 1, 10000) > 0 && read(ends[0], &word, 1) == 1) {
      }
    }
    shutdown(ends[0], SHUT_RDWR);
  }
  close(ends[0]);
  close(held[0]);
  if (failed != 0) return -1;
  int status = 0;
  return WaitForExit(pid, 10000, &status) ? status : -1;
}

// Each forbidden call ends the decoder right there, by the system's signal for a call it refused
// (not by an error the decoder could step over); a request of no picture, after the same set-up,
// leaves it to end as it does when the program goes.
TEST(DecoderConfinementTest, EachForbiddenCallEndsTheDecoderAtThatCall) {
  for (const ForbiddenCall& call : kForbiddenCalls) {
    SCOPED_TRACE(std::string(call.name) + ": " + call.why);
    const int status = EndOfTestDecoderHanded(ForbiddenRequest(call.name));
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << "ended with status " << status;
  }
  const int status = EndOfTestDecoderHanded("no picture at all");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ended with status " << status;
}

// Through the program: the picture that made the decoder try a forbidden call is unreadable and
// counted as the picture's own failure, and the next picture decodes in a fresh decoder.
TEST(DecoderConfinementTest, TheProgramGoesOnAfterADecoderEndedAtAForbiddenCall) {
  const BuiltDecoderAfterwards restore;
  pictures::StartDecoder(TAVIMOR_TEST_DECODER);
  unsigned fresh = 9100;
  for (const ForbiddenCall& call : kForbiddenCalls) {
    SCOPED_TRACE(std::string(call.name) + ": " + call.why);
    wxImage image;
    const long before = pictures::DecoderProcessId();
    EXPECT_FALSE(pictures::DecodeInDecoder(ForbiddenRequest(call.name), wxBITMAP_TYPE_ANY, -1, image));
    EXPECT_EQ(pictures::LastAsked(), pictures::Asked::kFailedOnIt);
    EXPECT_NE(pictures::DecoderProcessId(), before) << "a fresh decoder waits for the next picture";
    ASSERT_TRUE(pictures::DecodeInDecoder(seeds::FreshPicture(++fresh), wxBITMAP_TYPE_ANY, -1, image));
    EXPECT_EQ(image.GetSize(), wxSize(5, 3));
  }
}

}  // namespace
