/*
 * Builds and edits an in-memory XML element tree. Each TxdataNode owns its attributes and an
 * ordered list of children, which are either nested nodes or TxdataValue leaves (text, CDATA,
 * comments, typed values), and keeps kind_ summing up what those children are. Loading walks a
 * TxmlParser node by node and builds children recursively. It follows xi:include elements into
 * other files, using a stack of open includes to stop loops, and checks nesting against
 * kMaxXmlDepth. The path operations split a path on '/', resolve every step but the last with
 * FindChild, then read, set, delete or test the last step.
 */
#include "common/xml/xdataNode.h"

#include <algorithm>
#include <filesystem>

#include "common/Error.h"
#include "common/FunLib.h"
#include "common/xml/XPathStep.h"
#include "common/xml/XmlCharClass.h"
#include "common/xml/XmlText.h"
#include "common/xml/xdataDocument.h"
#include "common/xml/xmlParser.h"
#include "common/xml/xmlUnicodeParser.h"

namespace zova {

namespace {

// Keeps empty pieces: "a//b" gives "a", "", "b", a trailing slash gives an empty last step, and an
// empty path gives one empty step, so callers always get at least one step.
std::vector<std::string_view> SplitSteps(std::string_view path) {
  std::vector<std::string_view> steps;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) {
      steps.push_back(path.substr(start));
      return steps;
    }
    steps.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
}

// What a value counts as in its parent's kind: decoded text counts as text.
TxdataKind CountsAs(const TxdataValue& v) {
  // Any element child makes the parent mixed, since a node has a different kind from every value.
  if (v.IsNode()) return xkMixed;
  return v.GetKind() == xkEmpty ? xkText : v.GetKind();
}

// Comments and elements are the children the text getters leave out.
bool IsCommentOrNode(const TxdataValue& v) {
  return v.IsNode() || v.GetKind() == xkComment;
}

// Names the path operations may create: they must read back as one name from
// the form the document is saved in (8-bit: Latin-1 name characters only;
// wide: the UTF-16 reader's name characters).
bool IsCreatableName(std::string_view name, bool wide) {
  if (name.empty()) return false;
  std::u16string units = Utf8ToUtf16(name);
  if (Utf16ToUtf8(units) != name) return false;  // not valid UTF-8
  const auto& latin1 = XmlLatin1Classes();
  const auto& utf16 = XmlUtf16Classes();
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t c = units[i];
    // In 8-bit mode a unit of 256 or above has no Latin-1 class and gets flags 0, so it fails. The
    // first unit must be a name start character and every later one a name character.
    uint8_t flags = wide ? utf16[c] : (c < 256 ? latin1[c] : 0);
    if (!(flags & (i == 0 ? kXmlNameStart : kXmlNameChar))) return false;
  }
  return true;
}

// Items of a "@?" or "?" answer: items holding a blank, a control character,
// a quote or a comma are quoted.
std::string JoinItems(const std::vector<std::string>& items) {
  return JoinCommaText(items);
}

}  // namespace

TxdataNode::TxdataNode(std::string name) : name_(std::move(name)) {}
// The value constructors go through the matching setter, so kind_ and the single value child are
// set exactly as that setter sets them.
TxdataNode::TxdataNode(std::string name, std::string_view text) : name_(std::move(name)) {
  SetText(text);
}
TxdataNode::TxdataNode(std::string name, const char* text)
    : TxdataNode(std::move(name), std::string_view(text)) {}
TxdataNode::TxdataNode(std::string name, const TxDateTime& t) : name_(std::move(name)) {
  SetDateTime(t);
}
TxdataNode::TxdataNode(std::string name, double x) : name_(std::move(name)) {
  SetFloat(x);
}
TxdataNode::TxdataNode(std::string name, long long n) : name_(std::move(name)) {
  SetInteger(n);
}
TxdataNode::TxdataNode(std::string name, int n) : name_(std::move(name)) {
  SetInteger(n);
}
TxdataNode::~TxdataNode() = default;

// ---- Content -------------------------------------------------------------

std::string TxdataNode::GetUTF8Text() const {
  // Goes through GetText, so comments and element children are left out.
  return GetText();
}

