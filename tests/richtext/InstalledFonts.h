#pragma once
// The faces that tests of font matching count on. scripts/packages lists their packages
// (fonts-dejavu-core; the metric twins' below) and scripts/setup installs it on every machine that
// builds the project, CI included. A test that needs them fails, naming the package, rather than
// being skipped: a machine without them has not been set up, and a skip would let font
// matching go untested without anyone noticing.

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

inline ::testing::AssertionResult FacesOfScriptsPackagesInstalled()
{
    QStringList missing;
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"})
        if (!QFontDatabase::hasFamily(QString::fromLatin1(family)))
            missing.append(QString::fromLatin1(family));
    if (missing.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << missing.join(QLatin1String(", ")).toStdString()
           << " not installed: install fonts-dejavu-core, which scripts/packages lists "
              "(scripts/setup installs what is missing)";
}

// The metric twins of the common office faces, which the view names after them.
inline ::testing::AssertionResult MetricTwinsOfScriptsPackagesInstalled()
{
    QStringList missing;
    for (const char* family :
         {"Liberation Sans", "Liberation Serif", "Liberation Mono", "Carlito", "Caladea"})
        if (!QFontDatabase::hasFamily(QString::fromLatin1(family)))
            missing.append(QString::fromLatin1(family));
    if (missing.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << missing.join(QLatin1String(", ")).toStdString()
           << " not installed: install fonts-liberation2, fonts-crosextra-carlito and "
              "fonts-crosextra-caladea, which scripts/packages lists (scripts/setup installs "
              "what is missing)";
}
