// F12 screenshots and Ctrl+F12 GIF recordings in a real window: xdotool presses
// the keys, frames of known colours are drawn, and the written files are read
// back with raylib and giflib.
#include <gif_lib.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gif_files.h"
#include "input_driver.h"
#include "tarnwick.h"
// After raylib.h, whose types rlgl.h then takes instead of its own.
#include "rlgl.h"

namespace {
using input_driver::holdKeys;
using input_driver::Key;
using input_driver::releaseKeys;

constexpr Key Ctrl{"ctrl", KEY_LEFT_CONTROL}, F12{"F12", KEY_F12};

std::vector<std::string> logLines;
void keepLog(int level, const char* text, va_list args) {
  char line[512];
  vsnprintf(line, sizeof line, text, args);
  logLines.push_back(std::to_string(level) + " " + line);
}
bool logged(const std::string& line) {
  for (const std::string& l : logLines) {
    if (l.find(line) != std::string::npos) return true;
  }
  return false;
}

// What the recorder saw in a frame: the frame time it read (the previous
// frame's, as raylib reports it before EndDrawing) and the window's width.
struct FrameSeen {
  float frameTime;
  int width;
};
std::vector<FrameSeen> framesSeen;

// One frame: a background colour with a green square in the top-left corner,
// the recorder's step right before the frame is shown, as the game runs it.
// `shown`, when given, receives the frame as it is then shown.
void frame(Color background, Image* shown = nullptr) {
  BeginDrawing();
  ClearBackground(background);
  DrawRectangle(0, 0, 100, 100, GREEN);
  framesSeen.push_back({GetFrameTime(), GetRenderWidth()});
  updateScreenCapture();
  if (shown != nullptr) {
    rlDrawRenderBatchActive();
    *shown = LoadImageFromScreen();
  }
  EndDrawing();
}

// Frames of one colour until the recorder has seen at least `seconds` of frame
// time go by; returns the time it saw.
float framesFor(Color background, float seconds) {
  float seen = 0.0f;
  while (seen < seconds) {
    frame(background);
    seen += framesSeen.back().frameTime;
  }
  return seen;
}

void pressCtrlF12(Color background, Image* shown = nullptr) {
  holdKeys({Ctrl, F12});
  frame(background, shown);
  releaseKeys({Ctrl, F12});
}

void pressF12(Color background, Image* shown = nullptr) {
  holdKeys({F12});
  frame(background, shown);
  releaseKeys({F12});
}

std::string contentsOf(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& name, const std::string& contents) {
  std::ofstream(name, std::ios::binary) << contents;
}

unsigned permissionsOf(const std::string& name) {
  struct stat status {};
  return stat(name.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Lines of the log at `level` that hold `text`.
int loggedCount(int level, const std::string& text) {
  return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
    return line.starts_with(std::to_string(level) + " ") && line.find(text) != std::string::npos;
  }));
}

// While it lives, no file of this process may grow past `bytes`: a write beyond
// fails with "File too large" (and SIGXFSZ, ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldSignal_ = SIG_DFL;
};

// Files of the working directory whose names start with `prefix`.
std::vector<std::string> filesStartingWith(const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The size of the recording being written: the one unnamed file of the working
// directory open in this process, found through /proc/self/fd.
std::uintmax_t recordingSize() {
  const std::string here = std::filesystem::current_path().string() + "/#";
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error).string().starts_with(here)) {
      return std::filesystem::file_size(entry.path());
    }
  }
  ADD_FAILURE() << "no recording is being written";
  return 0;
}

// Runs one frame with the keys held while the working directory is gone, so that
// no file can be made in it; then makes it anew.
void frameWithoutFolder(std::initializer_list<Key> keys) {
  const std::filesystem::path here = std::filesystem::current_path();
  holdKeys(keys);
  std::filesystem::remove(here);
  frame(RED);
  std::filesystem::create_directory(here);
  std::filesystem::current_path(here);
  releaseKeys(keys);
}

Color pixel(const GifFileType& gif, int image, int x, int y) {
  const SavedImage& saved = gif.SavedImages[image];
  const ColorMapObject* map = saved.ImageDesc.ColorMap != nullptr ? saved.ImageDesc.ColorMap : gif.SColorMap;
  const GifColorType c = map->Colors[saved.RasterBits[y * saved.ImageDesc.Width + x]];
  return {c.Red, c.Green, c.Blue, 255};
}

