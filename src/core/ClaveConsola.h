#pragma once
// A password typed by whoever runs a command of the terminal without windows.
#include <QString>

namespace velmora {

// One line of standard input: with the echo off and a prompt naming `quien` on a terminal,
// read as it comes from a pipe.
QString LeerClaveConsola(const QString& quien);

}  // namespace velmora
