#pragma once
// A tiny HTTP server on 127.0.0.1 for the public-address services: it answers every request
// with a fixed body, or accepts the connection and never answers (a dead service).
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace velmora::test {

class ServidorHttp : public QObject {
 public:
  enum Modo { Responder, Callar };

  explicit ServidorHttp(QByteArray cuerpo, Modo modo = Responder) : cuerpo_(std::move(cuerpo)), modo_(modo) {
    servidor_.listen(QHostAddress::LocalHost, 0);
    connect(&servidor_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = servidor_.nextPendingConnection()) {
        ++conexiones;
        if (modo_ == Callar) continue;
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          pedido_ += s->readAll();
          if (!pedido_.contains("\r\n\r\n")) return;
          pedido_.clear();
          s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                   QByteArray::number(cuerpo_.size()) + "\r\n\r\n" + cuerpo_);
          s->disconnectFromHost();
        });
      }
    });
  }

  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/ip").arg(servidor_.serverPort()); }

  // An address where nothing listens: the connection is refused at once.
  static QString UrlCerrada() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 puerto = s.serverPort();
    s.close();
    return QStringLiteral("http://127.0.0.1:%1/ip").arg(puerto);
  }

  int conexiones = 0;

 private:
  QTcpServer servidor_;
  QByteArray cuerpo_;
  QByteArray pedido_;
  Modo modo_;
};

}  // namespace velmora::test