// The palette keeps five bits of each channel.
::testing::AssertionResult near(Color got, Color want) {
  const auto off = [](unsigned char a, unsigned char b) { return std::abs(int{a} - int{b}) > 8; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b)) {
    return ::testing::AssertionFailure() << "got (" << int{got.r} << ", " << int{got.g} << ", " << int{got.b}
                                         << "), want (" << int{want.r} << ", " << int{want.g} << ", " << int{want.b}
                                         << ")";
  }
  return ::testing::AssertionSuccess();
}

// A recording giflib reads whole, of at least `pictures` pictures, the first of
// them on a `first` background.
void expectRecording(const std::string& name, int pictures, Color first) {
  GifFile gif = readGif(name);
  ASSERT_TRUE(gif) << name;
  EXPECT_GE(gif->ImageCount, pictures) << name;
  EXPECT_TRUE(near(pixel(*gif, 0, 1000, 500), first)) << name;
}

int delayOf(const GifFileType& gif, int image) {
  GraphicsControlBlock timing{};
  if (DGifSavedExtensionToGCB(const_cast<GifFileType*>(&gif), image, &timing) != GIF_OK) return -1;
  return timing.DelayTime;
}

class ScreenCaptureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    input_driver::openWindow(1920, 1080, "tarnwick gif test");
    SetTargetFPS(60);
  }
  static void TearDownTestSuite() { input_driver::closeWindow(); }
  void SetUp() override {
    char pattern[] = "/tmp/tarnwick-gif-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    home = std::filesystem::current_path();
    std::filesystem::current_path(folder);  // the recorder writes into the working directory
    logLines.clear();
    framesSeen.clear();
    SetTraceLogLevel(LOG_INFO);
    SetTraceLogCallback(keepLog);
    oldUmask = umask(027);  // files made here are 0640 when they follow it
  }
  void TearDown() override {
    endScreenCapture();  // a recording a failed test left running ends here, in its folder
    umask(oldUmask);
    SetTraceLogCallback(nullptr);
    SetTraceLogLevel(LOG_WARNING);
    std::filesystem::current_path(home);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder, home;
  mode_t oldUmask = 0;
};

TEST_F(ScreenCaptureTest, CtrlF12StartsAndFinishesNumberedRecordingsOfTheWindow) {
  // An earlier recording and a folder hold the first two names; both stay as they are.
  writeFile("screenrec001.gif", "an earlier recording");
  std::filesystem::create_directory("screenrec002.gif");
  framesFor(RED, 0.2f);

  // The press starts screenrec003.gif with the frame of the press.
  pressCtrlF12(BLUE);
  EXPECT_TRUE(logged("3 SYSTEM: Start animated GIF recording: screenrec003.gif"));
  const float played = framesFor(YELLOW, 0.45f);
  EXPECT_FALSE(logged("Finish animated GIF recording"));
  pressCtrlF12(YELLOW);
  EXPECT_TRUE(logged("3 SYSTEM: Finish animated GIF recording: screenrec003.gif"));
  framesFor(RED, 0.3f);  // not recording: nothing more is written
  EXPECT_EQ(contentsOf("screenrec001.gif"), "an earlier recording");
  EXPECT_TRUE(std::filesystem::is_directory("screenrec002.gif"));
  EXPECT_EQ(permissionsOf("screenrec003.gif"), 0640u) << "the umask decides, as for any file the user makes";

  GifFile gif = readGif("screenrec003.gif");
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->SWidth, GetRenderWidth());
  EXPECT_EQ(gif->SHeight, GetRenderHeight());
  // The press frame, then about one picture a tenth of a second: each later one
  // uses up at least 0.1 s of the frame time the recorder saw, however slowly
  // the frames came.
  ASSERT_GE(gif->ImageCount, 2);
  EXPECT_LE(gif->ImageCount, 1 + static_cast<int>(std::floor(played / 0.1f + 1e-3f)));
  EXPECT_TRUE(near(pixel(*gif, 0, 10, 10), GREEN));
  EXPECT_TRUE(near(pixel(*gif, 0, 1000, 500), BLUE));
  for (int image = 1; image < gif->ImageCount; ++image) {
    EXPECT_TRUE(near(pixel(*gif, image, 1000, 500), YELLOW)) << "picture " << image;
    EXPECT_TRUE(near(pixel(*gif, image, 99, 99), GREEN)) << "picture " << image;
    EXPECT_TRUE(near(pixel(*gif, image, 100, 100), YELLOW)) << "picture " << image;
  }
  for (int image = 0; image < gif->ImageCount; ++image) EXPECT_EQ(delayOf(*gif, image), 10) << "picture " << image;
  // Plays in a loop, as raylib's recordings did.
  const SavedImage& first = gif->SavedImages[0];
  bool loops = false;
  for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = first.ExtensionBlocks[i];
    loops |= block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
             std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0";
  }
  EXPECT_TRUE(loops);

  // A second recording gets the next number; a recording of one picture is a GIF too.
  pressCtrlF12(BLUE);
  pressCtrlF12(BLUE);
  EXPECT_TRUE(logged("Finish animated GIF recording: screenrec004.gif"));
  expectRecording("screenrec004.gif", 1, BLUE);
}

