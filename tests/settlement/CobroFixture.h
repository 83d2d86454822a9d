#pragma once
// A race day with tickets to check and pay: group G1 (and G2), clerk taq1, both currencies,
// business day 7 January 2027, tickets payable for 3 days, keys not verified unless a test
// turns cobroespecial on.
#include <QDate>
#include <QVariantMap>

#include "DbFixture.h"
#include "core/Configuracion.h"
#include "session/Sesion.h"

namespace velmora::test {

// A ticket row to write; every field has the value most tests want.
struct Nuevo {
  bool archivado = false;  // in ventas instead of ma_principal
  int juego = 1;
  int moneda = 1;
  int carrera = 1;
  int caballo = 3;
  double monto = 20;
  int tablas = 2;  // 0 for Los Puestos
  QString taquilla = QStringLiteral("taq1");
  QString grupo = QStringLiteral("G1");
  QDate fecha = QDate(2027, 1, 7);
  int estatus = 0;
  double cobrado = 0;
};

class DiaDeCobro : public CentralTest {
 public:
  void SetUp() override;

  // Writes the ticket with its code and its three keys, formed as a sale of that group forms
  // them; returns the code.
  QString Boleto(const Nuevo& n);
  // A ticket of Los Puestos: money on a horse, no tables.
  static Nuevo Puestos(Nuevo n) {
    n.juego = 3;
    n.tablas = 0;
    return n;
  }
  void Sql(const QString& sql, const QVariantList& valores = {});
  // Moves the business day and the payable days.
  void Dia(const QDate& fecha, int dias = 3);
  Configuracion K() const;
  // One ventas_general row; returns its id.
  int Totales(const QDate& fecha, const QString& grupo, int juego, int moneda, double porPagar = 500);
  QVariantMap Fila(const QString& tabla, const QString& codigo);

  inline static const QDate kDia{2027, 1, 7};
  Sesion sesion;
};

}  // namespace velmora::test
