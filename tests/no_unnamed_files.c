// Preloaded into the game to make its working folder one that cannot hold
// unnamed files, as on file systems without O_TMPFILE: such an open fails with
// EOPNOTSUPP, every other open is passed on to the kernel.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/syscall.h>
#include <unistd.h>

static int openIn(int folder, const char* path, int flags, va_list args) {
  const int unnamed = (flags & O_TMPFILE) == O_TMPFILE;
  const mode_t mode = (flags & O_CREAT) || unnamed ? va_arg(args, mode_t) : 0;
  if (unnamed) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return (int)syscall(SYS_openat, folder, path, flags, mode);
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int result = openIn(AT_FDCWD, path, flags, args);
  va_end(args);
  return result;
}

int openat(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int result = openIn(folder, path, flags, args);
  va_end(args);
  return result;
}

// The large-file names are the same functions.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));
