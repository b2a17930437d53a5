// INT, TERM and HUP sent to the game: the first one is caught for the frame loop
// to end on, a second INT or TERM ends the program at once while a HUP never
// does, one ignored from the start stays ignored, and after shutdown the program
// ends by the signal it caught first. Each case runs in a child process of its
// own; the signals are sent to the process, as a shell or a service manager
// sends them.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#include "tarnwick.h"

namespace {
struct Case {
  const char* what;
  int ignoredAtStart;        // a signal ignored before the game starts, or 0
  std::vector<int> signals;  // sent one after another, each once the one before is taken
  bool endAfterShutdown;     // whether the program's last step runs
  int killedBy;              // the signal that ends the child, or 0
  int caught;                // else stopSignal() as the child's exit status
};

// Waits, 10 s at most, until a signal has been caught.
void waitForCatch() {
  for (int i = 0; i < 1000 && stopSignal() == 0; ++i) usleep(10'000);
}

// Waits, 10 s at most, until a signal sent to the process is no longer pending:
// taken, or discarded as ignored. Two of one kind pending at once would be one.
void waitUntilTaken(int signal) {
  for (int i = 0; i < 1000; ++i) {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, signal) == 0) return;
    usleep(10'000);
  }
}

// Runs the case's steps; ends with the caught signal as its status.
[[noreturn]] void runSteps(const Case& c) {
  if (c.ignoredAtStart != 0) std::signal(c.ignoredAtStart, SIG_IGN);
  catchStopSignals();
  for (const int signal : c.signals) {
    kill(getpid(), signal);
    waitUntilTaken(signal);
  }
  if (!c.signals.empty()) waitForCatch();
  if (c.endAfterShutdown) endByCaughtSignal();
  // A signal that ends the program does so from the thread that takes it:
  // give it the time (10 s at most) before reporting what was caught.
  if (c.killedBy != 0) {
    for (int i = 0; i < 1000; ++i) usleep(10'000);
  }
  _exit(stopSignal());
}

TEST(StopSignalsTest, TheFirstSignalIsCaughtAndASecondIntOrTermEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Case cases[] = {
      {"one TERM is caught", 0, {SIGTERM}, false, 0, SIGTERM},
      {"one INT is caught", 0, {SIGINT}, false, 0, SIGINT},
      {"one HUP is caught", 0, {SIGHUP}, false, 0, SIGHUP},
      {"no signal, nothing caught", 0, {}, true, 0, 0},
      {"a second TERM ends it", 0, {SIGTERM, SIGTERM}, false, SIGTERM, 0},
      {"a second INT ends it", 0, {SIGINT, SIGINT}, false, SIGINT, 0},
      {"TERM after INT ends it", 0, {SIGINT, SIGTERM}, false, SIGTERM, 0},
      {"a second HUP is let go", 0, {SIGHUP, SIGHUP}, false, 0, SIGHUP},
      {"HUP after TERM is let go", 0, {SIGTERM, SIGHUP}, false, 0, SIGTERM},
      {"HUP after INT is let go", 0, {SIGINT, SIGHUP, SIGHUP}, false, 0, SIGINT},
      {"TERM after HUP is no second one", 0, {SIGHUP, SIGTERM}, false, 0, SIGHUP},
      {"INT after HUPs is no second one", 0, {SIGHUP, SIGHUP, SIGINT}, false, 0, SIGHUP},
      {"a second TERM after a HUP ends it", 0, {SIGHUP, SIGTERM, SIGTERM}, false, SIGTERM, 0},
      {"a second INT with HUPs between ends it", 0, {SIGINT, SIGHUP, SIGINT}, false, SIGINT, 0},
      {"TERM is caught while INT stays ignored", SIGINT, {SIGINT, SIGTERM}, false, 0, SIGTERM},
      {"TERM is caught while HUP stays ignored", SIGHUP, {SIGHUP, SIGTERM}, false, 0, SIGTERM},
      {"after shutdown it ends by the caught INT", 0, {SIGINT}, true, SIGINT, 0},
      {"after shutdown it ends by the caught TERM", 0, {SIGTERM}, true, SIGTERM, 0},
      {"after shutdown it ends by the caught HUP", 0, {SIGHUP}, true, SIGHUP, 0},
      {"after shutdown it ends by the HUP before a TERM", 0, {SIGHUP, SIGTERM}, true, SIGHUP, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.killedBy != 0) {
      EXPECT_EXIT(runSteps(c), ::testing::KilledBySignal(c.killedBy), "");
    } else {
      EXPECT_EXIT(runSteps(c), ::testing::ExitedWithCode(c.caught), "");
    }
  }
}
}  // namespace
