#pragma once
// The print settings window: port, printing on/off, font size and barcode of the page route,
// and a test print of the choices on screen. Loading reads the settings file into the
// session's settings; saving writes both.
#include <QWidget>

#include "core/InstallSettings.h"
#include "printing/PrintSettings.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace velmora {

class Prompter;

class Form_ConfImpresion : public QWidget {
  Q_OBJECT
 public:
  Form_ConfImpresion(ConfImpresion& conf, const QString& archivo, Prompter& prompter, QWidget* parent = nullptr);
  // The installation's file, ports and print folder: the test print goes where tickets go.
  Form_ConfImpresion(ConfImpresion& conf, const Instalacion& inst, Prompter& prompter, QWidget* parent = nullptr);

 signals:
  // The settings were saved: windows that tell whether tickets print look again.
  void Guardada();

 private:
  ConfImpresion Elegida() const;
  void Combo2_Click();
  void Command1_Click();
  // "Imprimir Prueba": the sample ticket through the route on screen, saved or not.
  void Command2_Click();
  void MostrarControlesPagina(bool mostrar);

  ConfImpresion& conf_;
  QString archivo_;
  Prompter& prompter_;
  Instalacion inst_;
  QComboBox* Combo1 = nullptr;  // printing on/off
  QComboBox* Combo2 = nullptr;  // port
  QComboBox* Combo3 = nullptr;  // font size
  QComboBox* Combo4 = nullptr;  // barcode
  QLabel* N[4] = {};
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
};

}  // namespace velmora
