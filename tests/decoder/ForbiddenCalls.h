#pragma once
// The request of the tests' decoder alone (tests/decoder/main.cpp): a picture whose bytes are
// kForbiddenCallRequest followed by one of the names below makes the decoder try that call of the
// system before it decodes. The shipped decoder has no such request: to it these bytes are no
// picture.

namespace forbidden {

constexpr char kForbiddenCallRequest[] = "tavimor-test-forbidden-call:";

// What the tests' decoder tries for each name.
constexpr char kOpenFile[] = "open-file";              // opens a file of the user's for reading
constexpr char kCreateFile[] = "create-file";          // makes a file in the temporary folder
constexpr char kStartProgram[] = "start-program";      // starts /bin/true in its place
constexpr char kNewProcess[] = "new-process";          // forks
constexpr char kSocket[] = "socket";                   // makes a network socket
constexpr char kOtherDescriptor[] = "other-descriptor";  // writes to its standard error
constexpr char kSignalProgram[] = "signal-program";    // asks whether its parent can be signalled

}  // namespace forbidden
