// Preloaded into the game to make the operating system's random source fail.
#include <errno.h>
#include <sys/types.h>

ssize_t getrandom(void* buffer, size_t length, unsigned int flags) {
  (void)buffer;
  (void)length;
  (void)flags;
  errno = EIO;
  return -1;
}
