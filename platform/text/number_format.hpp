#pragma once
// The number conventions of a culture: which characters group thousands and
// mark the decimal point, and how percentages are laid out. Formatting and
// parsing read the current one unless given another.
#include <string>

namespace plat::text {

struct NumberFormat {
  std::string groupSeparator = ",";
  std::string decimalSeparator = ".";
  int groupSize = 3;  // digits per group left of the point; 0 or less: no grouping
  std::string percentSymbol = "%";
  std::string negativeSign = "-";
  bool percentSpace = true;  // "12.50 %" when true, "12.50%" when false

  bool operator==(const NumberFormat&) const = default;
};

// The culture-independent conventions: "," groups of 3, "." point, "n %".
NumberFormat invariantNumberFormat();

// The device's conventions as the C library reports them for the user's
// environment (LC_ALL, LC_NUMERIC, LANG). The process locale is left as it
// was. The C and POSIX locales, and an environment naming no installed
// locale, give the invariant conventions. Percent layout is not known to the C
// library and stays invariant.
NumberFormat numberFormatFromLocale();

// The format used by text formatting and parsing when none is given; starts
// as the invariant one. Set it on the main thread only (on start-up or a
// language change): the returned reference is not synchronised.
const NumberFormat& currentNumberFormat();
void setCurrentNumberFormat(NumberFormat format);

}  // namespace plat::text
