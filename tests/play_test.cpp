// The real tarnwick program on a private X display, played with xdotool: a click
// on the miner button, the keys I and 3, F12 screenshots that show the bar's
// changed state, and Ctrl+F12 recordings that leave readable GIF files, also
// when the window is closed while recording; and a second run in the same
// folder that leaves every file of the first as it was.
//
// A screenshot serves as a frame barrier: the game saves it at the end of the
// frame that acts on the input poll which saw F12 go down, so every key or
// button pressed before F12 has been acted on by then.
#include <fcntl.h>
#include <gif_lib.h>
#include <pty.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "gif_files.h"
#include "input_driver.h"
#include "window_state.h"

namespace {
namespace fs = std::filesystem;
using input_driver::outputOf;
using input_driver::xdo;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pixels of a rectangle of two screenshots.
struct Area {
  int left, top, right, bottom;  // right and bottom excluded
};

double meanBrightness(const Image& shot, Area a) {
  double sum = 0;
  for (int y = a.top; y < a.bottom; ++y) {
    for (int x = a.left; x < a.right; ++x) {
      const Color c = GetImageColor(shot, x, y);
      sum += c.r + c.g + c.b;
    }
  }
  return sum / (3.0 * (a.right - a.left) * (a.bottom - a.top));
}

int changedPixels(const Image& before, const Image& after, Area a) {
  int changed = 0;
  for (int y = a.top; y < a.bottom; ++y) {
    for (int x = a.left; x < a.right; ++x) {
      const Color b = GetImageColor(before, x, y), c = GetImageColor(after, x, y);
      changed += b.r != c.r || b.g != c.g || b.b != c.b;
    }
  }
  return changed;
}

// The mean colour of an area, whatever holds the pixels.
Vector3 meanColour(Area a, const std::function<Color(int, int)>& pixel) {
  Vector3 sum{0, 0, 0};
  for (int y = a.top; y < a.bottom; ++y) {
    for (int x = a.left; x < a.right; ++x) {
      const Color c = pixel(x, y);
      sum.x += c.r, sum.y += c.g, sum.z += c.b;
    }
  }
  const float n = static_cast<float>((a.right - a.left) * (a.bottom - a.top));
  return {sum.x / n, sum.y / n, sum.z / n};
}

float colourDistance(Vector3 a, Vector3 b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

bool black(Color c) { return c.r < 24 && c.g < 24 && c.b < 24; }

int blackPixels(const Image& shot, Area a) {
  int count = 0;
  for (int y = a.top; y < a.bottom; ++y) {
    for (int x = a.left; x < a.right; ++x) count += black(GetImageColor(shot, x, y));
  }
  return count;
}

// Pixels that are black after and were not before: text drawn in black.
int newBlackPixels(const Image& before, const Image& after, Area a) {
  int appeared = 0;
  for (int y = a.top; y < a.bottom; ++y) {
    for (int x = a.left; x < a.right; ++x) {
      appeared += black(GetImageColor(after, x, y)) && !black(GetImageColor(before, x, y));
    }
  }
  return appeared;
}

// How a case starts the game. Every signal is at its default action and none
// is blocked, whatever the test runner had set.
struct Launch {
  mode_t mask = 022;                     // the umask its files are made under
  rlim_t fileSizeLimit = RLIM_INFINITY;  // the size no file may grow past
  bool pipedLog = false;                 // its log goes through a reader (tee) that the test can end
  bool noUnnamedFiles = false;           // its folder cannot hold unnamed files
  bool noProcFds = false;                // /proc/self/fd is an empty folder, in a mount namespace of its own
  bool terminal = false;                 // typed at an interactive bash on a pseudo-terminal that shows its log
};

// Covers /proc/<pid>/fd of the calling process, which /proc/self/fd names, with
// an empty folder in a mount namespace of its own. 0, or the errno of the step
// that failed.
int hideProcFds() {
  if (unshare(CLONE_NEWNS) != 0) return errno;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
  const std::string fds = "/proc/" + std::to_string(getpid()) + "/fd";
  if (mount("tmpfs", fds.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=4k") != 0) return errno;
  return 0;
}

// Why this machine cannot hide /proc/self/fd from a process, or "" when it can.
std::string whyProcFdsCannotBeHidden() {
  const pid_t probe = fork();
  if (probe < 0) return std::strerror(errno);
  if (probe == 0) _exit(hideProcFds());
  int raw = 0;
  waitpid(probe, &raw, 0);
  if (!WIFEXITED(raw)) return "the probe did not end";
  if (WEXITSTATUS(raw) != 0)
    return std::string("a mount namespace could not be made: ") + std::strerror(WEXITSTATUS(raw));
  return "";
}

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A game started from a shell on a pseudo-terminal outlives the shell when
    // the terminal closes: it then becomes the test's child, to be waited for.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ASSERT_TRUE(input_driver::startPrivateDisplay()) << "Xvfb did not start";
    SetTraceLogLevel(LOG_WARNING);
    char pattern[] = "/tmp/tarnwick-play-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    // The game reads its pictures from ./assets and writes its files into the working directory.
    fs::create_directory_symlink(fs::path(TARNWICK_SOURCE_DIR) / "assets", folder / "assets");
  }

  void TearDown() override {
    endLogReader();
    if (pid > 0) kill(pid, SIGKILL);
    endShell();
    if (pid > 0) waitpid(pid, nullptr, 0);
    input_driver::stopPrivateDisplay();
    if (HasFailure()) {
      std::fprintf(stderr, "files of the run kept in %s\n", folder.c_str());
    } else {
      fs::remove_all(folder);
    }
  }

  // Starts the game in the test's folder as `launch` says.
  void startGame(const Launch& launch) {
    if (launch.terminal) {
      startGameInTerminal(launch);
      return;
    }
    const std::string program = std::string(TARNWICK_BINARY_DIR) + "/tarnwick";
    int logPipe[2] = {-1, -1};
    if (launch.pipedLog) {
      ASSERT_EQ(pipe2(logPipe, O_CLOEXEC), 0);
      startLogReader(logPipe[0]);
    }
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      prepareGame(launch);
      if (launch.pipedLog ? dup2(logPipe[1], 1) < 0 : !freopen("out.txt", "w", stdout)) _exit(126);
      if (!freopen("err.txt", "w", stderr)) _exit(126);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (launch.pipedLog) {
      close(logPipe[0]);
      close(logPipe[1]);
    }
  }

  // In a child about to start the game, or the shell that starts it: every
  // signal at its default action and none blocked, whatever the test runner
  // had set, and the rest of the launch.
  void prepareGame(const Launch& launch) const {
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD}) {
      std::signal(number, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    umask(launch.mask);
    if (chdir(folder.c_str()) != 0) _exit(126);
    if (launch.fileSizeLimit != RLIM_INFINITY) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = launch.fileSizeLimit;
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (launch.noUnnamedFiles) {
      const char* preloaded = getenv("LD_PRELOAD");  // the sanitizer run preloads the graphics driver
      const std::string preload = preloaded != nullptr && *preloaded != '\0'
                                      ? std::string(preloaded) + ":" + NO_UNNAMED_FILES
                                      : std::string(NO_UNNAMED_FILES);
      setenv("LD_PRELOAD", preload.c_str(), 1);
    }
    if (launch.noProcFds && hideProcFds() != 0) _exit(126);
  }

  // Starts an interactive bash on a new pseudo-terminal, its log copied into
  // out.txt, and types the game's command at its prompt, as a player would.
  void startGameInTerminal(const Launch& launch) {
    shell = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(shell, 0);
    if (shell == 0) {
      prepareGame(launch);
      setenv("HISTFILE", "/dev/null", 1);
      execlp("bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    startLogReader(terminal);
    const std::string command = std::string(TARNWICK_BINARY_DIR) + "/tarnwick\n";
    ASSERT_EQ(write(terminal, command.data(), command.size()), static_cast<ssize_t>(command.size()));
    // The game is the shell's one child.
    const std::string children = "/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children";
    pid_t game = 0;
    for (int i = 0; i < 500 && (game = std::atoi(readFile(children).c_str())) <= 0; ++i) usleep(20'000);
    ASSERT_GT(game, 0) << "the shell started no game\n" << log();
    pid = game;
  }

  // Starts a reader (tee) that copies what comes from `from` into out.txt.
  void startLogReader(int from) {
    logReader = fork();
    ASSERT_GE(logReader, 0);
    if (logReader == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      if (dup2(from, 0) < 0 || dup2(quiet, 1) < 0) _exit(126);
      execlp("tee", "tee", (folder / "out.txt").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  // Closes the terminal, as closing its window does: nothing holds its master
  // side any more, and the kernel hangs it up.
  void closeTerminal() {
    endLogReader();
    if (terminal >= 0) close(terminal);
    terminal = -1;
  }

  // Closes the terminal and waits (10 s at most) for its shell to end.
  void endShell() {
    closeTerminal();
    if (shell <= 0) return;
    bool ended = false;
    for (int i = 0; i < 500 && !ended; ++i) {
      ended = waitpid(shell, nullptr, WNOHANG) == shell;
      if (!ended) usleep(20'000);
    }
    if (!ended) {
      kill(shell, SIGKILL);
      waitpid(shell, nullptr, 0);
    }
    shell = -1;
  }

  // Ends the reader of a piped log, so that the game's next log line finds no one.
  void endLogReader() {
    if (logReader <= 0) return;
    kill(logReader, SIGKILL);
    waitpid(logReader, nullptr, 0);
    logReader = -1;
  }

  std::string log() const { return readFile(folder / "out.txt"); }

  // False once the game has ended; its exit status is then in `status`.
  bool running() {
    if (pid <= 0) return false;
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) != pid) return true;
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    pid = -1;
    return false;
  }

  // Waits (20 s at most) for `done`; fails when the game ends first.
  bool waitFor(const std::function<bool()>& done, const std::string& what) {
    for (int i = 0; i < 1000; ++i) {
      if (done()) return true;
      if (!running()) {
        ADD_FAILURE() << "the game ended (status " << status << ") before " << what << "\n" << log();
        return false;
      }
      usleep(20'000);
    }
    ADD_FAILURE() << "timed out waiting for " << what << "\n" << log();
    return false;
  }

  // Waits (20 s at most) for the game to end; false while it still runs.
  bool ended() {
    for (int i = 0; i < 1000 && running(); ++i) usleep(20'000);
    return !running();
  }

  bool logged(const std::string& line) const { return log().find(line) != std::string::npos; }

  // Starts the game and waits for its fullscreen window; returns the window's id.
  std::string startAndShowGame(const Launch& launch = {}) {
    startGame(launch);
    std::string window;
    waitFor(
        [&] {
          window = outputOf("xdotool search --onlyvisible --pid " + std::to_string(pid) +
                            " --name '^tollgrove$' 2>/dev/null | head -n 1");
          return !window.empty();
        },
        "the game's window");
    if (window.empty()) return window;
    waitFor(
        [&] {
          return outputOf("xdotool getwindowgeometry " + window).find("Geometry: 1920x1080") != std::string::npos;
        },
        "the fullscreen window");
    xdo("windowfocus " + window);
    return window;
  }

  // Esc, until the game has ended.
  void quitGame() {
    xdo("keydown Escape");
    const bool quit = ended();
    xdo("keyup Escape");
    ASSERT_TRUE(quit) << "the game did not end after Esc";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(folder / "err.txt"), "");
  }

  // Lets keys go and leaves them up long enough for one of the game's input
  // polls to see it, so that a press right after counts as a new one.
  static void release(const std::string& keys) {
    xdo("keyup " + keys);
    usleep(300'000);
  }

  // F12 down until the game reports the screenshot saved; returns its name.
  std::string screenshot() {
    char name[32];
    std::snprintf(name, sizeof name, "screenshot%03d.png", shots++);
    xdo("keydown F12");
    waitFor([&] { return logged(std::string(name) + "] Screenshot taken successfully"); }, name);
    release("F12");
    return name;
  }

  Image loadShot(const std::string& name) {
    Image shot = LoadImage((folder / name).c_str());
    EXPECT_EQ(shot.width, 1920) << name;
    EXPECT_EQ(shot.height, 1080) << name;
    return shot;
  }

  GifFile readRecording(const std::string& name) const { return readGif(folder / name); }

  // Ctrl+F12, held until the game logs `line`.
  void ctrlF12(const std::string& line) {
    xdo("keydown ctrl F12");
    waitFor([&] { return logged(line); }, line);
    release("F12 ctrl");
  }

  fs::path folder;
  pid_t pid = -1;
  pid_t logReader = -1;
  pid_t shell = -1;   // the bash on the pseudo-terminal
  int terminal = -1;  // its master side
  int status = -1;
  int shots = 0;
};

TEST_F(PlayTest, ClickAndKeysChangeTheBarAndCtrlF12LeavesReadableGifs) {
  const std::string window = startAndShowGame();
  ASSERT_FALSE(window.empty());

  // The bar at start: defend lit, and no count on the miner button: the
  // start-up miner is built first. Each check below reads the screenshot taken
  // right after its input, before the purchase it shows could be built, however
  // slowly the game runs beside the test.
  const Area minerCount{360, 100, 420, 145};
  std::string start;
  waitFor(
      [&] {
        start = screenshot();
        Image shot = loadShot(start);
        const bool noCount = blackPixels(shot, minerCount) == 0;
        UnloadImage(shot);
        return noCount;
      },
      "the start-up miner to be built");

  // A click on the miner button: pressed before the first F12, so seen by the
  // frame that saves it; the next screenshot shows what the game made of it.
  xdo("mousemove --window " + window + " 400 75");
  xdo("mousedown 1");
  screenshot();
  const std::string clicked = screenshot();
  xdo("mouseup 1");

  xdo("keydown i");
  screenshot();
  const std::string pressedI = screenshot();
  xdo("keyup i");
  xdo("keydown 3");
  screenshot();
  xdo("keyup 3");
  const std::string after = screenshot();

  {
    Image first = loadShot(start), second = loadShot(clicked), third = loadShot(pressedI), last = loadShot(after);
    // Miner button: a count appeared.
    EXPECT_GT(newBlackPixels(first, second, minerCount), 20) << "miner count";
    // Melee button: a count appeared.
    EXPECT_GT(newBlackPixels(first, third, {560, 100, 620, 145}), 20) << "melee count";
    // Attack is lit now, defend no longer.
    EXPECT_GT(meanBrightness(last, {1100, 80, 1320, 110}), meanBrightness(first, {1100, 80, 1320, 110}) + 5)
        << "attack icon";
    EXPECT_LT(meanBrightness(last, {1100, 50, 1320, 80}), meanBrightness(first, {1100, 50, 1320, 80}) - 5)
        << "defend icon";
    EXPECT_GT(changedPixels(first, last, {1400, 45, 1600, 100}), 20) << "gold";
    // Nothing was bought for the ranged button.
    EXPECT_EQ(changedPixels(first, last, {700, 0, 900, 150}), 0) << "ranged button";
    UnloadImage(first);
    UnloadImage(second);
    UnloadImage(third);
    UnloadImage(last);
  }

  // Ctrl+F12 starts a recording and Ctrl+F12 finishes the file.
  ctrlF12("Start animated GIF recording: screenrec001.gif");
  ctrlF12("Finish animated GIF recording: screenrec001.gif");
  if (GifFile gif = readRecording("screenrec001.gif")) {
    EXPECT_EQ(gif->SWidth, 1920);
    EXPECT_EQ(gif->SHeight, 1080);
    EXPECT_GE(gif->ImageCount, 1);
    // Its first picture shows the bar as the screenshots did: attack lit.
    const SavedImage& picture = gif->SavedImages[0];
    ASSERT_NE(picture.ImageDesc.ColorMap, nullptr);
    const Area attack{1100, 80, 1320, 110};
    Image lit = loadShot(after), unlit = loadShot(start);
    const Vector3 recorded = meanColour(attack, [&](int x, int y) {
      const GifColorType c = picture.ImageDesc.ColorMap->Colors[picture.RasterBits[y * gif->SWidth + x]];
      return Color{c.Red, c.Green, c.Blue, 255};
    });
    const auto colourOf = [](const Image& shot) { return [&shot](int x, int y) { return GetImageColor(shot, x, y); }; };
    const float toLit = colourDistance(recorded, meanColour(attack, colourOf(lit)));
    const float toUnlit = colourDistance(recorded, meanColour(attack, colourOf(unlit)));
    EXPECT_LT(toLit, 30.0f) << "the recorded attack icon unlike the screenshot's (palette of 256 colours)";
    EXPECT_LT(toLit, toUnlit) << "the recorded attack icon is not the lit one";
    UnloadImage(lit);
    UnloadImage(unlit);
  }

  // Closing the window while recording still leaves a complete file.
  ctrlF12("Start animated GIF recording: screenrec002.gif");
  quitGame();
  EXPECT_TRUE(logged("Finish animated GIF recording: screenrec002.gif"));
  if (GifFile gif = readRecording("screenrec002.gif")) {
    EXPECT_GE(gif->ImageCount, 1);
  }
}

// Two runs in one folder, each taking two screenshots and making two recordings:
// the second run's files take new numbers and every file of the first stays as
// it was, byte for byte. Each file's permissions follow its run's umask.
TEST_F(PlayTest, ASecondRunReplacesNoScreenshotOrRecordingOfTheFirst) {
  // Each run's umask, the numbers its files take and how many files the folder then holds.
  struct Run {
    mode_t mask;
    int firstShot, firstRecording;
    std::size_t filesAfter;
  };
  std::map<std::string, std::string> firstRun;
  for (const Run& run : {Run{022, 0, 1, 4}, Run{002, 2, 3, 8}}) {
    ASSERT_FALSE(startAndShowGame({.mask = run.mask}).empty());
    shots = run.firstShot;
    screenshot();
    screenshot();
    for (const int number : {run.firstRecording, run.firstRecording + 1}) {
      const std::string name = TextFormat("screenrec%03i.gif", number);
      ctrlF12("Start animated GIF recording: " + name);
      ctrlF12("Finish animated GIF recording: " + name);
    }
    quitGame();
    if (HasFailure()) return;

    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("screen")) files[name] = readFile(entry.path());
    }
    EXPECT_EQ(files.size(), run.filesAfter);
    for (const auto& [name, bytes] : firstRun) {
      EXPECT_TRUE(files.contains(name) && files[name] == bytes) << name << " of the first run was changed";
    }
    if (firstRun.empty()) firstRun = files;
    for (const std::string& name : {std::string(TextFormat("screenshot%03i.png", run.firstShot)),
                                    std::string(TextFormat("screenrec%03i.gif", run.firstRecording))}) {
      struct stat info {};
      ASSERT_EQ(stat((folder / name).c_str(), &info), 0) << name;
      EXPECT_EQ(info.st_mode & 0777, 0666 & ~run.mask) << name;
    }
  }
}

// TERM during a recording ends the game as closing its window does: the loop
// ends, the recording is finished whole, the window is closed, and the program
// then ends by the signal, so its sender sees it took effect.
TEST_F(PlayTest, TermDuringARecordingLeavesAWholeFile) {
  ASSERT_FALSE(startAndShowGame().empty());
  ctrlF12("Start animated GIF recording: screenrec001.gif");
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ASSERT_TRUE(ended()) << "the game did not end after TERM";
  EXPECT_EQ(status, 128 + SIGTERM);
  const std::string out = log();
  const auto at = [&](const std::string& line) { return out.find(line); };
  EXPECT_LT(
      at("Terminated (SIGTERM): the game ends as when its window is closed; a second INT or TERM ends it at once"),
      at("Finish animated GIF recording: screenrec001.gif"));
  EXPECT_LT(at("Finish animated GIF recording: screenrec001.gif"), at("Window closed successfully"));
  EXPECT_NE(at("Window closed successfully"), std::string::npos);
  EXPECT_EQ(readFile(folder / "err.txt"), "");
  if (GifFile gif = readRecording("screenrec001.gif")) {
    EXPECT_GE(gif->ImageCount, 1);
  }
}

// What a run leaves of its recording.
enum class Left { nothing, wholeGif };

// Names and states of the recordings in the folder: "whole" for a GIF that
// giflib reads and that ends with its trailer, "cut off" else.
std::vector<std::string> recordingsIn(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("screenrec")) continue;
    const std::string bytes = readFile(entry.path());
    const GifFile gif = loadGif(entry.path());
    const bool read = gif && gif->ImageCount >= 1;
    found.push_back(name + (read && !bytes.empty() && bytes.back() == '\x3B' ? " whole" : " cut off"));
  }
  return found;
}

// Whether a process is stopped, as by Ctrl+Z.
bool stopped(pid_t process) {
  const std::string stat = readFile("/proc/" + std::to_string(process) + "/stat");
  const std::size_t name = stat.rfind(')');  // the state follows the command's name
  return name != std::string::npos && stat.compare(name, 3, ") T") == 0;
}

// However the game is ended, or whatever stops a file from being written, it
// leaves each recording whole or not at all, and ends as its ending says.
TEST_F(PlayTest, EveryWayTheGameEndsLeavesAWholeRecordingOrNone) {
  const std::string started = "Start animated GIF recording: screenrec001.gif";
  std::string window;
  const auto minimise = [&] {
    ASSERT_TRUE(minimiseWindow(std::stoul(window)));
    usleep(1'000'000);  // for the game to take it in and pause
  };
  const auto recordingTooLarge = [&] {
    ctrlF12(
        "WARNING: SYSTEM: [screenrec001.gif] Animated GIF recording failed while writing a picture and was "
        "removed: File too large");
    quitGame();
  };
  const auto screenshotTooLarge = [&] {
    xdo("keydown F12");
    waitFor(
        [&] { return logged("WARNING: SYSTEM: [screenshot000.png] Screenshot could not be saved: File too large"); },
        "the failed screenshot");
    release("F12");
    quitGame();
    EXPECT_FALSE(fs::exists(folder / "screenshot000.png"));
  };
  const struct Case {
    const char* what;
    Launch launch;
    std::function<void()> play;  // from the shown window until the game is told to end
    std::vector<int> statuses;   // how it may end
    Left left;
  } cases[] = {
      {"TERM while the window is minimised",
       {},
       [&] {
         ctrlF12(started);
         minimise();
         kill(pid, SIGTERM);
       },
       {128 + SIGTERM},
       Left::wholeGif},
      {"HUP, as when the terminal is closed",
       {},
       [&] {
         ctrlF12(started);
         kill(pid, SIGHUP);
       },
       {128 + SIGHUP},
       Left::wholeGif},
      {"TERM and HUP back to back, as when a session is stopped",
       {},
       [&] {
         ctrlF12(started);
         kill(pid, SIGTERM);
         kill(pid, SIGHUP);
       },
       {128 + SIGTERM, 128 + SIGHUP},
       Left::wholeGif},
      {"its terminal closed",
       {.terminal = true},
       [&] {
         ctrlF12(started);
         closeTerminal();
       },
       {128 + SIGHUP},
       Left::wholeGif},
      {"its terminal closed while the window is minimised",
       {.terminal = true},
       [&] {
         ctrlF12(started);
         minimise();
         closeTerminal();
       },
       {128 + SIGHUP},
       Left::wholeGif},
      {"its terminal closed after Ctrl+Z stopped it",
       {.terminal = true},
       [&] {
         ctrlF12(started);
         ASSERT_EQ(write(terminal, "\x1a", 1), 1);
         waitFor([&] { return stopped(pid); }, "Ctrl+Z to stop the game");
         closeTerminal();
       },
       {128 + SIGHUP},
       Left::wholeGif},
      {"INT after the reader of the piped log has gone",
       {.pipedLog = true},
       [&] {
         ctrlF12(started);
         endLogReader();
         kill(pid, SIGINT);
       },
       {128 + SIGINT},
       Left::wholeGif},
      {"a file-size limit stops a recording and the game plays on",
       {.fileSizeLimit = 48 * 1024},
       recordingTooLarge,
       {0},
       Left::nothing},
      {"a file-size limit stops a screenshot and the game plays on",
       {.fileSizeLimit = 48 * 1024},
       screenshotTooLarge,
       {0},
       Left::nothing},
      {"KILL during a recording",
       {},
       [&] {
         ctrlF12(started);
         usleep(300'000);  // a few pictures
         kill(pid, SIGKILL);
       },
       {128 + SIGKILL},
       Left::nothing},
      // Stopped meanwhile, so that both are pending together and neither
      // merges into the other: INT is taken first, then TERM ends it at once.
      {"INT and a second, TERM, pending together",
       {},
       [&] {
         ctrlF12(started);
         usleep(300'000);
         kill(pid, SIGSTOP);
         waitFor([&] { return stopped(pid); }, "the game to stop");
         kill(pid, SIGINT);
         kill(pid, SIGTERM);
         kill(pid, SIGCONT);
       },
       {128 + SIGTERM},
       Left::nothing},
      {"TERM in a folder that cannot hold unnamed files",
       {.noUnnamedFiles = true},
       [&] {
         ctrlF12(started);
         EXPECT_TRUE(fs::exists(folder / "screenrec001.gif")) << "made under its name from the start there";
         kill(pid, SIGTERM);
       },
       {128 + SIGTERM},
       Left::wholeGif},
      {"a file-size limit stops a recording made under its name",
       {.fileSizeLimit = 48 * 1024, .noUnnamedFiles = true},
       recordingTooLarge,
       {0},
       Left::nothing},
      {"a file-size limit stops a screenshot made under its name",
       {.fileSizeLimit = 48 * 1024, .noUnnamedFiles = true},
       screenshotTooLarge,
       {0},
       Left::nothing},
      {"/proc/self/fd out of reach",
       {.noProcFds = true},
       [&] {
         Image shot = loadShot(screenshot());
         EXPECT_NE(shot.data, nullptr) << "a whole screenshot";
         UnloadImage(shot);
         ctrlF12(started);
         ctrlF12("Finish animated GIF recording: screenrec001.gif");
         quitGame();
       },
       {0},
       Left::wholeGif},
  };
  const std::string whyNoProcFds = whyProcFdsCannotBeHidden();
  std::vector<std::string> skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.launch.noProcFds && !whyNoProcFds.empty()) {
      skipped.push_back(std::string(c.what) + ": " + whyNoProcFds);
      continue;
    }
    shots = 0;
    window = startAndShowGame(c.launch);
    ASSERT_FALSE(window.empty());
    c.play();
    if (!ended()) {
      ADD_FAILURE() << "the game did not end\n" << log();
      kill(pid, SIGKILL);
      endShell();
      while (running()) usleep(20'000);
    }
    endShell();
    EXPECT_NE(std::ranges::find(c.statuses, status), c.statuses.end()) << "status " << status << "\n" << log();
    const std::vector<std::string> left = recordingsIn(folder);
    switch (c.left) {
      case Left::nothing: EXPECT_EQ(left, std::vector<std::string>{}); break;
      case Left::wholeGif: EXPECT_EQ(left, std::vector<std::string>{"screenrec001.gif whole"}); break;
    }
    const std::string out = log();
    for (const char* kind : {"[screenrec", "[screenshot"}) {
      const std::string warning = std::string("WARNING: SYSTEM: ") + kind;
      std::size_t count = 0;
      for (std::size_t at = out.find(warning); at != std::string::npos; at = out.find(warning, at + 1)) ++count;
      EXPECT_LE(count, 1u) << "one warning for a failed file\n" << out;
    }
    endLogReader();
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename() != "assets") fs::remove(entry.path());
    }
  }
  if (!skipped.empty()) {
    std::string why;
    for (const std::string& row : skipped) why += "\n  " + row;
    GTEST_SKIP() << "rows not run:" << why;
  }
}
}  // namespace
