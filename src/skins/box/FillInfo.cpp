/*
 * Reads and writes one fill (a plain colour, a gradient or a picture) as key/value lines under a
 * caller-given prefix, and only the keys of the current FillStyle are touched. Pictures are stored
 * as the hex of their encoded bytes. PictureKey holds the MD5 of those bytes, so that Assign can
 * skip copying a picture both fills already hold. PrepareSave is meant to run before Save: it
 * settles PictureFormat and converts the picture, so the format name written matches the bytes
 * that follow it.
 */
#include "skins/box/FillInfo.h"

#include <cstdio>
#include <initializer_list>

#include "common/FunLib.h"
#include "common/Translate.h"
#include "common/UserMessage.h"
#include "net/Md5.h"
#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

namespace {

constexpr const char* kMessageCaption = "ZOVA";

// No separator is added; callers pass keys that start with ".", so "MainFill" and ".FillStyle"
// give "MainFill.FillStyle".
std::string Key(std::string_view prefix, std::string_view key) {
  std::string text(prefix);
  text += key;
  return text;
}

// Each byte becomes two uppercase digits, high nibble first, so a byte of value 0xA5 gives "A5"
// and n bytes give 2n characters.
std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(bytes.size() * 2, '0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    text[2 * i] = kDigits[b >> 4];
    text[2 * i + 1] = kDigits[b & 15];
  }
  return text;
}

// The complete pairs of hexadecimal digits, up to the first character that
// is not one.
std::string FromHex(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 2);
  // The `i + 1 < size` test drops a trailing lone digit, so "A5F" yields one byte; a negative
  // HexDigitValue ends the decode at that pair.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexDigitValue(text[i]), low = HexDigitValue(text[i + 1]);
    if (high < 0 || low < 0) break;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// `format` with each "%s" replaced by the next of `values`.
std::string Format(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string text;
  auto next = values.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // A "%s" left over after the values run out is copied as-is, and surplus values are ignored:
    // "%s-%s" with one value "a" gives "a-%s".
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next != values.end()) {
      text += *next++;
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

}  // namespace

// The key is empty whenever the picture cannot produce its bytes.
std::string PictureKeyOf(const TSkinPicture& picture) {
  std::string_view bytes;
  std::string error;
  if (!picture.Bytes(bytes, error)) return {};
  return Md5Hex(bytes);
}

TFillInfo& TFillInfo::operator=(const TFillInfo& other) {
  if (this == &other) return *this;
  FillStyle = other.FillStyle;
  BgColor = other.BgColor;
  BgStyle = other.BgStyle;
  // Picture is a unique_ptr, so each copy gets its own TSkinPicture.
  Picture = other.Picture ? std::make_unique<TSkinPicture>(*other.Picture) : nullptr;
  PictureFormat = other.PictureFormat;
  FillMethod = other.FillMethod;
  FileName = other.FileName;
  PictureKey = other.PictureKey;
  Gradient = other.Gradient;
  return *this;
}

void TFillInfo::Assign(const TFillInfo& source) {
  if (this == &source) return;
  FillStyle = source.FillStyle;
  BgColor = source.BgColor;
  BgStyle = source.BgStyle;
  // The picture is copied when the source has no key, when the keys differ, or when exactly one
  // side has a picture. Equal non-empty keys with pictures on both sides, or on neither, keep this
  // fill's own picture object.
  if (source.PictureKey.empty() || source.PictureKey != PictureKey || !Picture != !source.Picture)
    Picture = source.Picture ? std::make_unique<TSkinPicture>(*source.Picture) : nullptr;
  PictureFormat = source.PictureFormat;
  FillMethod = source.FillMethod;
  FileName = source.FileName;
  PictureKey = source.PictureKey;
  Gradient = source.Gradient;
}

void TFillInfo::SetPicture(std::unique_ptr<TSkinPicture> picture) {
  Picture = std::move(picture);
  // The key is always recomputed from the new picture's bytes, and cleared for a null picture.
  PictureKey = Picture ? PictureKeyOf(*Picture) : std::string();
}

