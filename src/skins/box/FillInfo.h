#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/SystemColors.h"
#include "skins/box/BitmapCanvas.h"
#include "skins/box/GradientInfo.h"
#include "skins/box/SkinPicture.h"

namespace zova {

class TSkinBoxReader;
class TSkinBoxWriter;

// Fill styles.
enum TFillStyle : uint8_t {
  fillColor = 0,     // background colour with a brush style
  fillGradient = 1,  // a gradient
  fillPicture = 2,   // an embedded picture
  fillNone = 3,      // transparent
};
constexpr int kFillStyleCount = 4;

// How a picture fills: stretched ("Etiré") or tiled ("Mosaïque").
enum TFillMethod : uint8_t {
  fmStretched = 0,
  fmTiled = 1,
};

// One fill of a skin box (the main fill, or a button state's fill), stored
// under a prefix ("MainFill", "SelectFill", ...).
class TFillInfo {
 public:
  uint8_t FillStyle = fillColor;
  TColor BgColor = clBtnFace;
  uint8_t BgStyle = bsSolid;  // a TBrushStyle
  std::unique_ptr<TSkinPicture> Picture;
  std::string PictureFormat;  // a TPictureFormat name
  uint8_t FillMethod = fmStretched;
  std::string FileName;    // where the picture was taken from
  std::string PictureKey;  // MD5 digest of the picture's bytes
  TGradientInfo Gradient;

  TFillInfo() = default;
  explicit TFillInfo(uint8_t fillStyle) : FillStyle(fillStyle) {}
  TFillInfo(const TFillInfo& other) { *this = other; }
  TFillInfo& operator=(const TFillInfo& other);
  TFillInfo(TFillInfo&&) = default;
  TFillInfo& operator=(TFillInfo&&) = default;

  // Copies a fill; the picture only when the keys differ or `source` has no
  // key (an equal key means an equal picture).
  void Assign(const TFillInfo& source);

  // Sets a picture made elsewhere (an editor, a control) and its key.
  void SetPicture(std::unique_ptr<TSkinPicture> picture);

  // Writes ".FillStyle" and the keys of that style after `prefix`. A picture
  // that cannot be encoded is reported (naming `boxName`) and its ".BgImg"
  // key left out.
  void Save(TSkinBoxWriter& writer, std::string_view prefix, std::string_view boxName) const;
  // Reads them; a missing or bad key keeps the current value. A picture that
  // does not decode is reported and leaves the fill without picture.
  void Load(const TSkinBoxReader& reader, std::string_view prefix, std::string_view boxName);

  // Converts the picture to the class named by PictureFormat, which is then
  // written as the table names it; false when the name is unknown or the
  // conversion fails (the picture then stays as it was).
  bool PrepareSave(std::string* error = nullptr);
};

// The MD5 key of a picture's bytes (empty when it cannot be encoded).
std::string PictureKeyOf(const TSkinPicture& picture);

}  // namespace zova