// Unlike GetText, comments count here: the text of every non-element child is joined, in order.
std::string TxdataNode::GetRawText() const {
  std::string out;
  for (const auto& c : children_)
    if (!c->IsNode()) out += c->text_;
  return out;
}

std::string TxdataNode::GetText() const {
  // Fast path: a single text-like child's text is returned directly instead of being appended to
  // an empty string.
  if (children_.size() == 1 && !IsCommentOrNode(*children_[0])) return children_[0]->text_;
  std::string out;
  for (const auto& c : children_)
    if (!IsCommentOrNode(*c)) out += c->text_;
  return out;
}

std::string TxdataNode::GetXMLText() const {
  std::string out;
  for (const auto& c : children_)
    if (!IsCommentOrNode(*c)) AppendEscapedText(out, c->text_);
  return out;
}

TxDateTime TxdataNode::AsDateTime() const {
  // kind_ must be the date kind, as after SetDateTime. The first child then parses its own text,
  // and a node without children gives a default date. AsFloat and AsInteger follow the same
  // pattern with their own kinds.
  if (kind_ != xkDateTime) throw EZovaError("XML DATA Type mismatch");
  return children_.empty() ? TxDateTime{} : children_[0]->AsDateTime();
}

double TxdataNode::AsFloat() const {
  if (kind_ != xkFloat) throw EZovaError("XML DATA Type mismatch");
  return children_.empty() ? 0.0 : children_[0]->AsFloat();
}

long long TxdataNode::AsInteger() const {
  if (kind_ != xkInteger) throw EZovaError("XML DATA Type mismatch");
  return children_.empty() ? 0 : children_[0]->AsInteger();
}

void TxdataNode::ReplaceByValue(std::unique_ptr<TxdataValue> value) {
  // Every child, elements and comments included, is dropped before the value goes in. After any
  // setter the node therefore holds exactly one child, and its kind is that value's kind as
  // CountsAs reports it.
  ClearChildren();
  kind_ = CountsAs(*value);
  children_.push_back(std::move(value));
}

void TxdataNode::SetUTF8Text(std::string_view bytes) {
  auto v = std::make_unique<TxdataValue>();
  v->SetUTF8Text(bytes);
  ReplaceByValue(std::move(v));
}
void TxdataNode::SetCDATA(std::string_view text) {
  ReplaceByValue(std::make_unique<TxdataValue>(std::string(text), xkCData));
}
void TxdataNode::SetDateTime(const TxDateTime& t) {
  auto v = std::make_unique<TxdataValue>();
  v->SetDateTime(t);
  ReplaceByValue(std::move(v));
}
void TxdataNode::SetXMLText(std::string_view text) {
  // Entities are decoded once here. The value keeps kind xkEmpty, which CountsAs reports as
  // xkText, so the node ends up as xkText like after SetText.
  ReplaceByValue(std::make_unique<TxdataValue>(DecodeXMLText(text), xkEmpty));
}
void TxdataNode::SetText(std::string_view text) {
  ReplaceByValue(std::make_unique<TxdataValue>(std::string(text), xkText));
}
void TxdataNode::SetFloat(double x) {
  auto v = std::make_unique<TxdataValue>();
  v->SetFloat(x);
  ReplaceByValue(std::move(v));
}
void TxdataNode::SetInteger(long long n) {
  auto v = std::make_unique<TxdataValue>();
  v->SetInteger(n);
  ReplaceByValue(std::move(v));
}

void TxdataNode::AppendOuterXML(std::string& out) const {
  if (name_.empty()) {  // no root element was read: the content alone
    AppendInnerXML(out);
    return;
  }
  out += '<';
  out += name_;
  for (const auto& a : attributes_) {
    out += ' ';
    out += a.name;
    out += "=\"";
    // Attribute values are escaped; names are written as stored.
    AppendEscapedAttribute(out, a.value);
    out += '"';
  }
  // A node with no children at all, not even empty text, is written self-closing, e.g. <a x="1"/>.
  if (children_.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  AppendInnerXML(out);
  out += "</";
  out += name_;
  out += '>';
}

void TxdataNode::AppendInnerXML(std::string& out) const {
  // Each child writes its own outer form: elements recurse, and values write escaped text, a CDATA
  // section or a comment.
  for (const auto& c : children_) c->AppendOuterXML(out);
}

void TxdataNode::ClearText() {
  // Comments go too, since they are not elements. What remains is elements only, hence xkMixed, or
  // xkEmpty when none is left.
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](const auto& c) { return !c->IsNode(); }),
                  children_.end());
  kind_ = children_.empty() ? xkEmpty : xkMixed;
}

