#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace zova {

// SIGTERM, SIGINT and SIGHUP (the session ending, a service manager
// stopping the player, Ctrl+C in its terminal) become the player's orderly
// end, without questions: the handler only writes the signal's number into
// a pipe that the event loop watches, and `EndRequested` follows there. A
// second one of these signals ends the process at once (the default
// action), so a player stuck in its end can still be stopped.
//
// Install once, on the main thread, before other threads start.
class TEndSignals : public QObject {
  Q_OBJECT

 public:
  explicit TEndSignals(QObject* parent = nullptr);
  ~TEndSignals() override;

  // False when the pipe could not be made (the signals keep their defaults).
  bool Installed() const { return installed_; }
  // From now on the event loop hears of the signals; one that came before
  // (while the player was starting) is heard at once.
  void Watch();

 signals:
  void EndRequested(int signal);

 private:
  void OnReadable();
  std::unique_ptr<QSocketNotifier> notifier_;
  bool installed_ = false;
};

}  // namespace zova
