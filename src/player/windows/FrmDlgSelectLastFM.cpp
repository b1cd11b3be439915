/*
 * Builds a dialog that chooses a station either by tag (a preset or a typed one) or by artist
 * name. Radio buttons pick the kind, typing in a box checks that box's kind, and "rand" draws a
 * preset tag. OK goes through TryAccept, which builds the address with StationAddress; when the
 * address is empty, it shows a message and keeps the dialog open. Run clears the result, shows the
 * dialog modally and returns the address only after an accepted close.
 */
#include "player/windows/FrmDlgSelectLastFM.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <chrono>
#include <random>

#include "common/Translate.h"
#include "common/UserAsker.h"
#include "player/windows/GraphiteLook.h"

namespace zova {

namespace {

QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

}  // namespace

// The list is a function-local static built once on the first call and shared by the drop-down and
// RandomTag, which takes its index range from the list's size. The views refer to string literals,
// so they stay valid for the whole program.
const std::vector<std::string_view>& TfrmDlgSelectLastFM::PresetTags() {
  static const std::vector<std::string_view> tags = {
      "00s",
      "60s",
      "70s",
      "80s",
      "90s",
      "acoustic",
      "albums i own",
      "alt-country",
      "alternative",
      "alternative metal",
      "alternative rock",
      "ambient",
      "american",
      "anime",
      "avant-garde",
      "awesome",
      "beautiful",
      "black metal",
      "blues",
      "british",
      "britpop",
      "brutal death metal",
      "canadian",
      "celtic",
      "chill",
      "chillout",
      "christian",
      "christmas",
      "classic",
      "classic rock",
      "classical",
      "comedy",
      "cool",
      "country",
      "cover",
      "dance",
      "dark ambient",
      "darkwave",
      "death metal",
      "disco",
      "doom metal",
      "downtempo",
      "drum and bass",
      "dub",
      "easy listening",
      "ebm",
      "electro",
      "electronic",
      "electronica",
      "emo",
      "experimental",
      "favorite",
      "favorite songs",
      "favorites",
      "favourite",
      "favourites",
      "female",
      "female vocalist",
      "female vocalists",
      "finnish",
      "folk",
      "folk metal",
      "folk rock",
      "french",
      "fun",
      "funk",
      "german",
      "goth",
      "gothic",
      "gothic metal",
      "gothic rock",
      "grindcore",
      "grunge",
      "guitar",
      "hard rock",
      "hardcore",
      "heavy metal",
      "hip hop",
      "hip-hop",
      "house",
      "idm",
      "indie",
      "indie pop",
      "indie rock",
      "industrial",
      "industrial metal",
      "instrumental",
      "j-pop",
      "j-rock",
      "japanese",
      "jazz",
      "jpop",
      "latin",
      "lounge",
      "love",
      "male vocalists",
      "melancholy",
      "mellow",
      "melodic death metal",
      "metal",
      "metalcore",
      "minimal",
      "new age",
      "new wave",
      "noise",
      "nu metal",
      "oldies",
      "piano",
      "polish",
      "pop",
      "pop punk",
      "pop rock",
      "post-hardcore",
      "post-punk",
      "post-rock",
      "power metal",
      "progressive",
      "progressive metal",
      "progressive rock",
      "psychedelic",
      "psychedelic rock",
      "psytrance",
      "punk",
      "punk rock",
      "rap",
      "reggae",
      "rnb",
      "rock",
      "russian",
      "sad",
      "screamo",
      "seen live",
      "sexy",
      "shoegaze",
      "singer-songwriter",
      "ska",
      "soul",
      "soundtrack",
      "stoner rock",
      "swedish",
      "symphonic metal",
      "synthpop",
      "techno",
      "thrash metal",
      "trance",
      "trip-hop",
      "uk",
      "viking metal",
      "visual kei",
      "world",
      "zen",
  };
  return tags;
}

std::string TfrmDlgSelectLastFM::StationAddress(bool byTag, const std::string& tag, bool byArtist,
                                                const std::string& artist) {
  if (byTag && !tag.empty()) return "lastfm://globaltags/" + tag;
  if (byArtist && !artist.empty()) return "lastfm://artist/" + artist;
  return {};
}

TfrmDlgSelectLastFM::TfrmDlgSelectLastFM(TUserAsker& asker, QWidget* parent)
    : QDialog(parent), asker_(asker) {
  setObjectName(QStringLiteral("frmDlgSelectLastFM"));
  setWindowTitle(Text("Last FM source"));
  setStyleSheet(GraphiteDialogStyle());
  byTag_ = new QRadioButton(Text("Tag"), this);
  byTag_->setObjectName(QStringLiteral("rdbTag"));
  byArtist_ = new QRadioButton(Text("Artist"), this);
  byArtist_->setObjectName(QStringLiteral("rdbArtist"));
  // Both radio buttons share this parent, so Qt's auto-exclusivity keeps one checked at a time;
  // Tag is the one checked at the start.
  byTag_->setChecked(true);
  tag_ = new QComboBox(this);
  tag_->setObjectName(QStringLiteral("cbbTag"));
  tag_->setEditable(true);
  tag_->setMaxVisibleItems(20);
  for (std::string_view t : PresetTags())
    tag_->addItem(QString::fromUtf8(t.data(), static_cast<int>(t.size())));
  // Index -1 leaves the tag box blank although it holds the presets, so OK without a choice meets
  // the missing-text message.
  tag_->setCurrentIndex(-1);
  tag_->setMinimumWidth(220);
  artist_ = new QComboBox(this);
  artist_->setObjectName(QStringLiteral("cbbArtist"));
  artist_->setEditable(true);
  auto* random = new QPushButton(Text("rand"), this);
  random->setObjectName(QStringLiteral("btnRand"));
  // Without this, the button could become the default for Enter once it has focus; with it, Enter
  // keeps going to OK.
  random->setAutoDefault(false);
  // Typing in a box chooses its kind.
  connect(tag_->lineEdit(), &QLineEdit::textEdited, byTag_, [this] { byTag_->setChecked(true); });
  connect(artist_->lineEdit(), &QLineEdit::textEdited, byArtist_,
          [this] { byArtist_->setChecked(true); });
  connect(random, &QPushButton::clicked, this, [this] { RandomTag(); });

  auto* grid = new QGridLayout;
  grid->addWidget(byTag_, 0, 0);
  grid->addWidget(tag_, 0, 1);
  grid->addWidget(random, 0, 2);
  grid->addWidget(byArtist_, 1, 0);
  grid->addWidget(artist_, 1, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Text("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(Text("Annuler"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // A failed TryAccept leaves the dialog open for another try.
    if (TryAccept()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

TfrmDlgSelectLastFM::~TfrmDlgSelectLastFM() = default;

void TfrmDlgSelectLastFM::RandomTag() {
  // A fresh generator is seeded from the steady clock on each click, and the uniform draw covers
  // every preset index from 0 to size-1.
  std::mt19937 generator(
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> pick(0, static_cast<int>(PresetTags().size()) - 1);
  tag_->setCurrentIndex(pick(generator));
  byTag_->setChecked(true);
}

bool TfrmDlgSelectLastFM::TryAccept() {
  result_ = StationAddress(byTag_->isChecked(), tag_->currentText().toStdString(),
                           byArtist_->isChecked(), artist_->currentText().toStdString());
  if (result_.empty()) {
    // result_ stays empty, so an immediate cancel still returns nothing.
    asker_.ShowMessage(Tr("Indiquer un tag ou un nom d'artiste !"));
    return false;
  }
  return true;
}

std::string TfrmDlgSelectLastFM::Run() {
  // The address of an earlier run is cleared before exec. After any outcome other than Accepted,
  // it is cleared again, so only an accepted close returns text.
  result_.clear();
  if (exec() != QDialog::Accepted) result_.clear();
  return result_;
}

}  // namespace zova