int TxdataNode::CompareByChild(const TxdataNode& other, std::string_view childName,
                               bool ascending) const {
  const TxdataNode* a = ChildByName(childName);
  const TxdataNode* b = other.ChildByName(childName);
  if (!a || !b) return 0;
  // Byte-wise string comparison, folded to -1, 0 or 1 before the sign is flipped for descending
  // order. E.g. "abc" against "abd" gives -1, or 1 when not ascending.
  int c = a->GetText().compare(b->GetText());
  c = c < 0 ? -1 : (c > 0 ? 1 : 0);
  return ascending ? c : -c;
}

TxdataDocument* TxdataNode::GetDocument() {
  // Walks parent links upward starting with this node itself, so a document returns itself. A
  // detached node with no document above it gives null.
  for (TxdataNode* n = this; n; n = n->parent_)
    if (auto* d = dynamic_cast<TxdataDocument*>(n)) return d;
  return nullptr;
}

int TxdataNode::Depth() const {
  int depth = 0;
  for (const TxdataNode* n = parent_; n; n = n->parent_) ++depth;
  return depth;
}

// ---- Attributes ----------------------------------------------------------

const TWideAttribute* TxdataNode::FindAttribute(std::string_view name) const {
  // Only the first match is returned, so a second attribute of the same name added by AddAttribute
  // is never found here. In 8-bit mode "ID" finds "id".
  bool wide = WideAttributes();
  for (const auto& a : attributes_)
    if (wide ? a.name == name : EqualsNoCase(a.name, name)) return &a;
  return nullptr;
}

bool TxdataNode::HasAttribute(std::string_view name) const {
  return FindAttribute(name);
}

std::string TxdataNode::GetAttribute(std::string_view name) const {
  const TWideAttribute* a = FindAttribute(name);
  return a ? a->value : std::string();
}

void TxdataNode::SetAttribute(std::string_view name, std::string_view value) {
  // The cast is needed because FindAttribute returns const. The pointer's offset from data() gives
  // the index to erase.
  auto* a = const_cast<TWideAttribute*>(FindAttribute(name));
  if (a && value.empty()) {
    attributes_.erase(attributes_.begin() + (a - attributes_.data()));
  } else if (a) {
    // Renaming to the given spelling means that in 8-bit mode SetAttribute("ID", v) on an
    // attribute "id" leaves it named "ID".
    a->name = std::string(name);
    a->value = std::string(value);
  } else if (!value.empty()) {
    attributes_.push_back({std::string(name), std::string(value)});
  }
}

void TxdataNode::AddAttribute(std::string name, std::string value) {
  // No lookup: an existing attribute of the same name is kept, and the new one follows it, where
  // FindAttribute will not reach it.
  attributes_.push_back({std::move(name), std::move(value)});
}

void TxdataNode::DeleteAttribute(std::string_view name) {
  // "*" empties the list instead of looking up an attribute named "*". Any other name erases only
  // the first match.
  if (name == "*") {
    attributes_.clear();
    return;
  }
  if (const TWideAttribute* a = FindAttribute(name))
    attributes_.erase(attributes_.begin() + (a - attributes_.data()));
}

// ---- Children ------------------------------------------------------------

TxdataNode& TxdataNode::AddChild(std::unique_ptr<TxdataNode> node) {
  // The child inherits this node's mode flags, so its attribute lookups and name checks follow the
  // same 8-bit or wide rules. Any element child makes this node xkMixed.
  node->parent_ = this;
  node->modeFlags_ = modeFlags_;
  kind_ = xkMixed;
  children_.push_back(std::move(node));
  // The reference stays valid while the child is owned here, since the vector holds pointers and
  // not the nodes themselves.
  return static_cast<TxdataNode&>(*children_.back());
}

