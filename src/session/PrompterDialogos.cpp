/*
 * Implements the Prompter with modal Qt boxes parented to the active window. Mostrar maps the icon
 * and button set onto a QMessageBox and turns the clicked button back into a Respuesta. Pedir
 * reads one line of text from a QInputDialog.
 */
#include "session/PrompterDialogos.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace velmora {

Respuesta PrompterDialogos::Mostrar(const QString& texto, const QString& titulo, Icono icono, Botones botones) {
  QMessageBox caja(QApplication::activeWindow());
  caja.setWindowTitle(titulo);
  // The system's texts break their lines with a bare carriage return, as the counter's
  // message boxes always showed them; Qt breaks lines on line feeds.
  QString visible = texto;
  // "\r\n" is replaced first, so a CR LF pair becomes one line break instead of two.
  visible.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  // Plain text keeps angle brackets in a message from being read as markup.
  caja.setTextFormat(Qt::PlainText);
  caja.setText(visible);
  switch (icono) {
    case Icono::Error:
      caja.setIcon(QMessageBox::Critical);
      break;
    case Icono::Pregunta:
      caja.setIcon(QMessageBox::Question);
      break;
    case Icono::Informacion:
      caja.setIcon(QMessageBox::Information);
      break;
    case Icono::Advertencia:
      caja.setIcon(QMessageBox::Warning);
      break;
    case Icono::Ninguno:
      caja.setIcon(QMessageBox::NoIcon);
      break;
  }
  QPushButton* si = nullptr;
  QPushButton* cancelar = nullptr;
  switch (botones) {
    case Botones::Aceptar:
      // With a single button, every way of closing the box answers Aceptar.
      caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
      break;
    case Botones::AceptarCancelar:
      caja.setDefaultButton(caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole));
      cancelar = caja.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
      break;
    case Botones::SiNo:
      si = caja.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
      caja.setDefaultButton(si);
      // "No" is the escape button, so Esc answers No.
      caja.setEscapeButton(caja.addButton(QStringLiteral("No"), QMessageBox::NoRole));
      break;
  }
  caja.exec();
  // Any outcome other than a click on "Sí", including closing the box, counts as No.
  if (botones == Botones::SiNo) return caja.clickedButton() == si ? Respuesta::Si : Respuesta::No;
  // Only a click on Cancelar returns Cancelar. Every other way out of an Aceptar box returns
  // Aceptar.
  if (cancelar && caja.clickedButton() == cancelar) return Respuesta::Cancelar;
  return Respuesta::Aceptar;
}

std::optional<QString> PrompterDialogos::Pedir(const QString& texto, const QString& titulo) {
  QInputDialog caja(QApplication::activeWindow());
  caja.setWindowTitle(titulo);
  caja.setLabelText(texto);
  caja.setOkButtonText(QStringLiteral("Aceptar"));
  caja.setCancelButtonText(QStringLiteral("Cancelar"));
  // Cancel or closing the dialog gives nullopt. An accepted empty text comes back as an empty
  // string, not as nullopt.
  if (caja.exec() != QDialog::Accepted) return std::nullopt;
  return caja.textValue();
}

}  // namespace velmora
