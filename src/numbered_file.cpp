// Numbered files written whole: a new file takes the lowest free number and
// never replaces one. It is written unnamed and named only once whole and on the
// disk; where the folder cannot hold unnamed files or /proc/self/fd is out of
// reach, it is made under its name at once and removed if it cannot be completed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "tarnwick.h"

namespace {
constexpr int lastNumber = 999999;

void warnEveryNameTaken(const char* pattern, const char* what) {
  TraceLog(LOG_WARNING, "SYSTEM: %s could not be created: every name up to %s is taken", what,
           TextFormat(pattern, lastNumber));
}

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
  warnEveryNameTaken(pattern, what);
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
}  // namespace

// Unnamed where the folder allows, else made under its name at once.
std::optional<NewFile> beginNumbered(const char* pattern, int first, const char* what) {
  const FreeNumber free = lowestFree(pattern, first);
  if (free.number > lastNumber) {
    warnEveryNameTaken(pattern, what);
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

int discard(NewFile& file) {
  const int reason = errno;
  if (file.descriptor >= 0) close(file.descriptor);
  file.descriptor = -1;
  int notRemoved = 0;
  if (!file.unnamed && unlink(file.name.c_str()) != 0 && errno != ENOENT) notRemoved = errno;
  errno = reason;
  return notRemoved;
}

bool settle(NewFile& file) {
  if (fsync(file.descriptor) != 0) return false;
  if (file.unnamed) return true;
  return close(std::exchange(file.descriptor, -1)) == 0;
}

// linkat never replaces a file made there meanwhile: a taken name moves it on to the next.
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

bool fill(NewFile& file, const unsigned char* bytes, std::size_t size) {
  if (writeAll(file.descriptor, bytes, size) && settle(file) && giveName(file)) return true;
  discard(file);
  return false;
}
