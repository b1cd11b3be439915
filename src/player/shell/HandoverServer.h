#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "player/shell/Handover.h"

class QLocalServer;
class QLocalSocket;

namespace zova {

// The running player's end of the handover: a local socket that only this
// user can reach (the folder is the user's, the socket file mode 0600, and
// every connection's peer credentials are checked). Each connection brings
// one message (Handover.h), answered 0 as soon as it is whole; the handler
// then runs on the event loop's thread, messages in the order they came. A
// message is only data: parameters and command
// words for the command layer, never anything run by a shell.
class THandoverServer : public QObject {
  Q_OBJECT

 public:
  using THandler = std::function<void(const THandover&)>;

  explicit THandoverServer(THandler handler, QObject* parent = nullptr);
  ~THandoverServer() override;

  // Listens at `socketPath` (a socket left there by a dead instance is
  // removed first; the caller holds the instance lock). False with `error`.
  bool Listen(const std::filesystem::path& socketPath, QString* error = nullptr);
  void Close();
  bool Listening() const;
  // Connections refused for another user's credentials (for tests).
  int Refused() const { return refused_; }

 private:
  void OnNewConnection();
  void OnReadyRead(QLocalSocket* socket);

  THandler handler_;
  std::unique_ptr<QLocalServer> server_;
  int refused_ = 0;
};

}  // namespace zova
