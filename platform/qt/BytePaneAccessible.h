#pragma once
// What assistive technology reads of a byte pane: its name, its role as editable text, and
// its text, cursor and selection through Qt's text interface, in characters (each line
// break one).

// Makes Qt ask for this interface for every byte pane; once is enough, more do nothing.
void InstallBytePaneAccessibility();
