// Artwork: one picture of a character, named by the style it shows ("default", "silhouette",
// "angry", ...).
//
// The view models know pictures by style name only. What a picture is (a texture, a file path,
// an index into an atlas) is the presentation's business: it fills `picture` with a handle of
// its own when it loads the scene's art, and reads it back through GetArtwork. Until then the
// handle is whatever the content database gave (possibly empty).
#pragma once

#include <string>

namespace ZeltViewModel {

// An opaque handle of the presentation's (a path or a key of its picture store).
using PictureHandle = std::string;

struct Artwork {
  std::string name;  // the style
  PictureHandle picture;
  bool operator==(const Artwork&) const = default;
};

}  // namespace ZeltViewModel
