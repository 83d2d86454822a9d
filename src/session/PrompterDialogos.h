#pragma once
// The program's Prompter: modal QMessageBox and QInputDialog boxes with Spanish buttons.
#include "core/Prompter.h"

namespace velmora {

class PrompterDialogos : public Prompter {
 public:
  Respuesta Mostrar(const QString& texto, const QString& titulo, Icono icono, Botones botones) override;
  std::optional<QString> Pedir(const QString& texto, const QString& titulo) override;
};

}  // namespace velmora
