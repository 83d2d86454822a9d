#pragma once
// The installation settings file: where the servers are, the public-IP services, the
// print settings file, the port-to-device map and the report templates folder.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace velmora {

struct DatosServidor {
  QString host;
  int port = 3306;
  QString database;
  QString user;
  QString password;
  // [central] ssl=required|off (empty: off for a server on this PC, required otherwise),
  // ssl_ca=, ssl_cert=, ssl_key= (files).
  QString ssl;
  QString sslCa, sslCert, sslKey;
};

struct Instalacion {
  QString ruta;                    // the file it came from
  DatosServidor central;
  DatosServidor local;             // database: the local report database (bd_velmora)
  QString ipSecundaria;            // written into the default conf_local row
  QStringList serviciosIp;         // the three public address-echo services, in order
  QString archivoImpresion;        // the one-line print settings file
  QMap<QString, QString> puertos;  // "LPT1:" -> "/dev/usb/lp0", "COM1:" -> "/dev/ttyS0", ...
  QMap<QString, int> velocidades;  // "COM1:" -> 19200; serial ports not listed run at 9600 (0: not a number)
  QString carpetaPlantillas;       // report templates
  QString carpetaImpresion;        // where "print to file" output goes (demo)
  bool escpos = false;             // [impresion] escpos=1: the raw printer draws ESC/POS barcodes
  QString locale = QStringLiteral("es_VE");  // [regional] locale: the "currency" format of "BS" amounts
  QString archivoEstado;           // small state file this PC can always write (answers the clerk gave)
};

class ErrorInstalacion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --config PATH, else $XDG_CONFIG_HOME/velmora/velmora.ini, else /etc/velmora/velmora.ini.
QString RutaInstalacion(const QString& rutaArgumento);

// Reads the file; throws ErrorInstalacion with a Spanish message naming the path when it is
// missing, unreadable or lacks the central server, and naming the line, the key and the reason
// for a value the terminal cannot take whole (a port outside 1-65535, a host it cannot split,
// a quote left open). Values are read as written: "password=ab;cd" is "ab;cd".
Instalacion CargarInstalacion(const QString& ruta);

// Writes the file whole (demo and tests); values that need it go in quotes. Throws
// ErrorInstalacion.
void GuardarInstalacion(const Instalacion& inst, const QString& ruta);

// One server of a host setting: "name", "name:port", "[IPv6]" or "[IPv6]:port" (an IPv6
// address without brackets is refused: its last part could be a port). Nothing, with the
// reason in `motivo`, when it is not one of those or the port is outside 1-65535.
struct DireccionServidor {
  QString host;
  int port = 3306;
};
std::optional<DireccionServidor> LeerDireccion(const QString& texto, int puertoPorDefecto, QString* motivo);

// The default device of a port name: LPTn: -> /dev/usb/lp{n-1}, COMn: -> /dev/ttyS{n-1}.
QString DispositivoPorDefecto(const QString& puerto);

}  // namespace velmora
