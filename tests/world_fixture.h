// A fresh world for every test: all globals at their initial values, the arena
// on the heap, and the generator seeded with a fixed number.
#pragma once

#include <gtest/gtest.h>

#include "tarnwick.h"

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    seedRandom(20261217);
  }
  void TearDown() override { resetWorld(); }
};
