#pragma once
// A race day for the management console: groups G1 (the supervisor's) and G2, three windows of
// G1 (T1, T2 and the supervisor SUP) and one of G2, races 1-3 with race 2 on sale, tickets of
// every state in both currencies and all three games, archived tickets of the day before, and
// a local report database of its own.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "DbFixture.h"
#include "ScriptedPrompter.h"
#include "core/LocalDb.h"
#include "core/Sql.h"
#include "management/Form_Gerencia.h"
#include "reports/RPT_Jugadas.h"
#include "session/AppState.h"

namespace velmora::test {

class DiaGerencia : public CentralTest {
 public:
  void SetUp() override {
    CentralTest::SetUp();
    if (HasFatalFailure()) return;
    Monedas();
    for (const auto& [id, nombre] : {std::pair{1, "TABLA DINAMICAS"}, {2, "TABLA FIJA"}, {3, "PUESTO"}})
      Insertar(Db(), QStringLiteral("juegos"), {{"id_juego", id}, {"juego", nombre}});
    ConfiguracionDia(kHoy, 2);
    Grupo(QStringLiteral("G1"));
    Grupo(QStringLiteral("G2"));
    Usuario(QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("Taquilla"), QStringLiteral("G1"));
    Usuario(QStringLiteral("T2"), QStringLiteral("1"), QStringLiteral("Taquilla"), QStringLiteral("G1"));
    Usuario(QStringLiteral("SUP"), QStringLiteral("1"), QStringLiteral("Supervisor"), QStringLiteral("G1"));
    Usuario(QStringLiteral("VIS"), QStringLiteral("1"), QStringLiteral("Visor"), QStringLiteral("G1"));
    Usuario(QStringLiteral("T9"), QStringLiteral("1"), QStringLiteral("Taquilla"), QStringLiteral("G2"));
    Carrera(kHoy, 1, 4);
    Carrera(kHoy, 2, 5);
    Carrera(kHoy, 3, 3);
    // Race 2: horse 3 withdrawn everywhere; Los Puestos codes differ by currency.
    const QVariantList puesto{"12", "-3", "0,5", "7", "2922"}, puesto2{"22", "-3", "0,5", "7", "2922"};
    for (int n = 1; n <= 5; ++n)
      Sql(QStringLiteral(
              "UPDATE carreras SET puesto = ?, puesto2 = ? WHERE fecha = ? AND carrera = 2 AND nu_caballo = ?"),
          {puesto[n - 1], puesto2[n - 1], kHoy, n});
    Sql(QStringLiteral(
            "UPDATE carreras SET retirado = 1, retirado2 = 1, retirado_tf = 1, retirado_tf2 = 1, retirado_pt = 1, "
            "retirado_pt2 = 1 WHERE fecha = ? AND carrera = 2 AND nu_caballo = 3"),
        {kHoy});

    // Tabla Dinámica in bolívares, group G1 (numero 1 ... 5, 9, 10):
    Boleto({{"taquilla", "T1"}, {"caballo", 1}, {"monto", 100}, {"tablas", 2}});                   // 1 sold
    Boleto({{"taquilla", "T1"}, {"caballo", 2}, {"monto", 50}, {"estatus", 1}, {"cobrado", 40}});  // 2 to pay
    Boleto({{"taquilla", "T2"}, {"caballo", 1}, {"monto", 30}, {"estatus", 2}, {"cobrado", 25}});  // 3 paid
    Boleto({{"taquilla", "T2"}, {"caballo", 3}, {"monto", 20}, {"estatus", 4}, {"cobrado", 20}});  // 4 refund due
    Boleto({{"taquilla", "T1"}, {"caballo", 3}, {"monto", 10}, {"estatus", 3}, {"cobrado", 10}});  // 5 refunded
    Boleto({{"taquilla", "T1"}, {"caballo", 1}, {"monto", 7}, {"id_moneda", 2}});                  // 6 dollars
    Boleto({{"taquilla", "SUP"}, {"caballo", 2}, {"monto", 40}, {"id_juego", 2}});                 // 7 Tabla Fija
    Boleto({{"taquilla", "T9"}, {"grupo", "G2"}, {"caballo", 1}, {"monto", 999}});                 // 8 other group
    Boleto({{"taquilla", "T1"}, {"carrera", 1}, {"caballo", 1}, {"monto", 60}});                   // 9 race 1
    Boleto({{"taquilla", "T2"}, {"carrera", 3}, {"caballo", 2}, {"monto", 25}});                   // 10 race 3
    Boleto({{"taquilla", "T1"},
            {"caballo", 1},
            {"monto", 80},
            {"tablas", 0},
            {"puesto", 12},
            {"id_juego", 3},
            {"estatus", 5},
            {"cobrado", 160}});  // 11 tie due
    Boleto({{"taquilla", "T2"},
            {"caballo", 2},
            {"monto", 15},
            {"tablas", 0},
            {"puesto", -3},
            {"id_juego", 3}});  // 12 sold
    // The day before: archived, and one stray row of the live table that must not be read.
    Boleto({{"taquilla", "T1"}, {"fecha", kAyer}, {"monto", 500}, {"estatus", 2}, {"cobrado", 900}},
           QStringLiteral("ventas"));
    Boleto({{"taquilla", "T1"}, {"fecha", kHoy}, {"monto", 888}}, QStringLiteral("ventas"));
    Boleto({{"taquilla", "T1"}, {"fecha", kAyer}, {"monto", 777}});

    Instalacion inst;
    inst.central = Central();
    inst.local = ServidorPrueba(NombreUnico(QStringLiteral("bdl")));
    inst.carpetaPlantillas = QStringLiteral(VELMORA_SOURCE_DIR "/Reportes");
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->sesion.usuario = QStringLiteral("SUP");
    estado->sesion.nivel = QStringLiteral("Supervisor");
    estado->sesion.grupo = QStringLiteral("G1");
    estado->sesion.ch = QStringLiteral("CENTRO G1");
    ASSERT_NO_THROW(CrearBDLocal(inst.local, 1, QString()));
    ASSERT_NO_THROW(ConectarLocal(inst.local));
  }