TEST_F(ScreenCaptureTest, F12SavesTheFrameAsANumberedScreenshotNeverReplacingOne) {
  writeFile("screenshot000.png", "an earlier screenshot");
  pressF12(BLUE);
  pressF12(YELLOW);
  EXPECT_TRUE(logged("3 SYSTEM: [screenshot001.png] Screenshot taken successfully"));
  EXPECT_TRUE(logged("3 SYSTEM: [screenshot002.png] Screenshot taken successfully"));
  EXPECT_EQ(contentsOf("screenshot000.png"), "an earlier screenshot");
  EXPECT_EQ(permissionsOf("screenshot001.png"), 0640u) << "the umask decides, as for any file the user makes";

  // Each shows the frame of its press, whole.
  for (const auto& [name, background] : {std::pair{"screenshot001.png", BLUE}, {"screenshot002.png", YELLOW}}) {
    Image shot = LoadImage(name);
    ASSERT_NE(shot.data, nullptr) << name;
    EXPECT_EQ(shot.width, GetRenderWidth()) << name;
    EXPECT_EQ(shot.height, GetRenderHeight()) << name;
    EXPECT_TRUE(ColorIsEqual(GetImageColor(shot, 10, 10), GREEN)) << name;
    EXPECT_TRUE(ColorIsEqual(GetImageColor(shot, 1000, 500), background)) << name;
    EXPECT_TRUE(ColorIsEqual(GetImageColor(shot, shot.width - 1, shot.height - 1), background)) << name;
    UnloadImage(shot);
  }
}

TEST_F(ScreenCaptureTest, F12AndCtrlF12EachMakeOnlyTheirOwnFile) {
  pressF12(BLUE);
  framesFor(BLUE, 0.2f);
  EXPECT_EQ(filesStartingWith("screen"), std::vector<std::string>{"screenshot000.png"});
  EXPECT_FALSE(logged("animated GIF"));

  pressCtrlF12(BLUE);
  pressCtrlF12(BLUE);
  EXPECT_EQ(filesStartingWith("screen"), (std::vector<std::string>{"screenrec001.gif", "screenshot000.png"}));
}

TEST_F(ScreenCaptureTest, AFileThatCannotBeCreatedIsReportedAndUsesUpNoNumber) {
  frameWithoutFolder({F12});
  EXPECT_TRUE(logged("4 SYSTEM: [screenshot000.png] Screenshot could not be created: No such file or directory"));
  frameWithoutFolder({Ctrl, F12});
  EXPECT_TRUE(
      logged("4 SYSTEM: [screenrec001.gif] Animated GIF recording could not be created: No such file or directory"));
  EXPECT_TRUE(filesStartingWith("screen").empty());

  pressF12(BLUE);
  EXPECT_TRUE(logged("[screenshot000.png] Screenshot taken successfully"));
  pressCtrlF12(BLUE);
  pressCtrlF12(BLUE);
  EXPECT_TRUE(logged("Finish animated GIF recording: screenrec001.gif"));
}

