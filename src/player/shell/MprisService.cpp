/*
 * Publishes the player on the session bus under the MPRIS interfaces and carries calls from
 * desktop applets to the command layer. Two adaptors on one inner object forward to this service,
 * which reads the player afresh on every query. Changes are pushed only when Refresh is called: it
 * compares a new snapshot with the last and signals what differs, while NotifySeeked reports jumps
 * in position.
 */
#include "player/shell/MprisService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "media/AudioFileList.h"
#include "player/shell/ZovaPlayer.h"

namespace zova {

namespace {

constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Guessed names end in "*" and playlist titles in "+" for display; a
// desktop applet gets the names themselves.
QString Clean(std::string text) {
  // Only one trailing mark goes: "Title*" gives "Title", "Title**" gives "Title*".
  if (!text.empty() && (text.back() == '*' || text.back() == '+')) text.pop_back();
  return Utf8(text);
}

}  // namespace

TMprisService::TMprisService(TZovaPlayer& player, std::function<void()> raise)
    : player_(player), raise_(std::move(raise)) {
  // The object the adaptors hang on, at the MPRIS path.
  root_ = new QObject(this);
  // Adaptors that are children of root_ have their interfaces exported when root_ is registered;
  // both forward to this service.
  new TMprisRootAdaptor(root_, *this);
  new TMprisPlayerAdaptor(root_, *this);
}

TMprisService::~TMprisService() {
  if (!registered_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(QString::fromLatin1(kObjectPath));
  bus.unregisterService(QString::fromLatin1(kServiceName));
}

bool TMprisService::Register(QString* error) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (error) *error = bus.lastError().message();
    return false;
  }
  if (!bus.registerObject(QString::fromLatin1(kObjectPath), root_)) {
    if (error) *error = bus.lastError().message();
    return false;
  }
  // The object comes first, so the name never shows on the bus without it; when the name cannot be
  // had, the object is taken off again and nothing stays registered.
  if (!bus.registerService(QString::fromLatin1(kServiceName))) {
    if (error) *error = bus.lastError().message();
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    return false;
  }
  registered_ = true;
  // The starting snapshot, so the first Refresh signals only changes made after registration.
  last_ = PlayerProperties();
  return true;
}

// The same keys every time, so Refresh never meets a removed key; Position is not among them, its
// jumps go out through NotifySeeked.
QVariantMap TMprisService::PlayerProperties() const {
  QVariantMap p;
  p[QStringLiteral("PlaybackStatus")] = PlaybackStatus();
  p[QStringLiteral("LoopStatus")] = LoopStatus();
  p[QStringLiteral("Volume")] = Volume();
  p[QStringLiteral("Metadata")] = Metadata();
  p[QStringLiteral("CanGoNext")] = CanGoNext();
  p[QStringLiteral("CanGoPrevious")] = CanGoPrevious();
  p[QStringLiteral("CanPlay")] = CanPlay();
  p[QStringLiteral("CanPause")] = CanPause();
  p[QStringLiteral("CanSeek")] = CanSeek();
  return p;
}

void TMprisService::Refresh() {
  if (!registered_) return;
  const QVariantMap now = PlayerProperties();
  QVariantMap changed;
  for (auto it = now.begin(); it != now.end(); ++it)
    if (last_.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
  last_ = now;
  if (changed.isEmpty()) return;
  QDBusMessage signal = QDBusMessage::createSignal(
      QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("PropertiesChanged"));
  signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
  QDBusConnection::sessionBus().send(signal);
}

void TMprisService::NotifySeeked() {
  if (!registered_) return;
  QDBusMessage signal =
      QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                 QString::fromLatin1(kPlayerInterface), QStringLiteral("Seeked"));
  signal << Position();
  QDBusConnection::sessionBus().send(signal);
}

void TMprisService::Raise() {
  if (raise_) raise_();
}

void TMprisService::Quit() {
  // Asked from outside: the orderly end, without questions.
  player_.RequestExit(0);
}

