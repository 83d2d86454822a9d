#pragma once
// The customer display opened offscreen on a race day: race 1 on sale with three horses whose
// row order (id_carrera) is not their number order, and horses of another race and another
// day that the board must never show. Chance comes from a source the test fills.
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QQueue>
#include <QTest>
#include <QTimer>
#include <memory>

#include "DbFixture.h"
#include "ScriptedPrompter.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "display/FuenteAzar.h"
#include "display/Form_pantalla2.h"
#include "session/AppState.h"

namespace velmora::test {

class AzarFijo : public FuenteAzar {
 public:
  double Rnd() override { return valores.isEmpty() ? porDefecto : valores.dequeue(); }
  QQueue<double> valores;
  double porDefecto = 0;
};

class DiaDePantalla : public CentralTest {
 public:
  void SetUp() override {
    CentralTest::SetUp();
    if (HasFatalFailure()) return;
    ConfiguracionDia(kDia, 1,
                     {{"juego", "TABLAS FIJAS - LOS PUESTOS"}, {"mostrartf", 1}, {"mostrar_pt", 1},
                      {"pantalla_tf", 1}, {"por_tablafija", 20}, {"valortablafija", 2000}, {"valortablafija2", 70}});
    Grupo(QStringLiteral("G1"));
    Usuario(QStringLiteral("visor1"), QStringLiteral("1234"), QStringLiteral("Visor"), QStringLiteral("G1"));
    Monedas();
    // By row: valor_tf 20n, valor_tf2 2n; the numbers run against the row order.
    Carrera(kDia, 1, 3);
    PorFila(QStringLiteral("nu_caballo"), {3, 2, 1});
    Carrera(kDia, 2, 2, {{"caballo", "OTRA CARRERA"}});
    Carrera(kDia.addDays(-1), 1, 2, {{"caballo", "OTRO DIA"}});
    PrepararEstado(Central());
  }
  void TearDown() override {
    form.reset();
    estado.reset();
    CentralTest::TearDown();
  }

  void PrepararEstado(const DatosServidor& central) {
    Instalacion inst;
    inst.central = central;
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->sesion.usuario = QStringLiteral("visor1");
    estado->sesion.nivel = QStringLiteral("Visor");
    estado->sesion.grupo = QStringLiteral("G1");
    estado->sesion.mostrar_tf = estado->sesion.mostrar_pt = estado->sesion.mostrar_td = 1;
    estado->configuracion = LeerConfiguracion(Db());
    estado->terminarPrograma = [this] { ++terminado; };
  }

  Form_pantalla2& Abrir() {
    form = std::make_unique<Form_pantalla2>(*estado, nullptr, azar);
    form->Abrir(nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return *form;
  }

  void Sql(const QString& sql, const QVariantList& valores = {}) { EjecutarSql(Db(), sql, valores); }
  void Ajustes(const QVariantMap& columnas) {
    for (auto it = columnas.begin(); it != columnas.end(); ++it)
      Sql(QStringLiteral("UPDATE configuracion SET `%1` = ?").arg(it.key()), {it.value()});
  }
  // One column of the rows of race 1 of the day, in id_carrera order.
  void PorFila(const QString& columna, const QVariantList& valores) {
    const auto ids = Filas(Db(), QStringLiteral("SELECT id_carrera FROM carreras WHERE fecha = ? AND carrera = 1 "
                                                "ORDER BY id_carrera"),
                           {kDia});
    for (int i = 0; i < valores.size() && i < ids.size(); ++i)
      Sql(QStringLiteral("UPDATE carreras SET `%1` = ? WHERE id_carrera = ?").arg(columna),
          {valores[i], ids[i]["id_carrera"]});
  }
  // Race 1 of the day with n horses in place of the three.
  void Caballos(int n) {
    Sql(QStringLiteral("DELETE FROM carreras WHERE fecha = ? AND carrera = 1"), {kDia});
    Carrera(kDia, 1, n);
  }

  template <typename T = QWidget>
  T* W(const QString& nombre) {
    T* w = form->findChild<T*>(nombre);
    EXPECT_NE(w, nullptr) << nombre.toStdString();
    return w;
  }
  QString Texto(const QString& nombre) { return W<QLabel>(nombre)->text(); }
  QString Celda(const char* control, int fila) { return Texto(QStringLiteral("%1_%2").arg(QLatin1String(control)).arg(fila)); }
  // What row n shows: name, Tabla Fija value, Los Puestos text.
  QStringList Fila(int n) { return {Celda("Label_caballos", n), Celda("Text_TF", n), Celda("Text_PT", n)}; }
  bool Retirado(int n) { return W(QStringLiteral("Text_ETI_RET_%1").arg(n))->isVisible(); }
  QTimer* Timer(const char* nombre) { return W<QTimer>(QString::fromLatin1(nombre)); }
  // One tick of a timer, as its timeout would run it.
  void Tic(const char* nombre) { QMetaObject::invokeMethod(Timer(nombre), "timeout"); }
  static QColor Fondo(const QWidget* w) { return w->palette().color(QPalette::Window); }
  static QColor Letra(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

  inline static const QDate kDia{2027, 1, 7};
  ScriptedPrompter prompter;
  RelojFijo reloj{QDateTime(kDia, QTime(14, 0))};
  std::shared_ptr<AzarFijo> azar = std::make_shared<AzarFijo>();
  std::unique_ptr<AppState> estado;
  std::unique_ptr<Form_pantalla2> form;
  int terminado = 0;
};

}  // namespace velmora::test