void TxdataNode::AddValue(std::unique_ptr<TxdataValue> value) {
  // The first value sets the kind, and a value of another kind makes it xkMixed. E.g. AddText then
  // AddCDATA gives xkMixed, while AddText then AddXMLText stays xkText.
  TxdataKind k = CountsAs(*value);
  if (children_.empty())
    kind_ = k;
  else if (kind_ != k)
    kind_ = xkMixed;
  children_.push_back(std::move(value));
}

void TxdataNode::ClearChildren() {
  children_.clear();
  kind_ = xkEmpty;
}

void TxdataNode::DeleteChildElements() {
  children_.erase(
      std::remove_if(children_.begin(), children_.end(), [](const auto& c) { return c->IsNode(); }),
      children_.end());
  // The kind is rebuilt from what is left: a single survivor gives its own kind, and two or more
  // give xkMixed even if all of them are text.
  if (children_.empty())
    kind_ = xkEmpty;
  else if (children_.size() == 1)
    kind_ = CountsAs(*children_[0]);
  else
    kind_ = xkMixed;
}

// Ownership passes to the caller, and dropping the result destroys the child. kind_ is reset only
// when no child is left. The result is null when child is not a direct child of this node.
std::unique_ptr<TxdataValue> TxdataNode::RemoveChild(const TxdataValue* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() != child) continue;
    std::unique_ptr<TxdataValue> owned = std::move(*it);
    children_.erase(it);
    if (children_.empty()) kind_ = xkEmpty;
    return owned;
  }
  return nullptr;
}

TxdataNode* TxdataNode::ChildByName(std::string_view name) const {
  name = TrimBlanks(name);
  // Only element children are checked, and their names must match exactly.
  for (const auto& c : children_)
    if (c->IsNode() && static_cast<TxdataNode&>(*c).name_ == name)
      return static_cast<TxdataNode*>(c.get());
  return nullptr;
}

void TxdataNode::AddText(std::string_view text) {
  AddValue(std::make_unique<TxdataValue>(std::string(text), xkText));
}
void TxdataNode::AddXMLText(std::string_view text) {
  AddValue(std::make_unique<TxdataValue>(DecodeXMLText(text), xkEmpty));
}
void TxdataNode::AddCDATA(std::string_view text) {
  AddValue(std::make_unique<TxdataValue>(std::string(text), xkCData));
}
void TxdataNode::AddComment(std::string_view text) {
  AddValue(std::make_unique<TxdataValue>(std::string(text), xkComment));
}
void TxdataNode::AddUTF8Text(std::string_view bytes) {
  auto v = std::make_unique<TxdataValue>();
  v->SetUTF8Text(bytes);
  AddValue(std::move(v));
}

// ---- Loading -------------------------------------------------------------

void TxdataNode::HandleOtherNode(TxmlParser&) {}

void TxdataNode::LoadFromParser(TxmlParser& parser) {
  // Starts a fresh include stack. The starting depth is this node's place in its tree, so the
  // depth limit counts its ancestors too.
  LoadContext context;
  LoadFromParserAt(parser, context, Depth());
}

void TxdataNode::LoadFromParserAt(TxmlParser& parser, LoadContext& context, int depth) {
  // Existing children are dropped first; the name and attributes stay until an element is read.
  ClearChildren();
  while (parser.NextNode()) {
    switch (parser.NodeKind()) {
      // An end tag at this level closes the content being loaded. The loop also stops when the
      // parser runs out of nodes.
      case xnElementEnd:
        return;
      case xnComment:
        AddComment(parser.TokenView());
        break;
      case xnElementStart:
        // The element is read into this node itself, not into a new child, so the root's name,
        // attributes and content land here.
        LoadElement(parser, context, depth);
        break;
      default:
        HandleOtherNode(parser);
        break;
    }
  }
}

