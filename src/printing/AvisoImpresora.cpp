/*
 * Picks the warning text from the print settings and shows or hides a label with it, so the label
 * appears only while there is something to say.
 */
#include "printing/AvisoImpresora.h"

#include <QLabel>

namespace velmora {

QString AvisoSinImpresora(const ConfImpresion& conf) {
  // The port is trimmed, so a port of blanks counts as none; it is checked before the switch, so a
  // missing port gets its own message.
  if (conf.puerto.trimmed().isEmpty())
    return QStringLiteral("NO HAY IMPRESORA CONFIGURADA: LOS BOLETOS NO SE IMPRIMEN. Configúrela en "
                          "Configuración > Puerto de Impresión.");
  // Any value other than 1 counts as switched off.
  if (conf.impresion != 1)
    return QStringLiteral("LA IMPRESIÓN DE BOLETOS ESTÁ DESACTIVADA: LOS BOLETOS NO SE IMPRIMEN. Actívela en "
                          "Configuración > Puerto de Impresión.");
  return QString();
}

QLabel* CrearAvisoImpresora(QWidget* padre) {
  auto* linea = new QLabel(padre);
  linea->setObjectName(QStringLiteral("Label_SinImpresora"));
  linea->setAlignment(Qt::AlignCenter);
  linea->setWordWrap(true);
  linea->setStyleSheet(QStringLiteral("background: #FFD800; color: #B00000; font-weight: bold; padding: 2px;"));
  linea->hide();
  return linea;
}

void MostrarAvisoImpresora(QLabel* linea, const ConfImpresion& conf) {
  const QString texto = AvisoSinImpresora(conf);
  linea->setText(texto);
  linea->setVisible(!texto.isEmpty());
}

}  // namespace velmora
