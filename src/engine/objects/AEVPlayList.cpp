/*
 * Keeps a playlist variable's items and a current index over them; each item is a shared audio
 * source or a nested child playlist expanded from a playlist file. One ADD shares a single state
 * across all depths to enforce the name, playlist and nesting limits and to detect loops. Every
 * move of the current index ends in SetCurrent, whose Changed notifies the receiver or bubbles up
 * to the parent.
 */
#include "engine/objects/AEVPlayList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/FunLib.h"
#include "engine/core/CommandTokens.h"
#include "media/AudioFile.h"
#include "media/AudioFilePlayList.h"
#include "media/Url.h"

namespace zova {

namespace {

// What identifies a playlist file in the chain being expanded: its resolved
// path for a local file, else its address.
std::string Identity(const TAudioFile& file) {
  // Local files compare by resolved path, so two spellings of one file count as the same playlist
  // in loop detection. When resolution fails the unresolved local path is used, and an address
  // that is not local is used as is.
  const std::string local = UrlToLocalPath(file.Url());
  if (local.empty()) return file.Url().Url;
  std::error_code ec;
  const auto canonical = std::filesystem::weakly_canonical(local, ec);
  return ec ? local : canonical.string();
}

}  // namespace

TAEVPlayList::TAEVPlayList(std::string name) : TAEVar(std::move(name)) {}

TAEVPlayList::~TAEVPlayList() {
  // The nested playlists are children of this node: they go with it.
  items_.clear();
}

TAEVPlayList* TAEVPlayList::NestedAt(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].nested : nullptr;
}

std::shared_ptr<TAudioFile> TAEVPlayList::ItemAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  const TItem& item = items_[static_cast<size_t>(index)];
  return item.nested ? item.nested->CurrentItem() : item.source;
}

void TAEVPlayList::SetCurrent(int index) {
  // -1 means no current item, and -2 is accepted too; the change is told even when the index did
  // not move.
  if (index >= Count() || index < -2) return;
  current_ = index;
  Changed();
}

void TAEVPlayList::Changed() {
  if (onChange_) {
    onChange_(*this, CurrentItem());
    return;
  }
  // A nested list without its own receiver forwards only while it is the parent's current item,
  // since only then does the parent's CurrentItem resolve to its own.
  auto* parent = dynamic_cast<TAEVPlayList*>(Parent());
  if (parent && parent->NestedAt(parent->current_) == this) parent->Changed();
}

int TAEVPlayList::AddSource(const std::string& name) {
  TAddState state;
  return AddSource(name, state, 0);
}

int TAEVPlayList::AddSource(const std::string& name, TAddState& state, int depth) {
  // Every name counts against the limit before it is opened, so invalid names and the entries of
  // nested files use it up too.
  if (++state.names > kMaxNamesPerAdd) return -1;
  auto file = std::make_shared<TAudioFile>();
  file->Open(name, &state.context);
  if (!file->IsValid()) return -1;

  const auto* list = dynamic_cast<const TAudioFilePlayList*>(file->Info());
  if (list == nullptr) {
    items_.push_back({std::move(file), nullptr});
    return Count() - 1;
  }

  const std::string identity = Identity(*file);
  // The chain holds only the files being expanded right now, so a file may appear twice side by
  // side but not inside itself.
  if (depth >= kMaxNesting || ++state.playlists > kMaxPlaylistsPerAdd ||
      std::find(state.chain.begin(), state.chain.end(), identity) != state.chain.end()) {
    state.refused = true;
    return -1;
  }
  ++counter_;
  auto nested = std::make_unique<TAEVPlayList>("PLS-" + std::to_string(counter_));
  TAEVPlayList* added = nested.get();
  if (!AddVar(nested)) return -1;  // the refused playlist is freed here
  added->sourceName_ = name;
  state.chain.push_back(identity);
  const int count = list->GetFileCount();
  // Entries that fail are skipped, and only a refusal reaches the caller, through state.refused.
  // The nested list is appended after expansion, even when it ended up empty.
  for (int i = 0; i < count; ++i) added->AddSource(list->GetFileName(i), state, depth + 1);
  state.chain.pop_back();
  items_.push_back({nullptr, added});
  return Count() - 1;
}

void TAEVPlayList::ResetToFirst() {
  current_ = items_.empty() ? -1 : 0;
  if (TAEVPlayList* nested = NestedAt(current_)) nested->ResetToFirst();
}

void TAEVPlayList::ResetToLast() {
  current_ = Count() - 1;
  if (TAEVPlayList* nested = NestedAt(current_)) nested->ResetToLast();
}