void TxdataNode::LoadElement(TxmlParser& parser, LoadContext& context, int depth) {
  // Checked before anything is read, so e.g. an element at depth 257 raises through the parser
  // when kMaxXmlDepth is 256.
  if (depth > kMaxXmlDepth) parser.RaiseError("Nesting too deep");
  name_.assign(parser.CurrentNameView());
  // Attributes are replaced only when the element has some. An element with none keeps those
  // already on the node, such as the ones NewEmptyLike copied.
  if (size_t count = parser.AttributeCount()) {
    attributes_.clear();
    attributes_.reserve(count);
    for (size_t i = 0; i < count; ++i)
      attributes_.push_back(TWideAttribute{std::string(parser.AttributeName(i)),
                                           DecodeXMLAttribute(parser.AttributeValue(i))});
  }
  // A self-closing element has no content or end tag to read.
  if (parser.IsEmptyElement()) return;
  while (parser.NextNode()) {
    switch (parser.NodeKind()) {
      case xnCData:
        AddCDATA(parser.TokenView());
        break;
      case xnComment:
        AddComment(parser.TokenView());
        break;
      case xnText: {
        std::string decoded;
        // A parser exception is rethrown unchanged. Any other EZovaError from decoding is raised
        // again through the parser with the same message.
        try {
          decoded = DecodeXMLText(parser.TokenView());
        } catch (const TxmlParserException&) {
          throw;
        } catch (const EZovaError& e) {
          parser.RaiseError(e.what());
        }
        // Decoded text keeps kind xkEmpty, which AddValue counts as text.
        AddValue(std::make_unique<TxdataValue>(std::move(decoded), xkEmpty));
        break;
      }
      case xnElementStart:
        // xi:include is matched by its exact qualified name, and its depth is checked inside
        // LoadInclude.
        if (parser.CurrentNameView() == "xi:include") {
          LoadInclude(parser, context, depth + 1);
        } else {
          // The child is attached before it is loaded, so it already carries this node's mode
          // flags.
          TxdataNode& child = AddChild(std::make_unique<TxdataNode>());
          child.LoadElement(parser, context, depth + 1);
        }
        break;
      case xnElementEnd:
        // An end tag must close the element being read. For <a><b></a>, the loop for b sees </a>
        // and raises.
        if (parser.CurrentNameView() != name_)
          parser.RaiseError("End of element " + parser.CurrentName() + ", expected: " + name_);
        return;
      default:
        parser.RaiseError("Unexpected element here!");
    }
  }
}

void TxdataNode::LoadInclude(TxmlParser& parser, LoadContext& context, int depth) {
  std::string href;
  // A UTF-16 parser matches "href" exactly and an 8-bit one without regard to ASCII case; the
  // first match is used.
  bool wide = parser.IsUnicode();
  for (const auto& a : parser.Attributes())
    if (wide ? a.name == "href" : EqualsNoCase(a.name, "href")) {
      href = DecodeXMLAttribute(a.value);
      break;
    }
  if (href.empty()) return;  // nothing to include
  if (depth > kMaxXmlDepth) parser.RaiseError("Nesting too deep");
  std::filesystem::path file = parser.ResolveIncludePath(href);
  std::error_code ec;
  // The canonical form lets two spellings of one file match in the loop check. When it cannot be
  // formed, the resolved path is used as it is.
  std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
  if (ec) canonical = file;
  // context.includes holds only the files still open on the current chain. The same file included
  // twice side by side is therefore allowed, while a file that includes itself, directly or
  // through others, raises.
  if (std::find(context.includes.begin(), context.includes.end(), canonical) !=
      context.includes.end())
    parser.RaiseError("Include loop: " + href);

  std::unique_ptr<TxmlParser> reader = OpenXMLFile(file);
  TxdataDocument included;
  // A UTF-16 file is read into a wide-mode document, so its attribute rules match its encoding.
  if (reader->IsUnicode()) included.SetModeFlags(kWideAttributes);
  context.includes.push_back(canonical);
  // Loaded at the same depth, so nesting inside included files counts toward kMaxXmlDepth.
  included.LoadFromParserAt(*reader, context, depth);
  context.includes.pop_back();

  TxdataNode& child = AddChild(std::make_unique<TxdataNode>());
  // The qualified call uses this class's TakeContentFrom whatever the child's class. The new child
  // takes the included root's name, attributes and content, and keeps the mode flags AddChild gave
  // it.
  child.TxdataNode::TakeContentFrom(included);
}

std::unique_ptr<TxdataNode> TxdataNode::NewEmptyLike() const {
  // Copies the name, attributes and mode flags but no children. Being virtual, it lets a derived
  // class return its own class.
  auto node = std::make_unique<TxdataNode>(name_);
  node->attributes_ = attributes_;
  node->modeFlags_ = modeFlags_;
  return node;
}

