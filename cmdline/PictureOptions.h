/// \brief The tools' picture options: --png, --picture (PNG or PDF by the file's name) and
/// --png-scale. Described, read and checked here once.
#pragma once

#include <optional>
#include <string>

#include "CommandLine.h"
#include "runtime/PictureKind.h"

namespace swaylab {

inline constexpr TToolOption kPngOption = {
    "--png", "FILE", "also draw the run, as the window shows it, into a PNG picture"};
inline constexpr TToolOption kPictureOption = {
    "--picture", "FILE",
    "the same picture as --png, as PDF (lines, texts and points\nsharp at any size) when FILE "
    "ends in .pdf, as PNG when it\nends in .png"};
inline constexpr TToolOption kPngScaleOption = {
    "--png-scale", "K",
    "draw the PNG picture at K device pixels per pixel (1 to 8;\n1 is the default): K = 3 is "
    "288 dots per inch, for print"};

/// Reads the picture's file (`--png`, or `--picture` by its name) and kind. Returns the message
/// of a bad one, a usage error: both options, a name of another kind, a bad scale, or a scale
/// without a PNG.
std::optional<std::string> ReadPictureOptions(const TParsedCommandLine& command,
                                              std::optional<std::string>& path, TPictureKind& kind);

}  // namespace swaylab