TEST_F(ScreenCaptureTest, AScreenshotThatCannotBeWrittenWholeLeavesNoFile) {
  // Files may grow to 1000 bytes only: the picture is larger, its write fails.
  holdKeys({F12});
  {
    FileSizeLimit limit(1000);
    frame(BLUE);
  }
  releaseKeys({F12});
  EXPECT_TRUE(logged("4 SYSTEM: [screenshot000.png] Screenshot could not be saved: File too large"));
  EXPECT_TRUE(filesStartingWith("screen").empty());

  pressF12(BLUE);
  EXPECT_TRUE(logged("[screenshot000.png] Screenshot taken successfully"));
}

// A recording whose file cannot be written whole, wherever the write fails: no
// file is left and one warning names it. One that had started leaves the next
// Ctrl+F12, meant to stop it, starting nothing, and the press after that records
// as usual; one that failed before it started (its header) or at the press that
// stopped it leaves nothing to stop, so the next press records.
TEST_F(ScreenCaptureTest, ARecordingThatCannotBeWrittenWholeLeavesNoFile) {
  enum class FailsAt { header, firstPicture, laterPicture, end };
  const struct {
    FailsAt at;
    const char* step;
    bool nextPressRecords;
  } cases[] = {{FailsAt::header, "writing the header", true},
               {FailsAt::firstPicture, "writing a picture", false},
               {FailsAt::laterPicture, "writing a picture", false},
               {FailsAt::end, "writing its end", true}};
  for (const auto& [at, step, nextPressRecords] : cases) {
    SCOPED_TRACE(step);
    logLines.clear();
    {
      std::optional<FileSizeLimit> limit;
      // The header (GIF signature, screen, loop) fits in 1000 bytes, no picture does.
      if (at == FailsAt::header) limit.emplace(10);
      if (at == FailsAt::firstPicture) limit.emplace(1000);
      pressCtrlF12(BLUE);
      if (at == FailsAt::laterPicture) {
        limit.emplace(recordingSize() + 100);
        framesFor(YELLOW, 0.25f);
      }
      if (at == FailsAt::end) {
        framesFor(YELLOW, 0.25f);
        limit.emplace(recordingSize());  // all but the end fits
        pressCtrlF12(BLUE);
      }
    }
    EXPECT_TRUE(filesStartingWith("screenrec").empty());
    EXPECT_EQ(loggedCount(LOG_WARNING, "screenrec001.gif"), 1);
    EXPECT_TRUE(logged(std::string("4 SYSTEM: [screenrec001.gif] Animated GIF recording failed while ") + step +
                       " and was removed: File too large"));
    EXPECT_EQ(loggedCount(LOG_INFO, "Start animated GIF recording"), at == FailsAt::header ? 0 : 1);

    logLines.clear();
    pressCtrlF12(BLUE);
    EXPECT_EQ(logged("3 SYSTEM: Start animated GIF recording: screenrec001.gif"), nextPressRecords);
    EXPECT_EQ(logged(std::string("3 SYSTEM: [screenrec001.gif] Animated GIF recording had already ended: it failed "
                                 "while ") +
                     step + ": File too large"),
              !nextPressRecords);
    if (!nextPressRecords) pressCtrlF12(BLUE);
    framesFor(YELLOW, 0.15f);
    pressCtrlF12(YELLOW);
    EXPECT_TRUE(logged("3 SYSTEM: Finish animated GIF recording: screenrec001.gif"));
    expectRecording("screenrec001.gif", 2, BLUE);
    std::filesystem::remove("screenrec001.gif");
  }
}

