/*
 * Sets the default file reader, without which ReadFile would throw std::bad_function_call.
 */
#include "Lines.h"

#include "FileReading.h"

TLines::TLines() : readFile_(ReadWholeFile) {}
