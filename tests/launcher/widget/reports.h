#pragma once

#include <QStringList>

namespace testsupport {
// Every error report the launcher made during the test program, as the user would read it.
QStringList& reports();
} // namespace testsupport