void TxdataNode::TakeContentFrom(TxdataNode& other) {
  // Name, attributes and children are moved; mode flags are not touched on either side. Moved
  // element children are re-parented so their parent_ links point here.
  name_ = std::move(other.name_);
  attributes_ = std::move(other.attributes_);
  children_ = std::move(other.children_);
  // A moved-from vector is only left in a valid but unspecified state, hence the explicit clear.
  other.children_.clear();
  kind_ = other.kind_;
  for (auto& c : children_)
    if (c->IsNode()) c->parent_ = this;
}

void TxdataNode::LoadFromXMLString(std::string_view text) {
  std::unique_ptr<TxmlParser> parser;
  // The text is converted to the parser's form: UTF-16 for a wide node, Latin-1 for an 8-bit one.
  if (WideAttributes())
    parser = std::make_unique<TxmlUnicodeParser>(Utf8ToUtf16(text));
  else
    parser = std::make_unique<TxmlParser>(Utf8ToLatin1(text));
  // Loading into a copy and taking its content only at the end leaves this node untouched on a
  // parse error. Because the copy starts with this node's attributes, a fragment whose root has
  // none keeps the current ones.
  std::unique_ptr<TxdataNode> fresh = NewEmptyLike();
  LoadContext context;
  fresh->LoadFromParserAt(*parser, context, Depth());
  TakeContentFrom(*fresh);
}

// ---- Paths ---------------------------------------------------------------

TxdataNode* TxdataNode::FindChild(std::string_view step) const {
  std::string name, attr, value;
  TxPathStepForm form = ParseXPathStep(step, name, attr, value);
  // A bare step: "." is this node, ".." is the parent (null at a root), and anything else is the
  // first element child of that name.
  if (form == TxPathStepForm::Plain && value.empty()) {
    if (name == ".") return const_cast<TxdataNode*>(this);
    if (name == "..") return parent_;
    return ChildByName(name);
  }
  // Other forms scan element children of the exact name, in order, while index counts down. E.g.
  // "item[2]" returns the second item, while 0, a negative number or too few items give null. A
  // plain name with a predicate takes the first match.
  long long index = 1;
  if (form == TxPathStepForm::Index && !ParseInt64(value, index)) return nullptr;  // too large
  TxdataNode* last = nullptr;
  for (const auto& c : children_) {
    if (!c->IsNode()) continue;
    auto* node = static_cast<TxdataNode*>(c.get());
    if (node->name_ != name) continue;
    switch (form) {
      case TxPathStepForm::Attribute:
        // An attribute predicate matches when the attribute equals the value, or when it is absent
        // and the value is empty. Failing that, a child element named like the attribute whose
        // text equals the value also matches, e.g. item[@id="3"] finds <item><id>3</id></item>.
        if (const TWideAttribute* a = node->FindAttribute(attr);
            a ? a->value == value : value.empty())
          return node;
        if (const TxdataNode* sub = node->ChildByName(attr); sub && sub->GetText() == value)
          return node;
        break;
      case TxPathStepForm::Last:
        last = node;
        break;
      default:  // index, and the plain form with a predicate
        if (--index == 0) return node;
        break;
    }
  }
  // Only the last() form ever sets last, so every other form ends here with null when nothing
  // matched.
  return last;
}

TxdataNode* TxdataNode::FindXPath(std::string_view path) const {
  if (path.empty() || path[0] == '/') return nullptr;
  TxdataNode* node = const_cast<TxdataNode*>(this);
  // Each step resolves from the node the previous one found, and the first failure ends the walk.
  for (std::string_view step : SplitSteps(path))
    if (!(node = node->FindChild(step))) return nullptr;
  return node;
}