void TFillInfo::Save(TSkinBoxWriter& writer, std::string_view prefix,
                     std::string_view boxName) const {
  // FillStyle is always written; fillNone and any other value write nothing more.
  writer.Int(Key(prefix, ".FillStyle"), FillStyle);
  switch (FillStyle) {
    case fillColor:
      writer.Color(Key(prefix, ".BgColor"), BgColor);
      writer.Int(Key(prefix, ".BgStyle"), BgStyle);
      break;
    case fillGradient: {
      const std::string g = Key(prefix, ".GradientInfo");
      writer.Color(g + ".ColorBegin", Gradient.ColorBegin);
      writer.Color(g + ".ColorEnd", Gradient.ColorEnd);
      writer.Bool(g + ".Reverse", Gradient.Reverse);
      writer.Int(g + ".Rotation", Gradient.Rotation);
      writer.Int(g + ".Shift", Gradient.Shift);
      writer.Int(g + ".Style", Gradient.Style);
      writer.Bool(g + ".UseSysColors", Gradient.UseSysColors);
      writer.Int(g + ".Width", Gradient.Width);
      writer.Int(g + ".Height", Gradient.Height);
      break;
    }
    case fillPicture: {
      writer.Int(Key(prefix, ".BgImgFillMethod"), FillMethod);
      // The format written is always the class of the bytes that follow, so
      // the picture reads back whatever the format field asked for.
      writer.String(Key(prefix, ".BgImgExtFormat"),
                    Picture ? std::string_view(Picture->FormatName()) : PictureFormat);
      writer.String(Key(prefix, ".BgImgFilename"), FileName);
      if (Picture) {
        std::string_view bytes;
        std::string error;
        const std::string key = Key(prefix, ".BgImg");
        // When encoding fails the ".BgImg" key is left out and the user is told, but the other
        // keys have already been written.
        if (Picture->Bytes(bytes, error)) {
          writer.String(key, ToHex(bytes));
        } else {
          TUserMessage::Show(std::string(Tr("Erreur lors de la sauvegarde de l'image ")) + "\"" +
                                 key + "\"" + Tr(" de la skinbox ") + std::string(boxName),
                             kMessageCaption);
        }
      }
      break;
    }
    default:
      break;
  }
}

void TFillInfo::Load(const TSkinBoxReader& reader, std::string_view prefix,
                     std::string_view boxName) {
  // FillStyle is read first and bounded to 0..3, because it decides which keys are read next.
  reader.Int(Key(prefix, ".FillStyle"), FillStyle, 0, kFillStyleCount - 1);
  switch (FillStyle) {
    case fillColor:
      reader.Color(Key(prefix, ".BgColor"), BgColor);
      reader.Int(Key(prefix, ".BgStyle"), BgStyle, 0, kBrushStyleCount - 1);
      break;
    case fillGradient: {
      const std::string g = Key(prefix, ".GradientInfo");
      reader.Color(g + ".ColorBegin", Gradient.ColorBegin);
      reader.Color(g + ".ColorEnd", Gradient.ColorEnd);
      reader.Bool(g + ".Reverse", Gradient.Reverse);
      reader.Int(g + ".Rotation", Gradient.Rotation, -100, 100);
      reader.Int(g + ".Shift", Gradient.Shift, -100, 100);
      reader.Int(g + ".Style", Gradient.Style, 0, kGradientStyleCount - 1);
      reader.Bool(g + ".UseSysColors", Gradient.UseSysColors);
      reader.Int(g + ".Width", Gradient.Width);
      reader.Int(g + ".Height", Gradient.Height);
      break;
    }
    case fillPicture: {
      reader.Int(Key(prefix, ".BgImgFillMethod"), FillMethod);
      reader.String(Key(prefix, ".BgImgExtFormat"), PictureFormat);
      reader.String(Key(prefix, ".BgImgFilename"), FileName);
      const std::string key = Key(prefix, ".BgImg");
      std::string hex;
      // With no ".BgImg" key, the current picture and key stay as they are. A key that is present,
      // even an empty one, clears both first.
      if (!reader.String(key, hex)) break;
      Picture.reset();
      PictureKey.clear();
      // An empty value leaves the fill without a picture and shows no message.
      if (hex.empty()) break;
      std::string error = Tr("format inconnu");
      // For an unknown format name, FromBytes is never called, so `picture` stays null and the
      // message shows the "format inconnu" error.
      const int format = TPictureFormat::Find(PictureFormat);
      std::unique_ptr<TSkinPicture> picture;
      if (format >= 0) picture = TSkinPicture::FromBytes(FromHex(hex), format, error);
      if (!picture) {
        TUserMessage::Show(Format(Tr("Echec de chargement de l'image de la skinbox %s (format %s, "
                                     "clé [%s])\n\r\n\rErreur renvoyée : "),
                                  {boxName, PictureFormat, key}) +
                               "\"" + error + "\"",
                           kMessageCaption);
        break;
      }
      // SetPicture derives PictureKey from the decoded picture, not from the hex text.
      SetPicture(std::move(picture));
      break;
    }
    default:
      break;
  }
}

bool TFillInfo::PrepareSave(std::string* error) {
  if (!Picture) return true;
  const int format = TPictureFormat::Find(PictureFormat);
  if (format < 0) {
    if (error) *error = "format d'image inconnu \"" + PictureFormat + "\"";
    return false;
  }
  // The name is rewritten to the table's own spelling of the matched format.
  PictureFormat = TPictureFormat::Name(format);
  if (!Picture || Picture->Format() == format) return true;
  std::string why;
  if (!Picture->ConvertTo(format, why)) {
    if (error) *error = why;
    return false;
  }
  // Conversion changes the bytes, so the key is recomputed; otherwise Assign would take the
  // converted picture for the old one.
  PictureKey = PictureKeyOf(*Picture);
  return true;
}

}  // namespace zova
