#include "core/ClaveConsola.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace velmora {

QString LeerClaveConsola(const QString& quien) {
  const bool terminal = isatty(STDIN_FILENO);
  termios antes{};
  if (terminal) {
    std::cerr << "Clave de " << quien.toLocal8Bit().constData() << ": " << std::flush;
    tcgetattr(STDIN_FILENO, &antes);
    termios sinEco = antes;
    sinEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &sinEco);
  }
  std::string linea;
  std::getline(std::cin, linea);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &antes);
    std::cerr << std::endl;
  }
  if (!linea.empty() && linea.back() == '\r') linea.pop_back();
  return QString::fromLocal8Bit(linea.data(), static_cast<qsizetype>(linea.size()));
}

}  // namespace velmora
