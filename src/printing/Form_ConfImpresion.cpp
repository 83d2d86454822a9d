#include "printing/Form_ConfImpresion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/Centering.h"
#include "core/Formats.h"
#include "core/Prompter.h"
#include "printing/PrintError.h"
#include "printing/SamplePrint.h"

namespace velmora {

namespace {

const QString kSi = QStringLiteral("SI");
const QString kNo = QStringLiteral("NO");
const QString kPagina = QStringLiteral("WINDOWS2:");
const QString kTitulo = QStringLiteral("Configuración del Sistema");
// The page route's size until one is chosen, as a session without a file starts.
constexpr int kTamanoInicial = 8;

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

Form_ConfImpresion::Form_ConfImpresion(ConfImpresion& conf, const Instalacion& inst, Prompter& prompter,
                                       QWidget* parent)
    : Form_ConfImpresion(conf, inst.archivoImpresion, prompter, parent) {
  inst_ = inst;
}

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
  Command2 = new QPushButton(QStringLiteral("Imprimir Prueba"), this);
  Command2->setObjectName(QStringLiteral("Command2"));

  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(N[0], 0, 0);
  rejilla->addWidget(Combo2, 0, 1);
  rejilla->addWidget(N[3], 1, 0);
  rejilla->addWidget(Combo1, 1, 1);
  rejilla->addWidget(N[1], 2, 0);
  rejilla->addWidget(Combo3, 2, 1);
  rejilla->addWidget(N[2], 3, 0);
  rejilla->addWidget(Combo4, 3, 1);
  rejilla->addWidget(Command2, 4, 0, Qt::AlignCenter);
  rejilla->addWidget(Command1, 4, 1, Qt::AlignCenter);
  // The window keeps the size its contents ask for, wherever it is shown.
  rejilla->setSizeConstraint(QLayout::SetFixedSize);

  connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { Combo2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

  // Without a file the port and the switch keep their empty design state; saving creates the
  // file. The page route's size and barcode always show what is in force (the session's when
  // there is no file), so switching to that route and saving never writes empty choices.
  if (const auto leida = LeerArchivoImpresion(archivo_)) {
    conf_ = *leida;
    Elegir(Combo2, conf_.puerto);
    Elegir(Combo1, conf_.impresion == 1 ? kSi : kNo);
  }
  Elegir(Combo3, QString::number(conf_.tamletra > 0 ? conf_.tamletra : kTamanoInicial));
  Elegir(Combo4, conf_.codbarras == 1 ? kSi : kNo);
  MostrarControlesPagina(conf_.puerto == kPagina);

  adjustSize();
  CentrarForm(this);
}

void Form_ConfImpresion::MostrarControlesPagina(bool mostrar) {
  for (QWidget* w : {static_cast<QWidget*>(Combo3), static_cast<QWidget*>(Combo4), static_cast<QWidget*>(N[1]),
                     static_cast<QWidget*>(N[2])})
    w->setVisible(mostrar);
}

void Form_ConfImpresion::Combo2_Click() { MostrarControlesPagina(Combo2->currentText() == kPagina); }

ConfImpresion Form_ConfImpresion::Elegida() const {
  ConfImpresion nueva;
  nueva.puerto = Combo2->currentText();
  nueva.tamletra = int(ValorInicial(Combo3->currentText()));
  nueva.impresion = Combo1->currentText() == kSi ? 1 : 0;
  nueva.codbarras = Combo4->currentText() == kSi ? 1 : 0;
  return nueva;
}

void Form_ConfImpresion::Command2_Click() {
  ConfImpresion prueba = Elegida();
  if (prueba.puerto.isEmpty()) {
    prompter_.Aviso({QStringLiteral("Elija el puerto de impresión antes de imprimir la prueba."), kTitulo,
                     Icono::Advertencia});
    return;
  }
  // The test checks the printer, whether or not tickets are to be printed yet.
  prueba.impresion = 1;
  const QString puerto = prueba.puerto;
  try {
    ImprimirMuestra(prueba, inst_);
  } catch (const ErrorImpresion& e) {
    prompter_.Aviso({QStringLiteral("No se pudo imprimir la prueba en %1.\n\n%2").arg(puerto, e.Texto()), kTitulo,
                     Icono::Error});
    return;
  }
  prompter_.Aviso({QStringLiteral("Se envió la página de prueba a %1. Revise que haya salido completa y legible.")
                       .arg(puerto),
                   kTitulo, Icono::Informacion});
}

void Form_ConfImpresion::Command1_Click() {
  const ConfImpresion nueva = Elegida();
  try {
    GuardarArchivoImpresion(archivo_, nueva);
  } catch (const ErrorImpresion& e) {
    prompter_.Aviso({e.Texto(), kTitulo, Icono::Error});
    return;
  }
  conf_ = nueva;
  emit Guardada();
  prompter_.Aviso({QStringLiteral("Los cambios se han realizado con exito"), kTitulo, Icono::Informacion});
}

}  // namespace velmora
