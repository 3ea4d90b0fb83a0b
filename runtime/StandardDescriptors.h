/// \brief Keeps standard input, output and error open for the whole run.
#pragma once

namespace swaylab {

/// Opens `nullDevice` on each of descriptors 0, 1 and 2 that is closed, so that the next file
/// the program opens (a picture's temporary file, a descriptor of Qt's) cannot take its number
/// and receive the rows or the errors. Where the device cannot be opened, the root folder is
/// opened read-only instead: reads and writes then fail as on the closed descriptor. Call it
/// first in main(), before anything opens a file.
void OpenClosedStandardDescriptors(const char* nullDevice = "/dev/null");

}  // namespace swaylab