// Pictures taken while the window has another size than the recording are left
// out: the log says so once when it begins, and counts them at the end.
TEST_F(ScreenCaptureTest, PicturesLeftOutAfterAResizeAreReported) {
  // Frames keep the colour of the size before until raylib reports the new one.
  const auto resize = [](int width, int height, Color before) {
    input_driver::xdo("windowsize " + input_driver::windowId + " " + std::to_string(width) + " " +
                      std::to_string(height));
    for (int i = 0; i < 1000 && GetScreenWidth() != width; ++i) frame(before);
    EXPECT_EQ(GetScreenWidth(), width);
  };
  pressCtrlF12(BLUE);
  framesFor(BLUE, 0.25f);
  const std::size_t firstFrame = framesSeen.size();
  resize(1280, 720, BLUE);
  framesFor(YELLOW, 0.35f);
  const std::size_t endFrame = framesSeen.size();
  EXPECT_EQ(loggedCount(LOG_WARNING, ""), 1);
  EXPECT_TRUE(
      logged("4 SYSTEM: [screenrec001.gif] Animated GIF recording leaves out pictures while the window is "
             "1280x720, not the recording's 1920x1080"));
  pressCtrlF12(YELLOW);
  resize(1920, 1080, YELLOW);

  // The recorder takes a picture in each frame in which the frame time it has
  // seen passes a multiple of 0.1 s. Over the frames at the other size, T
  // seconds in all, at least floor(T/0.1) multiples are passed and at most one
  // more (with what was gathered before). A frame of f > 0.1 s passes up to
  // ceil(f/0.1) of them and gives one picture, so each such frame may take
  // ceil(f/0.1) - 1 pictures away from the lower bound.
  double time = 0.0;
  int takenAway = 0;
  for (std::size_t i = firstFrame; i < endFrame; ++i) {
    if (framesSeen[i].width == 1920) continue;
    time += framesSeen[i].frameTime;
    if (framesSeen[i].frameTime > 0.1f) takenAway += static_cast<int>(std::ceil(framesSeen[i].frameTime / 0.1)) - 1;
  }
  int leftOut = 0;
  for (const std::string& line : logLines) {
    std::sscanf(line.c_str(), "3 SYSTEM: Finish animated GIF recording: screenrec001.gif, %d picture", &leftOut);
  }
  EXPECT_GE(leftOut, static_cast<int>(std::floor(time / 0.1 - 1e-3)) - takenAway) << time << " s at 1280x720";
  EXPECT_LE(leftOut, static_cast<int>(std::floor(time / 0.1 + 1e-3)) + 1) << time << " s at 1280x720";
  EXPECT_EQ(loggedCount(LOG_WARNING, ""), 1);
  GifFile gif = readGif("screenrec001.gif");
  ASSERT_TRUE(gif);
  EXPECT_GE(gif->ImageCount, 2);
  for (int image = 0; image < gif->ImageCount; ++image) {
    EXPECT_TRUE(near(pixel(*gif, image, 1000, 500), BLUE)) << "picture " << image;
  }

  // The next recording, at the window's size throughout, leaves nothing out.
  pressCtrlF12(BLUE);
  framesFor(BLUE, 0.25f);
  pressCtrlF12(BLUE);
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "3 SYSTEM: Finish animated GIF recording: screenrec002.gif"),
            1);
}

// How much of the recording mark a picture shows, read through `at(x, y)`: its
// maroon dot at (30, h - 20) and the red pixels of "GIF RECORDING" in its box.
struct Mark {
  bool dot;
  int letterPixels;
  bool whole() const { return dot && letterPixels >= 20; }
  bool none() const { return !dot && letterPixels == 0; }
};
template <class PixelAt>
Mark markIn(PixelAt at, int height) {
  Mark mark{near(at(30, height - 20), MAROON), 0};
  for (int y = height - 25; y < height - 15; ++y) {
    for (int x = 50; x < 50 + MeasureText("GIF RECORDING", 10); ++x) mark.letterPixels += near(at(x, y), RED) ? 1 : 0;
  }
  return mark;
}
Mark markIn(Image image) {
  const Mark mark = markIn([&](int x, int y) { return GetImageColor(image, x, y); }, image.height);
  UnloadImage(image);
  return mark;
}

