#include "BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

// The window system takes the cursor at once: a load that ends within a moment shows
// it for no longer than that, and one that lasts shows it all along, since the click
// runs with no event loop to change it.
BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
