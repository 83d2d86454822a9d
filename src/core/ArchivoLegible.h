#pragma once
// The installation file holds the central server's password: other users of the PC must not
// be able to read it.
#include <QString>

namespace velmora {

// The warning for the installation file at `ruta` when users of this PC other than its owner
// may read it (others may; or its group may and the group is not the owner's own); empty when
// only the owner can, or the file cannot be examined.
QString AvisoArchivoLegible(const QString& ruta);

}  // namespace velmora
