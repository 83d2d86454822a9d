#include "reports/CriteriaWidgets.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/Codes.h"

namespace velmora {
namespace {

class Reconstructor : public QObject {
 public:
  Reconstructor(QComboBox* caja, std::function<QStringList()> lista)
      : QObject(caja), caja_(caja), lista_(std::move(lista)) {}

 protected:
  bool eventFilter(QObject*, QEvent* ev) override {
    // The focus that comes back when the box's own list closes is no new visit: rebuilding
    // then would empty the list under the click that is choosing from it.
    if (ev->type() == QEvent::FocusIn && !dentro_ &&
        static_cast<QFocusEvent*>(ev)->reason() != Qt::PopupFocusReason) {
      dentro_ = true;
      const QString antes = caja_->currentText();
      const QSignalBlocker bloqueo(caja_);
      Fondo(caja_, kAmarilloClaro);
      const QStringList l = lista_();
      QStringList ahora;
      for (int i = 0; i < caja_->count(); ++i) ahora << caja_->itemText(i);
      if (ahora != l) {
        caja_->clear();
        caja_->addItems(l);
      }
      // The current entry is the one the text names, or none: a first Down from an empty box
      // then lands on the first entry.
      caja_->setCurrentIndex(l.indexOf(antes));
      if (caja_->isEditable()) caja_->setEditText(antes);
      dentro_ = false;
    }
    return false;
  }

 private:
  QComboBox* caja_;
  std::function<QStringList()> lista_;
  bool dentro_ = false;
};

}  // namespace

void MostrarEstadoDia(QLabel* etiqueta, int modificar, MomentoEstado momento) {
  if (modificar == kCarreraAbierta) {
    etiqueta->setText(QString());
    Fondo(etiqueta, momento == MomentoEstado::Carga ? QColor(17, 61, 115) : QColor(64, 0, 0));
  } else {
    etiqueta->setText(QStringLiteral("CERRADO"));
    Fondo(etiqueta, QColor(255, 0, 0), QColor(255, 255, 255));
  }
}

QComboBox* Caja(const QString& nombre, QWidget* padre, const QStringList& lista, const QString& texto) {
  auto* c = Nombrado(new QComboBox(padre), nombre);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMinimumContentsLength(8);
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  c->addItems(lista);
  c->setCurrentText(texto);
  return c;
}

QToolButton* BotonImagen(const QString& nombre, const QString& texto, const QString& ayuda, QWidget* padre) {
  auto* b = Nombrado(new QToolButton(padre), nombre);
  b->setText(texto);
  b->setToolTip(ayuda);
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setAutoRaise(true);
  b->setMinimumSize(64, 48);
  b->setStyleSheet(
      QStringLiteral("#%1 { border: 1px solid transparent; } #%1:pressed { border: 1px solid black; }").arg(nombre));
  return b;
}

void ListaAlEnfocar(QComboBox* caja, std::function<QStringList()> lista) {
  auto* r = new Reconstructor(caja, std::move(lista));
  caja->installEventFilter(r);
  if (caja->lineEdit()) caja->lineEdit()->installEventFilter(r);
}

}  // namespace velmora
