#pragma once

#include <QIcon>

namespace videoplayer::dialogs {

// The program's icon: a film reel, drawn at the sizes window managers ask for.
QIcon programIcon();

} // namespace videoplayer::dialogs
