// Linked into every test program: sets Qt's image allocation limit as main() does, when the
// test's application is made.
#include <QCoreApplication>

#include "engine/image_codec.h"

Q_COREAPP_STARTUP_FUNCTION(SetImageAllocationLimit)
