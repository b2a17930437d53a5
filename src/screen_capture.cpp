// F12 saves a screenshot of the window (screenshot000.png, ...) and Ctrl+F12
// starts or finishes a GIF recording of it (screenrec001.gif, ...), both in the
// working directory; a blinking mark shows while a recording runs. Each file is
// numbered, written whole and named by the file layer (numbered_file.cpp).
#include <gif_lib.h>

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
constexpr int markBlinkFrames = 15;  // frames the recording mark is shown, then hidden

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
