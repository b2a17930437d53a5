// F12 saves a screenshot of the window (screenshot000.png, ...) and Ctrl+F12
// starts or finishes a GIF recording of it (screenrec001.gif, ...), both in the
// working directory. A new file takes the lowest free number and never replaces
// an existing file. It is written without a name and gets one only once whole,
// so no broken file is ever seen under such a name, even when the program is
// killed; where the folder cannot hold unnamed files it is made under its name
// at once and removed when it cannot be completed.
#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tarnwick.h"
// After raylib.h, whose types rlgl.h then takes instead of its own.
#include "rlgl.h"

namespace {
constexpr float captureInterval = 0.1f;  // seconds of play between two pictures
constexpr int pictureDelay = 10;         // hundredths of a second each picture is shown
constexpr int paletteSize = 256;
constexpr int lastNumber = 999999;
constexpr int markBlinkFrames = 15;  // frames the recording mark is shown, then hidden

// A file this step is writing, open until its descriptor is -1. An unnamed one
// gets its name once whole: the lowest free one from `number`.
struct NewFile {
  int descriptor = -1;
  std::string name;  // the name it has, or is meant to get
  bool unnamed = false;
  const char* pattern = "";
  int number = 0;
};

// The recording in progress; the recorder is no part of the world, so it keeps
// its state to itself and resetWorld leaves it alone. giflib hands its bytes to
// `pending`, which goes to the file after the header and after each picture, so
// a failed write is seen, with its reason, at the step that caused it.
struct Recording {
  GifFileType* gif = nullptr;
  NewFile file;
  bool started = false;  // its start line has been logged
  int width = 0, height = 0;
  float gathered = 0.0f;    // play time since the last picture
  int leftOut = 0;          // pictures skipped because the window changed size
  int writeError = 0;       // errno of a failed write, 0 while all went well
  std::int64_t frames = 0;  // frames drawn since it started, for the blinking mark
  std::vector<GifByteType> pending;
  std::vector<GifByteType> red, green, blue, indexes;
};
Recording recording;
bool finishAtExit = false;

// A recording that failed after it started, until the Ctrl+F12 press that was
// meant to stop it.
struct FailedRecording {
  std::string name, why;
};
std::optional<FailedRecording> failed;

bool ctrlHeld() { return IsKeyDown(KEY_LEFT_CONTROL) || IsKeyDown(KEY_RIGHT_CONTROL); }

// Creates, under its name, the file of the lowest number that names no existing
// file, counting from `first`, with the permissions of any file the user makes
// (0666 less the umask). When it cannot be created the log says why, and no
// number is used up.
std::optional<NewFile> createNumbered(const char* pattern, int first, const char* what) {
  for (int number = first; number <= lastNumber; ++number) {
    std::string name = TextFormat(pattern, number);
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) return NewFile{descriptor, std::move(name), false, pattern, number};
    if (errno != EEXIST) {
      TraceLog(LOG_WARNING, "SYSTEM: [%s] %s could not be created: %s", name.c_str(), what, std::strerror(errno));
      return std::nullopt;
    }
  }
  TraceLog(LOG_WARNING, "SYSTEM: %s could not be created: every name up to %s is taken", what,
           TextFormat(pattern, lastNumber));
  return std::nullopt;
}

// The lowest number from `first` under which nothing exists, not even a
// dangling symbolic link, found without making anything; past lastNumber when
// every name is taken. `error` is the errno of a name that could not be looked
// up, 0 when `number` is free.
struct FreeNumber {
  int number, error;
};
FreeNumber lowestFree(const char* pattern, int first) {
  for (int number = first; number <= lastNumber; ++number) {
    struct stat status {};
    if (fstatat(AT_FDCWD, TextFormat(pattern, number), &status, AT_SYMLINK_NOFOLLOW) == 0) continue;
    return {number, errno == ENOENT ? 0 : errno};
  }
  return {lastNumber + 1, 0};
}

std::string descriptorPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// An unnamed file in the working folder, or -1 with errno telling why. Its name
// comes through /proc/self/fd: where that is out of reach it could never get
// one, as where the file system cannot make unnamed files (EOPNOTSUPP).
int openUnnamed() {
  // A removed folder takes no new file, though some file systems still make an
  // unnamed one there: say so as creating one by name would.
  struct stat folder {};
  if (stat(".", &folder) == 0 && folder.st_nlink == 0) {
    errno = ENOENT;
    return -1;
  }
  const int descriptor = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (descriptor < 0) return -1;
  if (faccessat(AT_FDCWD, descriptorPath(descriptor).c_str(), F_OK, 0) == 0) return descriptor;
  close(descriptor);
  errno = EOPNOTSUPP;
  return -1;
}

