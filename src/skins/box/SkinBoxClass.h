#pragma once

#include <memory>
#include <string_view>

namespace zova {

class TMetaSkinBox;

// The class of a skin box, as the registry and the text form ("Type") name
// it: its name, its base class and a factory of fresh (reset) boxes.
class TSkinBoxClass {
 public:
  using TFactory = std::unique_ptr<TMetaSkinBox> (*)();

  TSkinBoxClass(const char* name, const TSkinBoxClass* parent, TFactory factory)
      : name_(name), parent_(parent), factory_(factory) {}
  TSkinBoxClass(const TSkinBoxClass&) = delete;
  TSkinBoxClass& operator=(const TSkinBoxClass&) = delete;

  const char* Name() const { return name_; }
  const TSkinBoxClass* Parent() const { return parent_; }
  std::unique_ptr<TMetaSkinBox> Create() const { return factory_(); }
  // True for this class and its descendants.
  bool InheritsFrom(const TSkinBoxClass& ancestor) const {
    for (const TSkinBoxClass* c = this; c; c = c->parent_)
      if (c == &ancestor) return true;
    return false;
  }

 private:
  const char* name_;
  const TSkinBoxClass* parent_;
  TFactory factory_;
};

// Every skin box class, base classes first (for tools that list or create
// any of them by name).
const TSkinBoxClass* const* AllSkinBoxClasses(size_t& count);
// The class of that name (compared without regard to case), or none.
const TSkinBoxClass* FindSkinBoxClass(std::string_view name);

}  // namespace zova

// In a skin box class's declaration: its class object.
#define ZOVA_SKIN_BOX_CLASS()                               \
 public:                                                    \
  static const ::zova::TSkinBoxClass& StaticClass();        \
  const ::zova::TSkinBoxClass& ClassType() const override { \
    return StaticClass();                                   \
  }                                                         \
                                                            \
 private:

// In its source file.
#define ZOVA_DEFINE_SKIN_BOX_CLASS(Class, Parent)                                             \
  const ::zova::TSkinBoxClass& Class::StaticClass() {                                         \
    static const ::zova::TSkinBoxClass kClass(                                                \
        #Class, &Parent::StaticClass(),                                                       \
        []() -> std::unique_ptr<::zova::TMetaSkinBox> { return std::make_unique<Class>(); }); \
    return kClass;                                                                            \
  }
