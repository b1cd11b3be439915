#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AEVar.h"
#include "media/Classifier.h"

namespace zova {

class TAudioFile;

// A playlist variable: the engine-side list a playlist channel plays ("PLS"
// below the channel). Its items are audio sources or nested playlists: a
// playlist file, folder or playlist address added to it becomes a child
// playlist "PLS-1", "PLS-2"... holding that file's entries, visible in the
// tree below it.
//
// Whenever the current item changes, the OnChange receiver (set on the top
// playlist of a playlist channel) is told the item now current. A nested
// playlist that is the current item of its parent tells its parent in turn,
// so stepping through a nested list addressed by its own path plays its
// entries too.
//
// Sources are shared: a reader still playing an item that was removed or
// cleared keeps it alive until it lets it go.
class TAEVPlayList : public TAEVar {
 public:
  using TOnChange = std::function<void(TAEVPlayList& list, std::shared_ptr<TAudioFile> item)>;

  // Playlist files nest at most this deep below the playlist an ADD names;
  // deeper files, and files that name themselves directly or through
  // others, are refused.
  static constexpr int kMaxNesting = 16;
  // Most names examined and most playlists expanded by one ADD.
  static constexpr long kMaxNamesPerAdd = 100'000;
  static constexpr int kMaxPlaylistsPerAdd = 1'000;

  explicit TAEVPlayList(std::string name);
  // Drops the items; nested playlists go with the node's children.
  ~TAEVPlayList() override;

  const char* ClassName() const override { return "TAEVPlayList"; }
  // ADD, CLEAR, NEXT, PREV, REMOVE, EXT SETFIRST | SETLAST | LOOP;
  // AE_PLS_BAD_COMMAND for anything else.
  TAEResult Execute(const std::string& command, const std::vector<std::string>& args) override;

  void SetOnChange(TOnChange onChange) { onChange_ = std::move(onChange); }

  int Count() const { return static_cast<int>(items_.size()); }
  int Current() const { return current_; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  int Counter() const { return counter_; }
  const std::string& SourceName() const { return sourceName_; }
  // The nested playlist at index, none for a source or out of range.
  TAEVPlayList* NestedAt(int index) const;

  // None outside 0..Count-1; a nested playlist's current item; else the source.
  std::shared_ptr<TAudioFile> ItemAt(int index) const;
  std::shared_ptr<TAudioFile> CurrentItem() const { return ItemAt(current_); }
  // Ignored for index >= Count or < -2; then tells the change.
  void SetCurrent(int index);

  // The index of the new item, -1 when the name gives no valid source (or a
  // playlist file that is refused).
  int AddSource(const std::string& name);
  bool RemoveItem(int index);
  void ClearItems();
  bool SelectFirst();
  bool SelectLast();
  bool SelectNext();
  bool SelectPrevious();

 private:
  struct TItem {
    std::shared_ptr<TAudioFile> source;
    TAEVPlayList* nested = nullptr;  // a child variable of this playlist
  };
  // Limits shared by everything one ADD adds, at every depth.
  struct TAddState {
    TClassifyContext context;
    std::vector<std::string> chain;  // the playlist files being expanded
    long names = 0;
    int playlists = 0;
    bool refused = false;  // a playlist file was refused (loop, depth, count)
  };

  int AddSource(const std::string& name, TAddState& state, int depth);
  // Puts a nested playlist on its first (last) entry, all the way down,
  // without telling anyone.
  void ResetToFirst();
  void ResetToLast();
  // Readies the item at index before it becomes current: a nested playlist
  // starts at its first (last) entry.
  void Enter(int index, bool fromStart);
  // Tells the OnChange receiver, or the parent playlist when this one is its
  // current item.
  void Changed();
  void FreeItem(TItem& item);

  int counter_ = 0;
  std::vector<TItem> items_;
  int current_ = -1;
  std::string sourceName_;
  bool loop_ = false;
  TOnChange onChange_;
};

}  // namespace zova
