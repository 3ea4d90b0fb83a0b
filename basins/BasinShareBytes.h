/// \brief A computed share of a basin as bytes, for the process that joins the shares.
#pragma once

#include <optional>
#include <string>

#include "BasinComputation.h"

namespace swaylab {

/// The share's bytes: every process is the same program on the same kind of machine, so numbers
/// travel as their bytes.
std::string BasinShareBytes(const TBasinShare& share);
/// The share that BasinShareBytes made; nothing when the bytes are not one.
std::optional<TBasinShare> BasinShareFromBytes(const std::string& bytes);

}  // namespace swaylab
