#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/xml/WideAttribute.h"
#include "common/xml/xdataValue.h"

namespace zova {

class TxdataDocument;
class TxmlParser;

// Deepest element nesting the tree builds (parsing, includes and path
// creation stop with an error beyond it).
inline constexpr int kMaxXmlDepth = 256;

// An element: name, attributes and an ordered list of owned children
// (elements, text, CDATA sections, comments).
//
// Attributes are kept in insertion order. In 8-bit mode (documents read from
// 8-bit text or made in memory) attribute names are looked up without regard
// to ASCII case and "@?" lists each as name="value"; in wide mode (documents
// read from UTF-16) lookups are exact and "@?" lists the bare value.
//
// Paths: steps separated by "/", relative to this node; every step but the
// last selects an element ("name", "name[@attr=\"v\"]", "name[n]",
// "name[last()]", ".", ".."); the last one may also be "text()", "@name",
// "@?" (all attributes), "@*" (delete only) or "?" (the element children).
class TxdataNode : public TxdataValue {
 public:
  enum : uint8_t { kWideAttributes = 1 };

  explicit TxdataNode(std::string name = {});
  TxdataNode(std::string name, std::string_view text);
  TxdataNode(std::string name, const char* text);
  TxdataNode(std::string name, const TxDateTime& t);
  TxdataNode(std::string name, double x);
  TxdataNode(std::string name, long long n);
  TxdataNode(std::string name, int n);
  ~TxdataNode() override;

  bool IsNode() const override { return true; }

  std::string GetUTF8Text() const override;
  std::string GetRawText() const override;
  // Typed getters need the matching kind, else "XML DATA Type mismatch".
  TxDateTime AsDateTime() const override;
  std::string GetXMLText() const override;
  std::string GetText() const override;
  double AsFloat() const override;
  long long AsInteger() const override;
  // Typed setters replace every child by one value of their kind.
  void SetUTF8Text(std::string_view bytes) override;
  void SetCDATA(std::string_view text) override;
  void SetDateTime(const TxDateTime& t) override;
  void SetXMLText(std::string_view text) override;
  void SetText(std::string_view text) override;
  void SetFloat(double x) override;
  void SetInteger(long long n) override;
  void AppendOuterXML(std::string& out) const override;
  void AppendInnerXML(std::string& out) const override;
  // Parses text as an XML fragment into this element: it takes the name of
  // the fragment's root, its attributes when it has any, and its content.
  // The fragment is read in full first: a parse error raises and leaves the
  // element as it was.
  void LoadFromXMLString(std::string_view text) override;
  // Removes every non-element child.
  void ClearText() override;

  // 0 when either node lacks an element child named childName, else the
  // ordinal comparison of their texts (negated when not ascending).
  int CompareByChild(const TxdataNode& other, std::string_view childName, bool ascending) const;
  // The nearest document among this node and its ancestors.
  TxdataDocument* GetDocument();
  // Content the tree does not keep (declarations, document types, top-level
  // text); a document keeps its document type.
  virtual void HandleOtherNode(TxmlParser& parser);
  // Loads the parser's nodes into this node (see the file's loading rules).
  void LoadFromParser(TxmlParser& parser);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  uint8_t ModeFlags() const { return modeFlags_; }
  void SetModeFlags(uint8_t flags) { modeFlags_ = flags; }
  bool WideAttributes() const { return modeFlags_ & kWideAttributes; }

  // Attributes. GetAttribute is empty when absent; SetAttribute changes the
  // first match (taking the name as given), appends a missing one, and
  // deletes the attribute when the value is empty; AddAttribute appends.
  const std::vector<TWideAttribute>& Attributes() const { return attributes_; }
  bool HasAttribute(std::string_view name) const;
  std::string GetAttribute(std::string_view name) const;
  void SetAttribute(std::string_view name, std::string_view value);
  void AddAttribute(std::string name, std::string value);
  void DeleteAttribute(std::string_view name);  // "*" deletes all
  void ClearAttributes() { attributes_.clear(); }

  // Children.
  const std::vector<std::unique_ptr<TxdataValue>>& Children() const { return children_; }
  TxdataNode& AddChild(std::unique_ptr<TxdataNode> node);
  void ClearChildren();
  void DeleteChildElements();
  // The first element child named name (trimmed), or none.
  TxdataNode* ChildByName(std::string_view name) const;
  void AddText(std::string_view text);
  void AddXMLText(std::string_view text);
  void AddCDATA(std::string_view text);
  void AddComment(std::string_view text);
  void AddUTF8Text(std::string_view bytes);

  // Path operations.
  std::string GetXPathXML(std::string_view path) const;
  bool SetXPathXML(std::string_view path, std::string_view value);
  bool DeleteXPath(std::string_view path);
  bool CreateXPath(std::string_view path);
  bool XPathExists(std::string_view path) const;
  // The element one step selects from this node, or none.
  TxdataNode* FindChild(std::string_view step) const;
  // The element a path selects from this node, every step taken by
  // FindChild; none for an empty path or one starting with "/".
  TxdataNode* FindXPath(std::string_view path) const;

  // Number of ancestors.
  int Depth() const;

 protected:
  struct LoadContext {
    // Files being included, innermost last (including one of them again loops).
    std::vector<std::filesystem::path> includes;
  };
  void LoadFromParserAt(TxmlParser& parser, LoadContext& context, int depth);
  // An empty node of the same class, and moving another node's content here.
  virtual std::unique_ptr<TxdataNode> NewEmptyLike() const;
  virtual void TakeContentFrom(TxdataNode& other);

 private:
  void LoadElement(TxmlParser& parser, LoadContext& context, int depth);
  void LoadInclude(TxmlParser& parser, LoadContext& context, int depth);
  void AddValue(std::unique_ptr<TxdataValue> value);
  void ReplaceByValue(std::unique_ptr<TxdataValue> value);
  const TWideAttribute* FindAttribute(std::string_view name) const;
  std::unique_ptr<TxdataValue> RemoveChild(const TxdataValue* child);

  std::string name_;
  std::vector<TWideAttribute> attributes_;
  std::vector<std::unique_ptr<TxdataValue>> children_;
  uint8_t modeFlags_ = 0;
};

}  // namespace zova
