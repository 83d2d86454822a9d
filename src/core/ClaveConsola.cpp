#include "core/ClaveConsola.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <iterator>
#include <string>

namespace velmora {

namespace {

// The terminal as it was before the password prompt, for a signal that ends the program
// while echo is off (Ctrl-C, a closed terminal, a kill): the shell must get its echo back.
termios gTerminalAntes{};
volatile sig_atomic_t gEcoApagado = 0;

void RestaurarEcoYTerminar(int senal) {
  if (gEcoApagado) ::tcsetattr(STDIN_FILENO, TCSANOW, &gTerminalAntes);
  ::signal(senal, SIG_DFL);
  ::raise(senal);
}

}  // namespace

QString LeerClaveConsola(const QString& quien) {
  const bool terminal = isatty(STDIN_FILENO);
  constexpr int kSenales[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  struct sigaction previas[std::size(kSenales)] {};
  if (terminal) {
    std::cerr << "Clave de " << quien.toLocal8Bit().constData() << ": " << std::flush;
    tcgetattr(STDIN_FILENO, &gTerminalAntes);
    struct sigaction restaurar {};
    restaurar.sa_handler = RestaurarEcoYTerminar;
    sigemptyset(&restaurar.sa_mask);
    for (size_t i = 0; i < std::size(kSenales); ++i) sigaction(kSenales[i], &restaurar, &previas[i]);
    termios sinEco = gTerminalAntes;
    sinEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    gEcoApagado = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &sinEco);
  }
  std::string linea;
  std::getline(std::cin, linea);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &gTerminalAntes);
    gEcoApagado = 0;
    for (size_t i = 0; i < std::size(kSenales); ++i) sigaction(kSenales[i], &previas[i], nullptr);
    std::cerr << std::endl;
  }
  if (!linea.empty() && linea.back() == '\r') linea.pop_back();
  return QString::fromLocal8Bit(linea.data(), static_cast<qsizetype>(linea.size()));
}

}  // namespace velmora