  void TearDown() override {
    form.reset();
    delete RPT_Jugadas::Abierto();
    if (estado) {
      CerrarConexion(kConexionLocal);
      BorrarBase(estado->instalacion.local.database);
    }
    CentralTest::TearDown();
  }

  void Sql(const QString& sql, const QVariantList& valores = {}) { EjecutarSql(Db(), sql, valores); }

  // A ticket of race 2, Tabla Dinámica, bolívares, window T1 of G1, sold today, unless said.
  void Boleto(const QVariantMap& extra, const QString& tabla = QStringLiteral("ma_principal")) {
    QVariantMap b{{"carrera", 2},     {"caballo", 1},  {"monto", 10},          {"tablas", 1},   {"puesto", 0},
                  {"taquilla", "T1"}, {"grupo", "G1"}, {"hora", QTime(12, 0)}, {"fecha", kHoy}, {"estatus", 0},
                  {"cobrado", 0},     {"id_juego", 1}, {"id_moneda", 1}};
    for (auto it = extra.begin(); it != extra.end(); ++it) b.insert(it.key(), it.value());
    const QVariant id = Insertar(Db(), tabla, b);
    Sql(QStringLiteral("UPDATE `%1` SET nu_boleto = ? WHERE numero = ?").arg(tabla),
        {QStringLiteral("B-%1-%2").arg(tabla == QStringLiteral("ventas") ? "V" : "M").arg(id.toInt()), id});
  }

  Form_Gerencia* Abrir() {
    form = std::make_unique<Form_Gerencia>(*estado);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form.get();
  }

  template <typename T = QWidget>
  T* W(const QString& nombre) {
    T* w = form->findChild<T*>(nombre);
    EXPECT_NE(w, nullptr) << nombre.toStdString();
    return w;
  }
  QString Texto(const QString& nombre) { return W<QLineEdit>(nombre)->text(); }
  // The boxes of one column of the horse grid, rows 0 .. n-1.
  QStringList Columna(const QString& prefijo, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << Texto(prefijo + QString::number(i));
    return out;
  }
  void Clic(const QString& nombre) { QTest::mouseClick(W(nombre), Qt::LeftButton); }
  // Types a text into a box as the user would leave it (no list choice).
  void Poner(const QString& caja, const QString& texto) { W<QComboBox>(caja)->setCurrentText(texto); }
  // Chooses an entry of a box's list as a click would.
  void Elegir(const QString& caja, const QString& texto) {
    auto* c = W<QComboBox>(caja);
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  // What a box offers after it got the focus.
  QStringList Lista(const QString& caja) {
    auto* c = W<QComboBox>(caja);
    QFocusEvent entrar(QEvent::FocusIn);
    QApplication::sendEvent(c, &entrar);
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
  static bool Esperar(const std::function<bool()>& listo, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!listo()) {
      if (t.elapsed() > ms) return false;
      QTest::qWait(5);
    }
    return true;
  }
  int Cuantas(const QSqlDatabase& db, const QString& tabla) {
    return ValorUnico(db, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(tabla)).toInt();
  }

  inline static const QDate kHoy{2026, 3, 14};
  inline static const QDate kAyer{2026, 3, 13};
  ScriptedPrompter prompter;
  RelojFijo reloj{QDateTime(kHoy, QTime(15, 0))};
  std::unique_ptr<AppState> estado;
  std::unique_ptr<Form_Gerencia> form;
};

}  // namespace velmora::test
