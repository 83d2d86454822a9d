#include "core/Filters.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "core/CodePage1252.h"

namespace velmora {

int SoloDigitos(int codigo) {
  if (codigo == 13 || codigo == 8) return codigo;
  if (codigo >= 48 && codigo <= 57) return codigo;
  return 0;
}

int FiltroClave(int codigo) {
  if (codigo < 0 || codigo > 255) return 0;
  if ((codigo >= 33 && codigo <= 47) || (codigo >= 58 && codigo <= 64) ||
      (codigo >= 91 && codigo <= 95) || (codigo >= 123 && codigo <= 163) ||
      (codigo >= 166 && codigo <= 254))
    return 0;
  // Upper case of the character, taken back to its code where the page has it. Of what
  // passes, only a-z change (255 'ÿ' would become 'Ÿ', code 159).
  const QChar mayuscula = CaracterCp1252(static_cast<unsigned char>(codigo)).toUpper();
  const int resultado = CodigoCp1252(mayuscula);
  return resultado < 0 ? codigo : resultado;
}

namespace {

class FiltroTeclas : public QObject {
 public:
  FiltroTeclas(QLineEdit* caja, Filtro filtro) : QObject(caja), filtro_(filtro) {
    connect(caja, &QLineEdit::textEdited, this, [this, caja](const QString& texto) {
      // Pasted or otherwise inserted text: keep only what the filter lets through.
      const QString limpio = Filtrar(texto);
      if (limpio != texto) {
        const int cursor = caja->cursorPosition() - (texto.size() - limpio.size());
        caja->setText(limpio);
        caja->setCursorPosition(qMax(0, cursor));
      }
    });
  }

  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(ev);
    const QString texto = tecla->text();
    if (texto.isEmpty() || (texto.size() == 1 && (texto[0].unicode() < 32 || texto[0].unicode() == 127))) return false;
    // A key that types more than one unit (an emoji, a composed character) is no code of the
    // page: it never reaches the box.
    if (texto.size() != 1) return true;
    const int codigo = CodigoCp1252(texto[0]);
    const int salida = codigo < 0 ? 0 : Aplicar(codigo);
    if (salida == 0) return true;
    if (salida != codigo) {
      static_cast<QLineEdit*>(obj)->insert(QString(CaracterCp1252(static_cast<unsigned char>(salida))));
      return true;
    }
    return false;
  }

 private:
  int Aplicar(int codigo) const { return filtro_ == Filtro::SoloDigitos ? SoloDigitos(codigo) : FiltroClave(codigo); }

  QString Filtrar(const QString& texto) const {
    QString out;
    for (QChar c : texto) {
      const int codigo = CodigoCp1252(c);
      if (codigo < 32) continue;
      const int salida = Aplicar(codigo);
      if (salida >= 32) out.append(CaracterCp1252(static_cast<unsigned char>(salida)));
    }
    return out;
  }

  Filtro filtro_;
};

}  // namespace

void InstalarFiltro(QLineEdit* caja, Filtro filtro) {
  caja->installEventFilter(new FiltroTeclas(caja, filtro));
}

}  // namespace velmora