// Begins the file of the lowest free number from `first`, unnamed where the
// folder allows, with the permissions of any file the user makes (0666 less the
// umask). When it cannot be begun the log says why, and no number is used up.
std::optional<NewFile> beginNumbered(const char* pattern, int first, const char* what) {
  const FreeNumber free = lowestFree(pattern, first);
  if (free.number > lastNumber) {
    TraceLog(LOG_WARNING, "SYSTEM: %s could not be created: every name up to %s is taken", what,
             TextFormat(pattern, lastNumber));
    return std::nullopt;
  }
  NewFile file{-1, TextFormat(pattern, free.number), true, pattern, free.number};
  int error = free.error;
  if (error == 0) {
    file.descriptor = openUnnamed();
    if (file.descriptor >= 0) return file;
    error = errno;
  }
  if (error == EOPNOTSUPP || error == EISDIR) return createNumbered(pattern, free.number, what);
  TraceLog(LOG_WARNING, "SYSTEM: [%s] %s could not be created: %s", file.name.c_str(), what, std::strerror(error));
  return std::nullopt;
}

// Closes a file this step began and could not complete, removing it if it has a
// name, keeping errno; returns why it could not be removed, or 0 when it is gone.
int discard(NewFile& file) {
  const int reason = errno;
  if (file.descriptor >= 0) close(file.descriptor);
  file.descriptor = -1;
  int notRemoved = 0;
  if (!file.unnamed && unlink(file.name.c_str()) != 0 && errno != ENOENT) notRemoved = errno;
  errno = reason;
  return notRemoved;
}

// Puts a whole file's bytes on the disk; one made under its name is then closed.
// False with errno set when that fails.
bool settle(NewFile& file) {
  if (fsync(file.descriptor) != 0) return false;
  if (file.unnamed) return true;
  return close(std::exchange(file.descriptor, -1)) == 0;
}

