// A tiny public-address echo service for the demo: it answers any HTTP request on its port
// with the caller's IPv4 address as plain text, as the internet services the login asks do.
// The demo points its three services here so that a login on a PC without internet does not
// warn about the connection every time.
//
//   velmora_eco_ip PUERTO
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  bool ok = false;
  const int puerto = args.size() == 2 ? args[1].toInt(&ok) : 0;
  if (!ok || puerto <= 0 || puerto > 65535) {
    QTextStream(stderr) << "uso: velmora_eco_ip PUERTO\n";
    return 2;
  }
  QTcpServer servidor;
  if (!servidor.listen(QHostAddress::LocalHost, quint16(puerto))) {
    QTextStream(stderr) << "velmora_eco_ip: no se pudo escuchar en el puerto " << puerto << ": "
                        << servidor.errorString() << "\n";
    return 1;
  }
  QObject::connect(&servidor, &QTcpServer::newConnection, [&servidor] {
    while (QTcpSocket* s = servidor.nextPendingConnection()) {
      QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      // The request itself does not matter; the answer goes out once its head has arrived.
      QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
        if (!s->peek(8192).contains("\r\n\r\n")) return;
        s->readAll();
        bool v4 = false;
        const QHostAddress origen(s->peerAddress().toIPv4Address(&v4));
        // The bare address, no line end: the login accepts exactly four numbers.
        const QByteArray cuerpo = (v4 ? origen.toString() : s->peerAddress().toString()).toLatin1();
        s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(cuerpo.size()) + "\r\n\r\n" + cuerpo);
        s->disconnectFromHost();
      });
    }
  });
  return app.exec();
}
