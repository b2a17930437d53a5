// The signals that end the game from outside. INT, TERM and HUP are blocked in
// every thread and taken by a thread of the game's own, which sets the flag the
// frame loop ends on and wakes a window that waits for events while minimised;
// a second INT or TERM ends the program at once, a HUP never does.
// PIPE and XFSZ are ignored: a log reader that went away, or a file-size limit,
// then shows as a failed write instead of ending the game mid-recording.
#include <GLFW/glfw3.h>
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "tarnwick.h"

namespace {
// The first stop signal taken, 0 before one arrives.
std::atomic<int> caughtSignal{0};
// The stop signals not ignored when the program started.
sigset_t stopSignals;

// Whether a stop signal also wakes the window's wait for events. The window may
// only be woken while it is open: the guard keeps a wake and its closing apart.
std::mutex wakeGuard;
bool wakeWindow = false;

// Ends the program by the signal's default action, from whichever thread.
[[noreturn]] void endBy(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
  std::raise(signal);        // delivered to this thread, where it is no longer blocked
  std::_Exit(128 + signal);  // not reached: each default action here ends the program
}

void* takeStopSignals(void* /*unused*/) {
  bool interrupted = false;  // an INT or TERM has been taken
  for (;;) {
    int signal = 0;
    if (sigwait(&stopSignals, &signal) != 0) continue;
    // A second INT or TERM ends the program at once: whoever sent it insists.
    // A HUP never does: a closed terminal sends it more than once, and nobody
    // is left at it to insist.
    if (signal != SIGHUP && std::exchange(interrupted, true)) endBy(signal);
    int none = 0;
    if (!caughtSignal.compare_exchange_strong(none, signal)) continue;  // the end has begun already
    const std::lock_guard lock(wakeGuard);
    if (wakeWindow) glfwPostEmptyEvent();
  }
}
}  // namespace

void catchStopSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  sigemptyset(&stopSignals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    // A signal ignored from the start, as INT in a background job or HUP under
    // nohup, stays ignored.
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaddset(&stopSignals, signal);
  }
  // Threads started from here on, the graphics driver's too, inherit the mask.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  pthread_t taker;
  if (const int error = pthread_create(&taker, nullptr, takeStopSignals, nullptr); error != 0) {
    pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
    TraceLog(LOG_WARNING, "SYSTEM: INT, TERM and HUP end the game at once: no thread could wait for them: %s",
             std::strerror(error));
    return;
  }
  pthread_detach(taker);
}

int stopSignal() { return caughtSignal.load(); }

const char* stopSignalName(int signal) {
  switch (signal) {
    case SIGINT: return "Interrupted (SIGINT)";
    case SIGTERM: return "Terminated (SIGTERM)";
    case SIGHUP: return "Hung up (SIGHUP)";
    default: return "Stopped by a signal";
  }
}

void wakeWindowOnStopSignal(bool wake) {
  const std::lock_guard lock(wakeGuard);
  wakeWindow = wake;
}

void endByCaughtSignal() {
  // Everything is saved: end the way the signal would have, so that whoever
  // sent it (a shell, a script, a service manager) sees it took effect.
  if (const int signal = caughtSignal.load(); signal != 0) endBy(signal);
}