// A running recording blinks a mark on the screen, 15 frames shown from the one
// that starts it and 15 hidden; it is drawn after the frame's pictures, so no
// picture of the recording and no screenshot shows it.
TEST_F(ScreenCaptureTest, ARunningRecordingBlinksAMarkThatNoPictureShows) {
  Image shown{};
  frame(BLUE, &shown);
  EXPECT_TRUE(markIn(shown).none()) << "before a recording";

  std::vector<Mark> marks;
  pressCtrlF12(BLUE, &shown);
  marks.push_back(markIn(shown));
  for (int i = 1; i <= 30; ++i) {
    if (i == 5) {
      pressF12(BLUE, &shown);  // a screenshot in a frame that shows the mark
    } else {
      frame(BLUE, &shown);
    }
    marks.push_back(markIn(shown));
  }
  for (int i = 0; i <= 30; ++i) {
    if (i / 15 % 2 == 0) {
      EXPECT_TRUE(marks[i].whole()) << "frame " << i << ": " << marks[i].dot << ", " << marks[i].letterPixels;
    } else {
      EXPECT_TRUE(marks[i].none()) << "frame " << i << ": " << marks[i].dot << ", " << marks[i].letterPixels;
    }
  }
  pressCtrlF12(BLUE, &shown);
  EXPECT_TRUE(markIn(shown).none()) << "the frame that finishes it";
  frame(BLUE, &shown);
  EXPECT_TRUE(markIn(shown).none()) << "after it";

  Image screenshot = LoadImage("screenshot000.png");
  ASSERT_NE(screenshot.data, nullptr);
  EXPECT_TRUE(markIn(screenshot).none()) << "the screenshot";
  GifFile gif = readGif("screenrec001.gif");
  ASSERT_TRUE(gif);
  EXPECT_GE(gif->ImageCount, 2);
  for (int image = 0; image < gif->ImageCount; ++image) {
    EXPECT_TRUE(markIn([&](int x, int y) { return pixel(*gif, image, x, y); }, gif->SHeight).none())
        << "picture " << image;
  }

  // A recording whose first picture cannot be written ends in the frame that
  // starts it: no mark shows, then or later.
  {
    FileSizeLimit limit(1000);
    pressCtrlF12(BLUE, &shown);
  }
  EXPECT_TRUE(logged("failed while writing a picture"));
  EXPECT_TRUE(markIn(shown).none()) << "the frame in which it failed";
  frame(BLUE, &shown);
  EXPECT_TRUE(markIn(shown).none()) << "after it failed";
  pressCtrlF12(BLUE);  // the press meant to stop it, which finds it ended
}

// A recording is written without a name and named only once whole: while it
// runs no file shows. It then takes the lowest free name from the one it
// started with, leaving any file made there meanwhile as it is.
TEST_F(ScreenCaptureTest, ARecordingIsNamedOnlyOnceWhole) {
  std::filesystem::create_symlink("nowhere", "screenrec001.gif");  // a dangling link takes its name too
  pressCtrlF12(BLUE);
  EXPECT_TRUE(logged("3 SYSTEM: Start animated GIF recording: screenrec002.gif"));
  framesFor(YELLOW, 0.25f);
  EXPECT_EQ(filesStartingWith("screenrec"), std::vector<std::string>{"screenrec001.gif"});
  writeFile("screenrec002.gif", "made meanwhile");
  pressCtrlF12(YELLOW);
  EXPECT_TRUE(logged("3 SYSTEM: Finish animated GIF recording: screenrec003.gif"));

  EXPECT_EQ(std::filesystem::read_symlink("screenrec001.gif"), "nowhere");
  EXPECT_EQ(contentsOf("screenrec002.gif"), "made meanwhile");
  EXPECT_EQ(permissionsOf("screenrec003.gif"), 0640u) << "the umask decides, as for any file the user makes";
  expectRecording("screenrec003.gif", 2, BLUE);
}

// raylib's TraceLog(LOG_FATAL) ends the program with exit(1); a recording that
// runs then is still finished, whole, as the program exits.
TEST_F(ScreenCaptureTest, AFatalErrorStillFinishesTheRecording) {
  // The child draws, which needs threads of its own: it runs this program again,
  // with this test from its start in a folder of its own. It records into one
  // named after this process, its parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto sharedFolder = [](pid_t parent) {
    return std::filesystem::temp_directory_path() / ("tarnwick-gif-exit-" + std::to_string(parent));
  };
  EXPECT_EXIT(
      {
        std::filesystem::create_directory(sharedFolder(getppid()));
        std::filesystem::current_path(sharedFolder(getppid()));
        std::filesystem::remove_all(folder);
        std::atexit(input_driver::closeWindow);  // runs after the recorder's own step, registered later
        pressCtrlF12(BLUE);
        framesFor(YELLOW, 0.25f);
        SetTraceLogCallback(nullptr);  // raylib's own log is the one that exits
        TraceLog(LOG_FATAL, "a fatal error while recording");
      },
      ::testing::ExitedWithCode(1), "");
  const std::filesystem::path shared = sharedFolder(getpid());
  expectRecording(shared / "screenrec001.gif", 2, BLUE);
  EXPECT_TRUE(contentsOf(shared / "screenrec001.gif").ends_with(';')) << "the GIF's last byte, its end";
  std::filesystem::remove_all(shared);
}
}  // namespace
