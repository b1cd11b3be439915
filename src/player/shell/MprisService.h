#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace zova {

class TZovaPlayer;

// The player on the desktop's session bus as "org.mpris.MediaPlayer2.zova"
// (object /org/mpris/MediaPlayer2): media keys, desktop applets and
// scripts see what plays and drive it. Commands go through the command
// layer as clicks do; PropertiesChanged goes out whenever the state a
// client sees changes (`Refresh`, called on every change of the player).
//
// Volume 0..1 maps to the player's 0..255; LoopStatus "Playlist" is the
// playlist loop ("Track" is taken as "Playlist": the player has no single
// track loop); positions are microseconds.
class TMprisService : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.zova";
  static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

  TMprisService(TZovaPlayer& player, std::function<void()> raise);
  ~TMprisService() override;

  // False when there is no session bus or the name is taken.
  bool Register(QString* error = nullptr);
  bool Registered() const { return registered_; }
  // Sends PropertiesChanged for whatever changed since the last call.
  void Refresh();
  // The player's position jumped (Seek, SetPosition): the "Seeked" signal.
  void NotifySeeked();

  // --- What the interfaces answer.
  TZovaPlayer& Player() { return player_; }
  void Raise();
  void Quit();
  QString PlaybackStatus() const;
  QString LoopStatus() const;
  void SetLoopStatus(const QString& status);
  double Volume() const;
  void SetVolume(double volume);
  qlonglong Position() const;
  QVariantMap Metadata() const;
  QDBusObjectPath TrackId() const;
  bool CanGoNext() const;
  bool CanGoPrevious() const;
  bool CanPlay() const;
  bool CanPause() const;
  bool CanSeek() const;
  void Next();
  void Previous();
  void Pause();
  void PlayPause();
  void Stop();
  void Play();
  void Seek(qlonglong offset);
  void SetPosition(const QDBusObjectPath& track, qlonglong position);
  void OpenUri(const QString& uri);

 private:
  QVariantMap PlayerProperties() const;
  void SetPositionMs(int64_t ms);

  TZovaPlayer& player_;
  std::function<void()> raise_;
  bool registered_ = false;
  QVariantMap last_;
  QObject* root_ = nullptr;
};

// org.mpris.MediaPlayer2
class TMprisRootAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ CanQuit)
  Q_PROPERTY(bool CanRaise READ CanRaise)
  Q_PROPERTY(bool HasTrackList READ HasTrackList)
  Q_PROPERTY(QString Identity READ Identity)
  Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

 public:
  TMprisRootAdaptor(QObject* object, TMprisService& service);
  bool CanQuit() const { return true; }
  bool CanRaise() const { return true; }
  bool HasTrackList() const { return false; }
  QString Identity() const { return QStringLiteral("ZOVA Player"); }
  QString DesktopEntry() const { return QStringLiteral("zova"); }
  QStringList SupportedUriSchemes() const;
  QStringList SupportedMimeTypes() const;

 public slots:
  void Raise() { service_.Raise(); }
  void Quit() { service_.Quit(); }

 private:
  TMprisService& service_;
};

// org.mpris.MediaPlayer2.Player
class TMprisPlayerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
  Q_PROPERTY(QString LoopStatus READ LoopStatus WRITE SetLoopStatus)
  Q_PROPERTY(double Rate READ Rate WRITE SetRate)
  Q_PROPERTY(bool Shuffle READ Shuffle WRITE SetShuffle)
  Q_PROPERTY(QVariantMap Metadata READ Metadata)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(qlonglong Position READ Position)
  Q_PROPERTY(double MinimumRate READ Rate)
  Q_PROPERTY(double MaximumRate READ Rate)
  Q_PROPERTY(bool CanGoNext READ CanGoNext)
  Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
  Q_PROPERTY(bool CanPlay READ CanPlay)
  Q_PROPERTY(bool CanPause READ CanPause)
  Q_PROPERTY(bool CanSeek READ CanSeek)
  Q_PROPERTY(bool CanControl READ CanControl)

 public:
  TMprisPlayerAdaptor(QObject* object, TMprisService& service);
  QString PlaybackStatus() const { return service_.PlaybackStatus(); }
  QString LoopStatus() const { return service_.LoopStatus(); }
  void SetLoopStatus(const QString& status) { service_.SetLoopStatus(status); }
  double Rate() const { return 1.0; }
  void SetRate(double) {}
  bool Shuffle() const { return false; }
  void SetShuffle(bool) {}
  QVariantMap Metadata() const { return service_.Metadata(); }
  double Volume() const { return service_.Volume(); }
  void SetVolume(double volume) { service_.SetVolume(volume); }
  qlonglong Position() const { return service_.Position(); }
  bool CanGoNext() const { return service_.CanGoNext(); }
  bool CanGoPrevious() const { return service_.CanGoPrevious(); }
  bool CanPlay() const { return service_.CanPlay(); }
  bool CanPause() const { return service_.CanPause(); }
  bool CanSeek() const { return service_.CanSeek(); }
  bool CanControl() const { return true; }

 public slots:
  void Next() { service_.Next(); }
  void Previous() { service_.Previous(); }
  void Pause() { service_.Pause(); }
  void PlayPause() { service_.PlayPause(); }
  void Stop() { service_.Stop(); }
  void Play() { service_.Play(); }
  void Seek(qlonglong offset) { service_.Seek(offset); }
  void SetPosition(const QDBusObjectPath& track, qlonglong position) {
    service_.SetPosition(track, position);
  }
  void OpenUri(const QString& uri) { service_.OpenUri(uri); }

 signals:
  void Seeked(qlonglong position);

 private:
  TMprisService& service_;
};

}  // namespace zova