std::string TxdataNode::GetXPathXML(std::string_view path) const {
  // Every step but the last must select an element. The last is tested by form, with "@?" checked
  // before the general "@name" case so it is not taken as an attribute named "?".
  if (!path.empty() && path[0] == '/') return {};
  std::vector<std::string_view> steps = SplitSteps(path);
  const TxdataNode* node = this;
  for (size_t i = 0; i + 1 < steps.size(); ++i)
    if (!(node = node->FindChild(steps[i]))) return {};
  std::string_view last = TrimBlanks(steps.back());
  if (last == "text()") return node->GetText();
  if (last == "@?") {
    std::vector<std::string> items;
    items.reserve(node->attributes_.size());
    for (const auto& a : node->attributes_)
      items.push_back(node->WideAttributes() ? a.name + "=" + a.value : a.ToString());
    return JoinItems(items);
  }
  if (!last.empty() && last[0] == '@') return node->GetAttribute(TrimBlanks(last.substr(1)));
  if (last == "?") {
    std::vector<std::string> items;
    for (const auto& c : node->children_) {
      if (!c->IsNode()) continue;
      const auto& child = static_cast<const TxdataNode&>(*c);
      std::string name = child.GetAttribute("name");
      // Each element child gives its "name" attribute, or "?" when it has none, then "=" and its
      // element name. E.g. <col name="id"/> gives id=col and <row/> gives ?=row.
      items.push_back((name.empty() ? std::string("?") : name) + "=" + child.name_);
    }
    return JoinItems(items);
  }
  const TxdataNode* found = node->FindChild(last);
  // Any other last step selects an element, whose outer XML is returned, or empty when there is
  // none.
  return found ? found->GetOuterXML() : std::string();
}

bool TxdataNode::SetXPathXML(std::string_view path, std::string_view value) {
  if (!path.empty() && path[0] == '/') return false;
  std::vector<std::string_view> steps = SplitSteps(path);
  TxdataNode* node = this;
  for (size_t i = 0; i + 1 < steps.size(); ++i)
    if (!(node = node->FindChild(steps[i]))) return false;
  std::string_view last = TrimBlanks(steps.back());
  if (last == "text()") {
    node->SetText(value);
    return true;
  }
  if (!last.empty() && last[0] == '@') {
    std::string_view name = TrimBlanks(last.substr(1));
    // The name must read back as one name in this node's mode. SetAttribute with an empty value
    // deletes the attribute.
    if (!IsCreatableName(name, node->WideAttributes())) return false;
    node->SetAttribute(name, value);
    return true;
  }
  // A missing step before the last returns false, while a missing final element throws.
  TxdataNode* found = node->FindChild(last);
  if (!found)
    throw EZovaError("TxdataNode.SetXPathXML:" + std::string(steps.back()) + " n'existe pas !");
  // The element is replaced by the fragment and may take a new name and attributes; a parse error
  // leaves it unchanged.
  found->LoadFromXMLString(value);
  return true;
}

bool TxdataNode::DeleteXPath(std::string_view path) {
  if (!path.empty() && path[0] == '/') return false;
  std::vector<std::string_view> steps = SplitSteps(path);
  TxdataNode* node = this;
  for (size_t i = 0; i + 1 < steps.size(); ++i)
    if (!(node = node->FindChild(steps[i]))) return false;
  std::string_view last = TrimBlanks(steps.back());
  // text() removes comments as well as text, leaving only element children.
  if (last == "text()") {
    node->ClearText();
    return true;
  }
  if (!last.empty() && last[0] == '@') {
    // "@*" reaches DeleteAttribute as "*" and clears every attribute.
    node->DeleteAttribute(TrimBlanks(last.substr(1)));
    return true;
  }
  if (last == "*") {
    node->DeleteChildElements();
    return true;
  }
  // Deleting this node or its parent through a path is refused. The check after FindChild also
  // covers other steps that resolve to either of them.
  if (last == "." || last == "..") return false;
  TxdataNode* found = node->FindChild(last);
  if (!found || found == node || found == node->parent_) return false;
  // The returned ownership is dropped at once, destroying the element and its subtree.
  found->parent_->RemoveChild(found);
  return true;
}

bool TxdataNode::XPathExists(std::string_view path) const {
  // Unlike FindXPath, an empty or absolute path counts as existing.
  if (path.empty() || path[0] == '/') return true;
  std::vector<std::string_view> steps = SplitSteps(path);
  const TxdataNode* node = this;
  for (size_t i = 0; i + 1 < steps.size(); ++i)
    if (!(node = node->FindChild(steps[i]))) return false;
  std::string_view last = TrimBlanks(steps.back());
  // text() exists on any element reached, even an empty one.
  if (last == "text()") return true;
  if (!last.empty() && last[0] == '@')
    return !node->GetAttribute(TrimBlanks(last.substr(1))).empty();
  return node->FindChild(last) != nullptr;
}

