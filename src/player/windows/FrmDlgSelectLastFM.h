#pragma once

#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QRadioButton;

namespace zova {

class TUserAsker;

// The Last.fm station dialog ("Last FM source"): a station by tag (a list
// of common tags, or any typed one) or by artist. `Run` shows it until the
// user gives a station or cancels, and answers the station's address
// ("lastfm://globaltags/TAG" or "lastfm://artist/NAME"; empty when
// cancelled).
class TfrmDlgSelectLastFM : public QDialog {
  Q_OBJECT

 public:
  // The tags the drop-down proposes, in order.
  static const std::vector<std::string_view>& PresetTags();
  // The address for a choice; empty when the checked kind has no text.
  static std::string StationAddress(bool byTag, const std::string& tag, bool byArtist,
                                    const std::string& artist);

  explicit TfrmDlgSelectLastFM(TUserAsker& asker, QWidget* parent = nullptr);
  ~TfrmDlgSelectLastFM() override;

  std::string Run();
  // "OK": keeps the address and closes, or says what is missing and stays.
  bool TryAccept();
  // "rand": a preset tag drawn at random, and "Tag" checked.
  void RandomTag();

  QRadioButton* TagChoice() const { return byTag_; }
  QRadioButton* ArtistChoice() const { return byArtist_; }
  QComboBox* TagBox() const { return tag_; }
  QComboBox* ArtistBox() const { return artist_; }
  const std::string& Result() const { return result_; }

 private:
  TUserAsker& asker_;
  QRadioButton* byTag_ = nullptr;
  QRadioButton* byArtist_ = nullptr;
  QComboBox* tag_ = nullptr;
  QComboBox* artist_ = nullptr;
  std::string result_;
};

}  // namespace zova