QString TMprisService::PlaybackStatus() const {
  // Paused is asked first, so a paused song reports Paused whatever Playing says.
  if (player_.Paused()) return QStringLiteral("Paused");
  if (player_.Playing()) return QStringLiteral("Playing");
  return QStringLiteral("Stopped");
}

QString TMprisService::LoopStatus() const {
  return player_.TZovaPlayerCmd::Playlist().Loop() ? QStringLiteral("Playlist")
                                                   : QStringLiteral("None");
}

void TMprisService::SetLoopStatus(const QString& status) {
  // Any status but "None", "Track" included, turns the playlist loop on; Refresh at once tells
  // applets the status they will now read.
  player_.SetLoop(status != QLatin1String("None"));
  Refresh();
}

// The player's volume runs 0 to 255 and MPRIS's 0 to 1: 255 gives 1.0, 128 about 0.502.
double TMprisService::Volume() const {
  return player_.TZovaPlayerCmd::GetVolume() / 255.0;
}

void TMprisService::SetVolume(double volume) {
  if (!std::isfinite(volume)) return;
  // NaN and infinities are ignored; other values are clamped, so 1.7 gives 255 and 0.5 gives
  // lround(127.5) = 128.
  player_.SetVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 255)));
}

qlonglong TMprisService::Position() const {
  return static_cast<qlonglong>(player_.GetPositionMs()) * 1000;
}

// The id follows the playlist index: entry 3 is "/org/zova/Track/3", and no current entry gives
// the NoTrack path.
QDBusObjectPath TMprisService::TrackId() const {
  const int index = player_.TZovaPlayerCmd::Playlist().CurrentIndex();
  if (index < 0)
    return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
  return QDBusObjectPath(QStringLiteral("/org/zova/Track/%1").arg(index));
}

QVariantMap TMprisService::Metadata() const {
  QVariantMap m;
  const TAudioFileList& list = player_.TZovaPlayerCmd::Playlist();
  const TAudioFile* song = list.Current();
  if (song == nullptr) return m;
  m[QStringLiteral("mpris:trackid")] = QVariant::fromValue(TrackId());
  std::string title, album, artist;
  TAudioFileList::GetSongInfo(*song, title, album, artist);
  m[QStringLiteral("xesam:title")] = Clean(title);
  if (!artist.empty()) m[QStringLiteral("xesam:artist")] = QStringList{Clean(artist)};
  if (!album.empty()) m[QStringLiteral("xesam:album")] = Clean(album);
  const int64_t length = player_.GetLengthMs();
  if (length > 0) m[QStringLiteral("mpris:length")] = static_cast<qlonglong>(length) * 1000;
  const std::string& name = song->FileName();
  // Names starting with '/' become fully encoded file URLs (a space turns into %20); any other
  // name goes as it is.
  m[QStringLiteral("xesam:url")] =
      name.rfind('/', 0) == 0 ? QUrl::fromLocalFile(Utf8(name)).toString(QUrl::FullyEncoded)
                              : Utf8(name);
  if (song->Info() && song->Info()->GetTrack() > 0)
    m[QStringLiteral("xesam:trackNumber")] = song->Info()->GetTrack();
  return m;
}

bool TMprisService::CanGoNext() const {
  const TAudioFileList& list = player_.TZovaPlayerCmd::Playlist();
  // With loop on, any non-empty list has a next song; without it, index 4 of 5 has none, while
  // index -1 (none current) has one.
  return list.Count() > 0 && (list.Loop() || list.CurrentIndex() + 1 < list.Count());
}

bool TMprisService::CanGoPrevious() const {
  const TAudioFileList& list = player_.TZovaPlayerCmd::Playlist();
  return list.Count() > 0 && (list.Loop() || list.CurrentIndex() > 0);
}

bool TMprisService::CanPlay() const {
  return player_.TZovaPlayerCmd::Playlist().Count() > 0;
}

bool TMprisService::CanPause() const {
  return player_.Playing();
}

bool TMprisService::CanSeek() const {
  return player_.Playing() && player_.GetLengthMs() > 0;
}

