/*
 * Accepts handover connections on a local socket and turns each complete message into one call of
 * the handler. OnNewConnection vets each peer and gives its socket a buffer (the property
 * "zovaBuffer") and a time limit; OnReadyRead collects, decodes, replies and queues the handler.
 */
#include "player/shell/HandoverServer.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>
#include <string>

namespace zova {

namespace {

// How long a connection may take to bring its whole message.
constexpr int kMessageTimeoutMs = 5000;

// In doubt it refuses: no descriptor, or no credentials from the system, counts as another user.
bool SameUser(QLocalSocket& socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  const auto fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  return peer.uid == ::getuid();
}

}  // namespace

THandoverServer::THandoverServer(THandler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

THandoverServer::~THandoverServer() {
  Close();
}

bool THandoverServer::Listen(const std::filesystem::path& socketPath, QString* error) {
  Close();
  const QString name = QString::fromStdString(socketPath.string());
  // Removes a socket file a dead instance left under this name, which would otherwise make listen
  // fail.
  QLocalServer::removeServer(name);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) {
    if (error) *error = server_->errorString();
    server_.reset();
    return false;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &THandoverServer::OnNewConnection);
  return true;
}

void THandoverServer::Close() {
  if (!server_) return;
  server_->close();  // removes the socket file
  server_.reset();
}

bool THandoverServer::Listening() const {
  return server_ && server_->isListening();
}

void THandoverServer::OnNewConnection() {
  while (server_ && server_->hasPendingConnections()) {
    QLocalSocket* socket = server_->nextPendingConnection();
    if (!SameUser(*socket)) {
      ++refused_;
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setProperty("zovaBuffer", QByteArray());
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that never finishes its message does not hold the socket.
    QTimer::singleShot(kMessageTimeoutMs, socket, [socket] { socket->abort(); });
    // Bytes already waiting when the connection is taken are read now rather than left for a
    // readyRead that may not come.
    if (socket->bytesAvailable() > 0) OnReadyRead(socket);
  }
}

void THandoverServer::OnReadyRead(QLocalSocket* socket) {
  QByteArray buffer = socket->property("zovaBuffer").toByteArray() + socket->readAll();
  THandover message;
  // Since Decode refuses a buffer beyond kMaxBytes, a peer that keeps sending is aborted rather
  // than buffered without end; bytes after a whole message are dropped.
  const auto state = handover::Decode(buffer.toStdString(), message);
  if (state == handover::kIncomplete) {
    socket->setProperty("zovaBuffer", buffer);
    return;
  }
  socket->setProperty("zovaBuffer", QByteArray());
  if (state == handover::kInvalid) {
    socket->abort();
    return;
  }
  // Later bytes on this socket are no longer read, so a connection brings at most one message.
  disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
  // The sender only waits for the message to be taken: what it asks for
  // (a dialog among its command words) may take the user a while.
  const char reply[4] = {0, 0, 0, 0};
  if (socket->state() == QLocalSocket::ConnectedState) {
    socket->write(reply, 4);
    socket->flush();
    socket->disconnectFromServer();
  }
  // Queued with the server as context: the handler runs after this call returns, in the order
  // messages completed, and not at all if the server is destroyed first.
  QTimer::singleShot(0, this, [this, message = std::move(message)] {
    if (handler_) handler_(message);
  });
}

}  // namespace zova
