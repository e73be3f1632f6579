#pragma once
// The one application that the drivers on the rich-text view's document run inside, on
// Qt's offscreen platform: no display, and the same for every input.

#include <QGuiApplication>

inline void StartOffscreenApplication()
{
    static char program[] = "rtfprism-fuzz";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {program, platformOption, platform, nullptr};
    static int argc = 3;
    static QGuiApplication application(argc, argv);
}