void TMprisService::Next() {
  player_.PlayNext();
}

void TMprisService::Previous() {
  player_.PlayPrevious();
}

void TMprisService::Pause() {
  // The player's Pause toggles, so it is called only when playing and not yet paused: a paused
  // song stays paused.
  if (player_.Playing() && !player_.Paused()) player_.Pause();
}

void TMprisService::PlayPause() {
  if (player_.Playing())
    player_.Pause();  // pauses, or resumes a paused song
  else
    player_.Play();
}

void TMprisService::Stop() {
  player_.Stop();
}

// A paused song resumes through the same toggle, a stopped player starts, and a playing song is
// left as it is.
void TMprisService::Play() {
  if (player_.Paused())
    player_.Pause();
  else if (!player_.Playing())
    player_.Play();
}

// Scaled to the reader's units in double: with a length of 441000 units over 10000 ms, 2500 ms
// gives 110250; unknown lengths do nothing.
void TMprisService::SetPositionMs(int64_t ms) {
  const int64_t lengthMs = player_.GetLengthMs();
  const int64_t length = player_.GetLength();
  if (lengthMs <= 0 || length <= 0) return;
  ms = std::clamp<int64_t>(ms, 0, lengthMs);
  // The channel's position is in the reader's units.
  player_.SetPosition(static_cast<int64_t>(static_cast<double>(ms) * length / lengthMs));
}

void TMprisService::Seek(qlonglong offset) {
  if (!CanSeek()) return;
  // The offset is in microseconds and its division truncates toward zero: at 3000 ms an offset of
  // -5000000 gives -2000, clamped to 0 below.
  const int64_t target = player_.GetPositionMs() + offset / 1000;
  // Past the end is the next song, as the interface asks.
  if (target >= player_.GetLengthMs()) {
    player_.PlayNext();
    return;
  }
  SetPositionMs(std::max<int64_t>(0, target));
  NotifySeeked();
}

void TMprisService::SetPosition(const QDBusObjectPath& track, qlonglong position) {
  // A call naming another track, such as one made with the id from before the song changed, is
  // ignored, as are negative positions and positions past the length.
  if (!CanSeek() || track != TrackId() || position < 0) return;
  if (position / 1000 > player_.GetLengthMs()) return;
  SetPositionMs(position / 1000);
  NotifySeeked();
}

void TMprisService::OpenUri(const QString& uri) {
  // As a file handed over: it replaces the playlist (or is added, as the
  // settings say) and plays.
  const QUrl url(uri);
  // A file URL gives its local path; any other text, a remote address included, is passed on as
  // given, and an empty uri ends here.
  const std::string name = url.isLocalFile() ? url.toLocalFile().toStdString() : uri.toStdString();
  if (name.empty()) return;
  player_.AddFilesToPlaylist({name}, true);
  player_.Play();
}

TMprisRootAdaptor::TMprisRootAdaptor(QObject* object, TMprisService& service)
    : QDBusAbstractAdaptor(object), service_(service) {}

QStringList TMprisRootAdaptor::SupportedUriSchemes() const {
  return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
          QStringLiteral("lastfm")};
}

QStringList TMprisRootAdaptor::SupportedMimeTypes() const {
  return {QStringLiteral("audio/mpeg"),         QStringLiteral("audio/ogg"),
          QStringLiteral("audio/x-vorbis+ogg"), QStringLiteral("audio/x-wav"),
          QStringLiteral("audio/x-ms-wma"),     QStringLiteral("audio/x-mod"),
          QStringLiteral("audio/x-xm"),         QStringLiteral("audio/x-it"),
          QStringLiteral("audio/x-mpegurl"),    QStringLiteral("audio/x-scpls")};
}

TMprisPlayerAdaptor::TMprisPlayerAdaptor(QObject* object, TMprisService& service)
    : QDBusAbstractAdaptor(object), service_(service) {
  // Signals of root_ are not relayed; the service sends PropertiesChanged and Seeked itself as
  // messages.
  setAutoRelaySignals(false);
}

}  // namespace zova
