// F12 saves a screenshot of the window (screenshot000.png, ...) and Ctrl+F12
// starts or finishes a GIF recording of it (screenrec001.gif, ...), both in the
// working directory. A new file takes the lowest free number and is created
// exclusively, so no earlier picture or recording is ever replaced; one that
// cannot be written whole is removed, so no broken file is left either.
#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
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

// A file this step created, open for writing until its descriptor is -1.
struct NewFile {
  int descriptor;
  std::string name;
};

// The recording in progress; the recorder is no part of the world, so it keeps
// its state to itself and resetWorld leaves it alone. giflib hands its bytes to
// `pending`, which goes to the file after the header and after each picture, so
// a failed write is seen, with its reason, at the step that caused it.
struct Recording {
  GifFileType* gif = nullptr;
  NewFile file{-1, ""};
  int width = 0, height = 0;
  float gathered = 0.0f;  // play time since the last picture
  int leftOut = 0;        // pictures skipped because the window changed size
  int writeError = 0;     // errno of a failed write, 0 while all went well
  std::vector<GifByteType> pending;
  std::vector<GifByteType> red, green, blue, indexes;
};
Recording recording;
bool finishAtExit = false;

// A recording that failed, until the Ctrl+F12 press that was meant to stop it.
struct FailedRecording {
  std::string name, why;
};
std::optional<FailedRecording> failed;

bool ctrlHeld() { return IsKeyDown(KEY_LEFT_CONTROL) || IsKeyDown(KEY_RIGHT_CONTROL); }

// Creates the file of the lowest number that names no existing file, counting
// from `first`, with the permissions of any file the user makes (0666 less the
// umask). When it cannot be created the log says why, and no number is used up.
std::optional<NewFile> createNumbered(const char* pattern, int first, const char* what) {
  constexpr int lastNumber = 999999;
  for (int number = first; number <= lastNumber; ++number) {
    std::string name = TextFormat(pattern, number);
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) return NewFile{descriptor, std::move(name)};
    if (errno != EEXIST) {
      TraceLog(LOG_WARNING, "SYSTEM: [%s] %s could not be created: %s", name.c_str(), what, std::strerror(errno));
      return std::nullopt;
    }
  }
  TraceLog(LOG_WARNING, "SYSTEM: %s could not be created: every name up to %s is taken", what,
           TextFormat(pattern, lastNumber));
  return std::nullopt;
}

// Closes and removes a file this step created and could not complete, keeping
// errno; returns why it could not be removed, or 0 when it is gone.
int discard(NewFile& file) {
  const int reason = errno;
  if (file.descriptor >= 0) close(file.descriptor);
  file.descriptor = -1;
  const int notRemoved = unlink(file.name.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  errno = reason;
  return notRemoved;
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

// Writes the bytes into a file this step created and closes it; a file that
// could not be written whole is removed, and errno tells why.
bool fill(NewFile& file, const unsigned char* bytes, std::size_t size) {
  if (!writeAll(file.descriptor, bytes, size)) {
    discard(file);
    return false;
  }
  const int closed = close(std::exchange(file.descriptor, -1));
  if (closed == 0) return true;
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
  if (std::optional<NewFile> file = createNumbered("screenshot%03i.png", 0, "Screenshot")) {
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
}

// Ends a recording whose file cannot be completed and removes the file, so that
// no broken GIF is left behind; the next Ctrl+F12 press is then the one that
// would have stopped it.
void fail(const char* step, const std::string& reason) {
  if (recording.gif != nullptr) {
    int ignored = 0;
    EGifCloseFile(recording.gif, &ignored);  // frees it; what it writes stays pending
    recording.gif = nullptr;
  }
  endRecording();
  const int notRemoved = discard(recording.file);
  const std::string outcome =
      notRemoved == 0 ? "was removed" : std::string("could not be removed (") + std::strerror(notRemoved) + ")";
  TraceLog(LOG_WARNING, "SYSTEM: [%s] Animated GIF recording failed while %s and %s: %s", recording.file.name.c_str(),
           step, outcome.c_str(), reason.c_str());
  failed = FailedRecording{recording.file.name, std::string("it failed while ") + step + ": " + reason};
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
  if (close(std::exchange(recording.file.descriptor, -1)) != 0) {
    fail("writing its end", std::strerror(errno));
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
  std::optional<NewFile> created = createNumbered("screenrec%03i.gif", 1, "Animated GIF recording");
  if (!created) return false;
  recording.file = std::move(*created);
  recording.width = GetRenderWidth();
  recording.height = GetRenderHeight();
  recording.gathered = 0.0f;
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
  TraceLog(LOG_INFO, "SYSTEM: Start animated GIF recording: %s", recording.file.name.c_str());
  capture();  // the frame of the key press is the first picture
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
    return;
  }
  if (IsKeyPressed(KEY_F12)) takeScreenshot();
  if (recording.gif == nullptr) return;
  recording.gathered += GetFrameTime();
  if (recording.gathered < captureInterval) return;
  recording.gathered = std::fmod(recording.gathered, captureInterval);  // a long frame gives one picture
  capture();
}

void endScreenCapture() {
  if (recording.gif != nullptr) finish();
}