namespace {

// One new element from a step, or none when the step cannot name one.
std::unique_ptr<TxdataNode> NewElementFromStep(std::string_view step, uint8_t modeFlags) {
  std::string name, attr, value;
  TxPathStepForm form = ParseXPathStep(step, name, attr, value);
  bool wide = modeFlags & TxdataNode::kWideAttributes;
  // Index and last() steps create a plain element of that name. An attribute predicate also sets
  // the attribute, e.g. item[@id="3"] gives <item id="3"/>, while an empty predicate value adds
  // none.
  if (!IsCreatableName(name, wide)) return nullptr;
  auto node = std::make_unique<TxdataNode>(name);
  node->SetModeFlags(modeFlags);
  if (form == TxPathStepForm::Attribute) {
    if (!IsCreatableName(attr, wide)) return nullptr;
    node->SetAttribute(attr, value);
  }
  return node;
}

}  // namespace

bool TxdataNode::CreateXPath(std::string_view path) {
  // An empty path fails, while an absolute one reports success without creating anything.
  if (path.empty()) return false;
  if (path[0] == '/') return true;
  std::vector<std::string_view> steps = SplitSteps(path);
  TxdataNode* node = this;
  for (size_t i = 0; i < steps.size(); ++i) {
    std::string_view step = TrimBlanks(steps[i]);
    bool isLast = i + 1 == steps.size();
    // A final text() creates no text, only the elements before it.
    if (isLast && step == "text()") return true;
    if (isLast && !step.empty() && step[0] == '@') {
      std::string_view name = TrimBlanks(step.substr(1));
      if (!IsCreatableName(name, node->WideAttributes())) return false;
      // An existing attribute is kept as it is; a missing one is added with the value "?".
      if (!node->HasAttribute(name)) node->AddAttribute(std::string(name), "?");
      return true;
    }
    // Existing steps are followed, so only the missing tail of the path gets built.
    if (TxdataNode* found = node->FindChild(step)) {
      node = found;
      continue;
    }
    // The step is missing: build the rest of the path as a detached branch.
    std::string name, attr, value;
    TxPathStepForm form = ParseXPathStep(step, name, attr, value);
    // An indexed step is created only as the next one in order. "item[3]" needs exactly two item
    // children already; with one, the call fails.
    if (form == TxPathStepForm::Index) {
      long long n = 0, count = 0;
      if (!ParseInt64(value, n)) return false;
      for (const auto& c : node->children_)
        if (c->IsNode() && static_cast<TxdataNode&>(*c).name_ == name) ++count;
      if (count != n - 1) return false;
    }
    // Every remaining step counts, including a final text() or @name. From a node at depth 250,
    // seven remaining steps give 257 and fail.
    if (node->Depth() + static_cast<int>(steps.size() - i) > kMaxXmlDepth) return false;
    std::unique_ptr<TxdataNode> branch = NewElementFromStep(step, node->ModeFlags());
    if (!branch) return false;
    // The branch stays detached while it grows, so a bad name further on returns false with the
    // tree untouched.
    TxdataNode* tip = branch.get();
    // Later steps are not looked up: the branch is new, so each one is created as a child of the
    // previous one.
    for (size_t k = i + 1; k < steps.size(); ++k) {
      std::string_view rest = TrimBlanks(steps[k]);
      bool restLast = k + 1 == steps.size();
      if (restLast && rest == "text()") break;
      if (restLast && !rest.empty() && rest[0] == '@') {
        std::string_view attrName = TrimBlanks(rest.substr(1));
        if (!IsCreatableName(attrName, node->WideAttributes())) return false;
        tip->AddAttribute(std::string(attrName), "?");
        break;
      }
      std::unique_ptr<TxdataNode> next = NewElementFromStep(rest, node->ModeFlags());
      if (!next) return false;
      tip = &tip->AddChild(std::move(next));
    }
    node->AddChild(std::move(branch));
    return true;
  }
  // Reached only when every step already existed, so nothing was created.
  return true;
}

}  // namespace zova
