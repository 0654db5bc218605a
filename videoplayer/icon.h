#pragma once

#include <QIcon>

namespace reelix::ui {

// The program's icon: a film reel, drawn at the sizes window managers ask for.
QIcon programIcon();

} // namespace reelix::ui
