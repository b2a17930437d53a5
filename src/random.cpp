// The program's one random generator: xoshiro256++ seeded through SplitMix64,
// the draws every concern takes from it, and its seeding from the operating
// system's random source at start-up.
#include <execinfo.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tarnwick.h"

namespace {
std::uint64_t splitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

__extension__ typedef unsigned __int128 Wide;  // for the full 64x64 product

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Writes the calls that led here to standard error.
void writeCallTrace() {
  std::array<void*, 32> frames{};
  const int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
  backtrace_symbols_fd(frames.data(), depth, 2);
}
}  // namespace

void seedRandom(std::uint64_t seed) {
  std::uint64_t state = seed;
  for (std::uint64_t& word : rng) word = splitMix64(state);
}

std::uint64_t randomNext() {
  const std::uint64_t result = rotl(rng[0] + rng[3], 23) + rng[0];
  const std::uint64_t t = rng[1] << 17;
  rng[2] ^= rng[0];
  rng[3] ^= rng[1];
  rng[1] ^= rng[2];
  rng[0] ^= rng[3];
  rng[2] ^= t;
  rng[3] = rotl(rng[3], 45);
  return result;
}

float randomFloat() {
  // The top 24 bits, scaled: every value is exact and below 1.
  return static_cast<float>(randomNext() >> 40) * 0x1.0p-24f;
}

bool randomBool() { return (randomNext() >> 63) != 0; }

std::int64_t randomIntAtMost(std::int64_t lo, std::int64_t hi) {
  if (lo > hi) fatal("randomIntAtMost with lo above hi");
  const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
  if (span == 0) return static_cast<std::int64_t>(randomNext());  // the whole 64-bit range
  // Lemire's multiply-and-reject: unbiased over span values.
  const std::uint64_t threshold = (0 - span) % span;
  for (;;) {
    const Wide product = static_cast<Wide>(randomNext()) * span;
    if (static_cast<std::uint64_t>(product) >= threshold) {
      return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + static_cast<std::uint64_t>(product >> 64));
    }
  }
}

Status initRandom() {
  std::array<unsigned char, 8> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      std::fprintf(stderr, "random source failed: errno %d: %s\n", err, std::strerror(err));
      std::fflush(stderr);
      writeCallTrace();
      return raise(ErrorCode::Unexpected);
    }
    got += static_cast<std::size_t>(n);
  }
  rngSeed = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) rngSeed |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  seedRandom(rngSeed);
  return {};
}
