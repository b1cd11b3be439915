#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "common/SystemColors.h"

namespace zova {
class TMetaSkinBox;
}

namespace zova::test {

// A small picture with distinct pixels (w × h, opaque).
QImage PatternImage(int w, int h);
// Every field of `box` set away from its default, class by class; pictures
// in the formats of `formats` (TPictureFormat indexes, used in turn).
void Populate(TMetaSkinBox& box, const std::vector<int>& formats);
// The formats this build can write (and so read back).
std::vector<int> WritableFormats();
// Lines of a text, as a box reads them.
std::vector<std::string> Lines(const std::string& text);
// The colour of a pixel (red in the lowest byte).
TColor At(const QImage& image, int x, int y);

// Collects the messages shown while it lives.
class MessageCatcher {
 public:
  MessageCatcher();
  ~MessageCatcher();
  std::vector<std::string> messages;
};

}  // namespace zova::test
