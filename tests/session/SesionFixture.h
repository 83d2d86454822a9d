#pragma once
// A central database with one race day, a group and the shared state the session windows
// use: scripted boxes, a fixed clock, fixed network answers and a recorded program end.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "DbFixture.h"
#include "ScriptedPrompter.h"
#include "app/Form_MenuPrincipal.h"
#include "app/frmLogin.h"
#include "core/Configuracion.h"
#include "core/LocalDb.h"
#include "session/AppState.h"

namespace velmora::test {

class EntornoFijo : public EntornoPC {
 public:
  QString Mac() const override { return mac; }
  QString IpPublica(const QStringList&) const override { return ip; }
  bool Conectado() const override { return conectado; }
  void AbrirDireccion(const QString& d) const override { abiertas << d; }

  QString mac = QStringLiteral("AA:BB:CC:00:00:01");
  QString ip = QStringLiteral("190.1.2.3");
  bool conectado = true;
  mutable QStringList abiertas;
};

class SesionTest : public CentralTest {
 protected:
  void SetUp() override {
    CentralTest::SetUp();
    Poblar();
    Instalacion inst;
    inst.central = Central();
    inst.local = ServidorPrueba(NombreUnico(QStringLiteral("bdl")));
    inst.archivoImpresion = dir_.filePath(QStringLiteral("TPD2.bin"));
    inst.archivoEstado = dir_.filePath(QStringLiteral("estado.ini"));
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->pc = entorno;
    estado->terminarPrograma = [this] { ++terminado; };
  }

  void TearDown() override {
    // Menus are top-level windows owned by the main window: take guarded pointers first.
    QList<QPointer<QWidget>> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<Form_MenuPrincipal*>(w) || qobject_cast<frmLogin*>(w)) ventanas << w;
    for (const QPointer<QWidget>& w : ventanas) delete w.data();
    BorrarBase(estado->instalacion.local.database);
    CentralTest::TearDown();
  }

  // The race day, its settings and the group every test user belongs to.
  virtual void Poblar() {
    ConfiguracionDia(kHoy, 1,
                     {{"mcobro", "CUENTA SUSPENDIDA POR FALTA DE PAGO"}, {"web", "http://descargas.example/velmora"}});
    Grupo(QStringLiteral("G1"));
  }

  void CrearLocal() { CrearBDLocal(estado->instalacion.local, 1, QString()); }

  // Opens the login window, types the name and password and presses Enter in the password box.
  // Returns the main window when the login reached it.
  Form_MenuPrincipal* Ingresar(const QString& usuario, const QString& clave) {
    if (!login) {
      login = new frmLogin(*estado);
      login->show();
    }
    auto* nombre = login->findChild<QLineEdit*>(QStringLiteral("txtUserName"));
    auto* pass = login->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    nombre->setText(usuario);
    pass->setText(clave);
    QTest::keyClick(pass, Qt::Key_Return);
    return MenuAbierto();
  }

  static Form_MenuPrincipal* MenuAbierto() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<Form_MenuPrincipal*>(w)) return m;
    return nullptr;
  }

  QVariantMap FilaUsuario(const QString& usuario) {
    const auto f = Filas(Db(), QStringLiteral("SELECT * FROM usuarios WHERE usuario = ?"), {usuario});
    return f.isEmpty() ? QVariantMap() : f.first();
  }

  inline static const QDate kHoy{2026, 3, 14};
  ScriptedPrompter prompter;
  RelojFijo reloj{QDateTime(QDate(2026, 3, 14), QTime(9, 30, 15))};
  std::shared_ptr<EntornoFijo> entorno = std::make_shared<EntornoFijo>();
  std::unique_ptr<AppState> estado;
  QPointer<frmLogin> login;
  int terminado = 0;

 private:
  QTemporaryDir dir_;
};

}  // namespace velmora::test
