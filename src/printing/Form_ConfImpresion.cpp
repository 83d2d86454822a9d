#include "printing/Form_ConfImpresion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/Centering.h"
#include "core/Formats.h"
#include "core/Prompter.h"
#include "printing/PrintError.h"

namespace velmora {

namespace {

const QString kSi = QStringLiteral("SI");
const QString kNo = QStringLiteral("NO");
const QString kPagina = QStringLiteral("WINDOWS2:");
const QString kTitulo = QStringLiteral("Configuración del Sistema");

QComboBox* Lista(QWidget* padre, const QString& nombre, const QStringList& entradas) {
  auto* c = new QComboBox(padre);
  c->setObjectName(nombre);
  c->addItems(entradas);
  c->setCurrentIndex(-1);
  return c;
}

QLabel* Etiqueta(QWidget* padre, int i, const QString& texto) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QStringLiteral("N_%1").arg(i));
  return l;
}

// A value the file holds that the list does not offer (a port or size set by hand) is added
// after the offered entries: the clerk sees the setting in force, and saving keeps it.
void Elegir(QComboBox* c, const QString& texto) {
  if (!texto.isEmpty() && c->findText(texto) < 0) c->addItem(texto);
  c->setCurrentIndex(c->findText(texto));
}

}  // namespace

Form_ConfImpresion::Form_ConfImpresion(ConfImpresion& conf, const QString& archivo, Prompter& prompter,
                                       QWidget* parent)
    : QWidget(parent), conf_(conf), archivo_(archivo), prompter_(prompter) {
  setObjectName(QStringLiteral("Form_ConfImpresion"));
  setWindowTitle(QStringLiteral("CONFIGURACION DE IMPRESIÓN"));

  QStringList puertos;
  for (int i = 1; i <= 10; ++i) puertos << QStringLiteral("LPT%1:").arg(i);
  for (int i = 1; i <= 10; ++i) puertos << QStringLiteral("COM%1:").arg(i);
  puertos << QStringLiteral("WINDOWS:") << kPagina;
  QStringList tamanos;
  for (int i = 6; i <= 12; ++i) tamanos << QString::number(i);

  Combo2 = Lista(this, QStringLiteral("Combo2"), puertos);
  Combo1 = Lista(this, QStringLiteral("Combo1"), {kSi, kNo});
  Combo3 = Lista(this, QStringLiteral("Combo3"), tamanos);
  Combo4 = Lista(this, QStringLiteral("Combo4"), {kSi, kNo});
  N[0] = Etiqueta(this, 0, QStringLiteral("PUERTO"));
  N[1] = Etiqueta(this, 1, QStringLiteral("TAMAÑO LETRA"));
  N[2] = Etiqueta(this, 2, QStringLiteral("CODIGO DE BARRAS"));
  N[3] = Etiqueta(this, 3, QStringLiteral("IMPRESIÓN DE TICKET"));
  Command1 = new QPushButton(QStringLiteral("Guardar Cambios"), this);
  Command1->setObjectName(QStringLiteral("Command1"));

  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(N[0], 0, 0);
  rejilla->addWidget(Combo2, 0, 1);
  rejilla->addWidget(N[3], 1, 0);
  rejilla->addWidget(Combo1, 1, 1);
  rejilla->addWidget(N[1], 2, 0);
  rejilla->addWidget(Combo3, 2, 1);
  rejilla->addWidget(N[2], 3, 0);
  rejilla->addWidget(Combo4, 3, 1);
  rejilla->addWidget(Command1, 4, 0, 1, 2, Qt::AlignCenter);

  connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { Combo2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

  // Without a file the lists keep their empty design state; saving creates the file.
  if (const auto leida = LeerArchivoImpresion(archivo_)) {
    conf_ = *leida;
    Elegir(Combo2, conf_.puerto);
    Elegir(Combo1, conf_.impresion == 1 ? kSi : kNo);
    if (conf_.puerto == kPagina) {
      // 0 is what a save without a chosen size leaves: still no choice.
      if (conf_.tamletra > 0) Elegir(Combo3, QString::number(conf_.tamletra));
      Elegir(Combo4, conf_.codbarras == 1 ? kSi : kNo);
    }
    MostrarControlesPagina(conf_.puerto == kPagina);
  }

  adjustSize();
  CentrarForm(this);
}

void Form_ConfImpresion::MostrarControlesPagina(bool mostrar) {
  for (QWidget* w : {static_cast<QWidget*>(Combo3), static_cast<QWidget*>(Combo4), static_cast<QWidget*>(N[1]),
                     static_cast<QWidget*>(N[2])})
    w->setVisible(mostrar);
}

void Form_ConfImpresion::Combo2_Click() { MostrarControlesPagina(Combo2->currentText() == kPagina); }

void Form_ConfImpresion::Command1_Click() {
  ConfImpresion nueva;
  nueva.puerto = Combo2->currentText();
  nueva.tamletra = int(ValorInicial(Combo3->currentText()));
  nueva.impresion = Combo1->currentText() == kSi ? 1 : 0;
  nueva.codbarras = Combo4->currentText() == kSi ? 1 : 0;
  try {
    GuardarArchivoImpresion(archivo_, nueva);
  } catch (const ErrorImpresion& e) {
    prompter_.Aviso({e.Texto(), kTitulo, Icono::Error});
    return;
  }
  conf_ = nueva;
  prompter_.Aviso({QStringLiteral("Los cambios se han realizado con exito"), kTitulo, Icono::Informacion});
}

}  // namespace velmora
