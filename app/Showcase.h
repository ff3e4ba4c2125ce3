#pragma once

#include "app/Options.h"

#include <iosfwd>

namespace showcase {

/// Runs the showcase as the options say; returns the process exit code (0 on success, 1 for
/// bad data or options).
int runShowcase(const Options& options, std::ostream& out, std::ostream& err);

} // namespace showcase
