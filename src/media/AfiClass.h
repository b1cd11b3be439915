#pragma once

#include <cstdint>
#include <memory>

namespace zova {

class TAudioFileInfo;

// The kind of playable thing an information class describes (`AudioType`).
enum class TAudioType : uint8_t {
  Generic = 0,      // TAudioFileInfo itself
  Sample = 1,       // TAudioFileSample and descendants
  TrackerSong = 2,  // TAudioFileTrackerSong and descendants
  PlayList = 3,     // TAudioFilePlayList and descendants
  Net = 4,          // TAudioFileNet and descendants
  Radio = 5,        // TAudioNetRadio and descendants
};

// "Audio generique", "Audio sample", "Tracker song", "Playlist", "Http file",
// "Radio".
const char* AudioTypeText(TAudioType type);

// A class of the TAudioFileInfo family as a value: what the format registry,
// the classifier and the drivers' format tables hold where a class reference
// is needed. Each information class has exactly one, answered by its static
// `Class()` and by the virtual `GetClass()` of its objects:
//
//   // in the header, inside class TAfiWAV : public TAudioFileSample
//   static const TAfiClass& Class();
//   const TAfiClass& GetClass() const override { return Class(); }
//
//   // in the source
//   const TAfiClass& TAfiWAV::Class() {
//     static const TAfiClass cls("TAfiWAV", &TAudioFileSample::Class(),
//                                &MakeAudioFileInfo<TAfiWAV>);
//     return cls;
//   }
//
// Abstract classes pass no factory.
class TAfiClass {
 public:
  using Factory = std::unique_ptr<TAudioFileInfo> (*)();

  // A class that takes its audio type from its base.
  TAfiClass(const char* name, const TAfiClass* base, Factory create = nullptr)
      : name_(name),
        base_(base),
        type_(base ? base->type_ : TAudioType::Generic),
        create_(create) {}
  // The first class of a family, which sets the audio type.
  TAfiClass(const char* name, const TAfiClass* base, TAudioType type, Factory create = nullptr)
      : name_(name), base_(base), type_(type), create_(create) {}
  TAfiClass(const TAfiClass&) = delete;
  TAfiClass& operator=(const TAfiClass&) = delete;

  const char* Name() const { return name_; }
  const TAfiClass* Base() const { return base_; }
  TAudioType AudioType() const { return type_; }
  bool IsAbstract() const { return create_ == nullptr; }

  // True when this class is `ancestor` or descends from it.
  bool InheritsFrom(const TAfiClass& ancestor) const;

  // A new, empty information object of this class; none for abstract classes.
  std::unique_ptr<TAudioFileInfo> Create() const;

 private:
  const char* name_;
  const TAfiClass* base_;
  TAudioType type_;
  Factory create_;
};

template <class T>
std::unique_ptr<TAudioFileInfo> MakeAudioFileInfo() {
  return std::make_unique<T>();
}

}  // namespace zova