void TAEVPlayList::Enter(int index, bool fromStart) {
  if (TAEVPlayList* nested = NestedAt(index)) {
    if (fromStart)
      nested->ResetToFirst();
    else
      nested->ResetToLast();
  }
}

bool TAEVPlayList::SelectFirst() {
  if (items_.empty()) return false;
  Enter(0, true);
  SetCurrent(0);
  return true;
}

bool TAEVPlayList::SelectLast() {
  if (items_.empty()) return false;
  Enter(Count() - 1, false);
  SetCurrent(Count() - 1);
  return true;
}

bool TAEVPlayList::SelectNext() {
  if (items_.empty()) return false;
  if (current_ == -1) {
    Enter(0, true);
    SetCurrent(0);
    const TAEVPlayList* nested = NestedAt(0);
    // Entering an empty nested list as the first item reports failure, although index 0 is now
    // current.
    return nested == nullptr || nested->Count() > 0;
  }
  if (current_ < Count() - 1) {
    Enter(current_ + 1, true);
    SetCurrent(current_ + 1);
    return true;
  }
  return loop_ && SelectFirst();
}

bool TAEVPlayList::SelectPrevious() {
  if (items_.empty()) return false;
  // From no current item: the last one first, then the one before it.
  if (current_ == -1) SelectLast();
  if (current_ > 0) {
    Enter(current_ - 1, false);
    SetCurrent(current_ - 1);
    return true;
  }
  return loop_ && SelectLast();
}

void TAEVPlayList::FreeItem(TItem& item) {
  if (item.nested) RemoveVar(item.nested);  // frees it with its subtree
  item.nested = nullptr;
  item.source.reset();
}

bool TAEVPlayList::RemoveItem(int index) {
  if (index < 0 || index >= Count()) return false;
  if (Count() == 1) {
    SetCurrent(-1);
  } else if (index == current_) {
    // The successor takes the removed item's place; without one the list
    // wraps to its first item with the loop flag, else nothing is current.
    if (index < Count() - 1) {
      Enter(index + 1, true);
      SetCurrent(index + 1);
    } else if (loop_) {
      SelectFirst();
    } else {
      SetCurrent(-1);
    }
  }
  // This keeps current_ on the right item after the erase. With four items and 1 current, removing
  // 1 moves current to 2, then back to 1, where the successor lands. The receiver is told before
  // the item is freed.
  if (index < current_) --current_;
  FreeItem(items_[static_cast<size_t>(index)]);
  items_.erase(items_.begin() + index);
  return true;
}

void TAEVPlayList::ClearItems() {
  for (TItem& item : items_) FreeItem(item);
  items_.clear();
  current_ = -1;
}

TAEResult TAEVPlayList::Execute(const std::string& command, const std::vector<std::string>& args) {
  switch (LookupCommandToken(command)) {
    case ctAdd: {
      if (args.empty()) return AE_BAD_ARG_COUNT;
      TAddState state;
      bool failed = false;
      for (const std::string& name : args)
        if (AddSource(name, state, 0) < 0) failed = true;
      return failed || state.refused ? AE_PLS_ADD_FAILED : AE_OK;
    }
    case ctClear:
      ClearItems();
      return AE_OK;
    case ctNext:
      return SelectNext() ? AE_OK : AE_END_OF_LIST;
    case ctPrev:
      return SelectPrevious() ? AE_OK : AE_END_OF_LIST;
    case ctRemove:
      if (args.empty()) return AE_BAD_ARG_COUNT;
      for (const std::string& text : args) {
        long long index = -1;
        // Indices apply one after another to the shrinking list, so "REMOVE 0 0" drops the first
        // two items. An unparsable or out-of-range index stops the command and keeps the earlier
        // removals.
        if (!ParseInt64(text, index) || index > Count()) index = -1;
        if (!RemoveItem(static_cast<int>(index))) return AE_PLS_REMOVE_FAILED;
      }
      return AE_OK;
    case ctExt:
      if (args.empty()) return AE_BAD_ARG_COUNT;
      if (args[0] == "SETFIRST") {
        // SETFIRST and SETLAST answer AE_OK even on an empty list, where nothing is selected.
        SelectFirst();
        return AE_OK;
      }
      if (args[0] == "SETLAST") {
        SelectLast();
        return AE_OK;
      }
      if (args[0] == "LOOP") {
        if (args.size() != 2) return AE_BAD_ARG_COUNT;
        // Any value but "ON" turns looping off.
        loop_ = args[1] == "ON";
        return AE_OK;
      }
      return AE_PLS_BAD_COMMAND;
    default:
      return AE_PLS_BAD_COMMAND;
  }
}

}  // namespace zova
