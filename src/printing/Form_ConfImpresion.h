#pragma once
// The print settings window: port, printing on/off, font size and barcode of the page route.
// Loading reads the settings file into the session's settings; saving writes both.
#include <QWidget>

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

 private:
  void Combo2_Click();
  void Command1_Click();
  void MostrarControlesPagina(bool mostrar);

  ConfImpresion& conf_;
  QString archivo_;
  Prompter& prompter_;
  QComboBox* Combo1 = nullptr;  // printing on/off
  QComboBox* Combo2 = nullptr;  // port
  QComboBox* Combo3 = nullptr;  // font size
  QComboBox* Combo4 = nullptr;  // barcode
  QLabel* N[4] = {};
  QPushButton* Command1 = nullptr;
};

}  // namespace velmora
