// GIF files read back with giflib: whole, with every picture in memory, and
// closed when the handle goes.
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// The GIF with all its pictures, or null when giflib cannot read it whole;
// `why` then says why.
inline GifFile loadGif(const std::string& path, std::string* why = nullptr) {
  int error = 0;
  GifFile gif(DGifOpenFileName(path.c_str(), &error));
  if (gif && DGifSlurp(gif.get()) == GIF_OK) return gif;
  if (why != nullptr) *why = GifErrorString(gif ? gif->Error : error);
  return nullptr;
}

// As loadGif; a GIF that cannot be read fails the test.
inline GifFile readGif(const std::string& path) {
  std::string why;
  GifFile gif = loadGif(path, &why);
  if (!gif) ADD_FAILURE() << path << ": " << why;
  return gif;
}