// Gives a settled unnamed file the lowest free name from the one it was meant to
// get and closes it: linkat never replaces a file made there meanwhile. False
// with errno set when it cannot be named.
bool giveName(NewFile& file) {
  if (!file.unnamed) return true;
  const std::string path = descriptorPath(file.descriptor);
  for (int number = file.number; number <= lastNumber; ++number) {
    const char* name = TextFormat(file.pattern, number);
    if (linkat(AT_FDCWD, path.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) {
      file.name = name;
      close(std::exchange(file.descriptor, -1));  // on the disk and named: nothing is left to fail
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

// Writes all of the bytes; false when a write fails, with errno telling why.
bool writeAll(int descriptor, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t count = write(descriptor, bytes, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = EIO;
      return false;
    }
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}

// Writes the bytes into a file this step began, names it and closes it; a file
// that could not be written whole is removed, and errno tells why.
bool fill(NewFile& file, const unsigned char* bytes, std::size_t size) {
  if (writeAll(file.descriptor, bytes, size) && settle(file) && giveName(file)) return true;
  discard(file);
  return false;
}

// The window as drawn so far in this frame; the frame's last draws are still in
// raylib's batch.
Image screenPicture() {
  rlDrawRenderBatchActive();
  return LoadImageFromScreen();
}

void takeScreenshot() {
  Image screen = screenPicture();
  int size = 0;
  unsigned char* png = ExportImageToMemory(screen, ".png", &size);
  UnloadImage(screen);
  if (png == nullptr) {
    TraceLog(LOG_WARNING, "SYSTEM: Screenshot could not be encoded");
    return;
  }
  if (std::optional<NewFile> file = beginNumbered("screenshot%03i.png", 0, "Screenshot")) {
    if (fill(*file, png, static_cast<std::size_t>(size))) {
      TraceLog(LOG_INFO, "SYSTEM: [%s] Screenshot taken successfully", file->name.c_str());
    } else {
      TraceLog(LOG_WARNING, "SYSTEM: [%s] Screenshot could not be saved: %s", file->name.c_str(), std::strerror(errno));
    }
  }
  MemFree(png);
}

// giflib's output: kept in memory until the next flush.
int keepBytes(GifFileType* /*gif*/, const GifByteType* bytes, int count) {
  try {
    recording.pending.insert(recording.pending.end(), bytes, bytes + count);
  } catch (const std::bad_alloc&) {
    recording.writeError = ENOMEM;
    return 0;  // giflib sees a failed write
  }
  return count;
}

// Writes what giflib has given so far into the file.
bool flush() {
  if (recording.writeError != 0) return false;
  if (!writeAll(recording.file.descriptor, recording.pending.data(), recording.pending.size())) {
    recording.writeError = errno;
    return false;
  }
  recording.pending.clear();
  return true;
}

// Why the step that just failed did: the failed write's reason, else giflib's.
std::string failureReason(int gifError) {
  if (recording.writeError != 0) return std::strerror(recording.writeError);
  return gifError != 0 ? GifErrorString(gifError) : "out of memory";
}

void endRecording() {
  recording.pending.clear();
  recording.pending.shrink_to_fit();
  recording.writeError = 0;
  recording.leftOut = 0;
  recording.started = false;
}

// Ends a recording whose file cannot be completed and removes the file, so that
// no broken GIF is left behind. Once it has started, the next Ctrl+F12 press is
// the one that would have stopped it; before, nothing is left to stop.
void fail(const char* step, const std::string& reason) {
  if (recording.gif != nullptr) {
    int ignored = 0;
    EGifCloseFile(recording.gif, &ignored);  // frees it; what it writes stays pending
    recording.gif = nullptr;
  }
  const bool started = recording.started;
  endRecording();
  const int notRemoved = discard(recording.file);
  const std::string outcome =
      notRemoved == 0 ? "was removed" : std::string("could not be removed (") + std::strerror(notRemoved) + ")";
  TraceLog(LOG_WARNING, "SYSTEM: [%s] Animated GIF recording failed while %s and %s: %s", recording.file.name.c_str(),
           step, outcome.c_str(), reason.c_str());
  if (started) failed = FailedRecording{recording.file.name, std::string("it failed while ") + step + ": " + reason};
}

// The Netscape extension that makes viewers play the recording in a loop.
bool putLoopForever(GifFileType* file) {
  static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType loop[] = {1, 0, 0};
  return EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(file, sizeof application, application) == GIF_OK &&
         EGifPutExtensionBlock(file, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(file) == GIF_OK;
}

// Quantises one screen picture to its own palette of 256 colours and appends it.
bool putPicture(const Image& screen) {
  const std::size_t pixels = static_cast<std::size_t>(recording.width) * static_cast<std::size_t>(recording.height);
  const auto* rgba = static_cast<const GifByteType*>(screen.data);
  recording.red.resize(pixels);
  recording.green.resize(pixels);
  recording.blue.resize(pixels);
  recording.indexes.resize(pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    recording.red[i] = rgba[4 * i];
    recording.green[i] = rgba[4 * i + 1];
    recording.blue[i] = rgba[4 * i + 2];
  }
  std::array<GifColorType, paletteSize> colours{};
  int colourCount = paletteSize;
  if (GifQuantizeBuffer(static_cast<unsigned>(recording.width), static_cast<unsigned>(recording.height), &colourCount,
                        recording.red.data(), recording.green.data(), recording.blue.data(), recording.indexes.data(),
                        colours.data()) == GIF_ERROR) {
    return false;
  }
  ColorMapObject* palette = GifMakeMapObject(paletteSize, colours.data());
  if (palette == nullptr) return false;
  const GraphicsControlBlock timing{DISPOSAL_UNSPECIFIED, false, pictureDelay, NO_TRANSPARENT_COLOR};
  GifByteType control[4];
  const std::size_t controlSize = EGifGCBToExtension(&timing, control);
  bool written =
      EGifPutExtension(recording.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(controlSize), control) == GIF_OK &&
      EGifPutImageDesc(recording.gif, 0, 0, recording.width, recording.height, false, palette) == GIF_OK;
  for (int y = 0; written && y < recording.height; ++y) {
    written = EGifPutLine(recording.gif, recording.indexes.data() + static_cast<std::size_t>(y * recording.width),
                          recording.width) == GIF_OK;
  }
  GifFreeMapObject(palette);
  return written;
}

// Adds what has been drawn so far in this frame.
void capture() {
  Image screen = screenPicture();
  // A window resized while recording no longer fits the file: its pictures are
  // skipped, and the log says so once and counts them at the end.
  if (screen.data == nullptr || screen.width != recording.width || screen.height != recording.height) {
    if (recording.leftOut++ == 0) {
      TraceLog(LOG_WARNING,
               "SYSTEM: [%s] Animated GIF recording leaves out pictures while the window is %dx%d, not the "
               "recording's %dx%d",
               recording.file.name.c_str(), screen.width, screen.height, recording.width, recording.height);
    }
    UnloadImage(screen);
    return;
  }
  const bool written = putPicture(screen) && flush();
  UnloadImage(screen);
  if (!written) fail("writing a picture", failureReason(recording.gif->Error));
}

void finish() {
  int error = 0;
  const bool closed = EGifCloseFile(recording.gif, &error) == GIF_OK;  // which writes the end
  recording.gif = nullptr;
  if (!closed || !flush()) {
    fail("writing its end", failureReason(error));
    return;
  }
  if (!settle(recording.file)) {
    fail("writing its end", std::strerror(errno));
    return;
  }
  if (!giveName(recording.file)) {
    fail("naming its file", std::strerror(errno));
    return;
  }
  if (recording.leftOut == 0) {
    TraceLog(LOG_INFO, "SYSTEM: Finish animated GIF recording: %s", recording.file.name.c_str());
  } else {
    TraceLog(LOG_INFO, "SYSTEM: Finish animated GIF recording: %s, %d picture%s left out: the window changed size",
             recording.file.name.c_str(), recording.leftOut, recording.leftOut == 1 ? "" : "s");
  }
  endRecording();
}

bool startFile() {
  std::optional<NewFile> created = beginNumbered("screenrec%03i.gif", 1, "Animated GIF recording");
  if (!created) return false;
  recording.file = std::move(*created);
  recording.width = GetRenderWidth();
  recording.height = GetRenderHeight();
  recording.gathered = 0.0f;
  recording.frames = 0;
  int error = 0;
  recording.gif = EGifOpen(nullptr, keepBytes, &error);
  if (recording.gif == nullptr) {
    fail("opening the file", failureReason(error));
    return false;
  }
  EGifSetGifVersion(recording.gif, true);
  if (EGifPutScreenDesc(recording.gif, recording.width, recording.height, 8, 0, nullptr) == GIF_ERROR ||
      !putLoopForever(recording.gif) || !flush()) {
    fail("writing the header", failureReason(recording.gif->Error));
    return false;
  }
  return true;
}

void start() {
  if (!startFile()) return;
  // A program that ends while recording still leaves a complete file.
  if (!finishAtExit) finishAtExit = std::atexit(endScreenCapture) == 0;
  recording.started = true;
  TraceLog(LOG_INFO, "SYSTEM: Start animated GIF recording: %s", recording.file.name.c_str());
  capture();  // the frame of the key press is the first picture
}

// Adds a picture each tenth of a second of play; a long frame gives one.
void keepRecording() {
  recording.gathered += GetFrameTime();
  if (recording.gathered < captureInterval) return;
  recording.gathered = std::fmod(recording.gathered, captureInterval);
  capture();
}

// A running recording blinks a mark in the bottom-left corner: shown for
// markBlinkFrames frames from the one that started it, then hidden as long.
void showRecording() {
  if (recording.gif == nullptr) return;
  if (recording.frames++ / markBlinkFrames % 2 != 0) return;
  const int height = GetScreenHeight();
  DrawCircle(30, height - 20, 10, MAROON);
  DrawText("GIF RECORDING", 50, height - 25, 10, RED);
}

void pressCtrlF12() {
  if (recording.gif != nullptr) {
    finish();
    failed.reset();  // this press was the one that stopped it, failed or not
  } else if (failed) {
    TraceLog(LOG_INFO, "SYSTEM: [%s] Animated GIF recording had already ended: %s", failed->name.c_str(),
             failed->why.c_str());
    failed.reset();
  } else {
    start();  // which takes the recording's first picture
  }
}
}  // namespace

void updateScreenCapture() {
  if (IsKeyPressed(KEY_F12) && ctrlHeld()) {
    pressCtrlF12();
  } else {
    if (IsKeyPressed(KEY_F12)) takeScreenshot();
    if (recording.gif != nullptr) keepRecording();
  }
  showRecording();  // after this frame's pictures, so that none of them shows it
}

void endScreenCapture() {
  if (recording.gif != nullptr) finish();
}
