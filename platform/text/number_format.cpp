#include "platform/text/number_format.hpp"

#include <locale.h>
#include <climits>
#include <clocale>

namespace plat::text {

namespace {

NumberFormat& currentStorage() {
  static NumberFormat format = invariantNumberFormat();
  return format;
}

}  // namespace

NumberFormat invariantNumberFormat() {
  return NumberFormat{};
}

NumberFormat numberFormatFromLocale() {
  // A private locale object read through uselocale() answers for this thread
  // only, so the process locale (and other threads) never see a change.
  locale_t userLocale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (userLocale == static_cast<locale_t>(nullptr)) return invariantNumberFormat();

  NumberFormat result = invariantNumberFormat();
  locale_t previous = uselocale(userLocale);
  const lconv* conv = localeconv();
  std::string decimalPoint = conv->decimal_point ? conv->decimal_point : "";
  std::string thousands = conv->thousands_sep ? conv->thousands_sep : "";
  std::string grouping = conv->grouping ? conv->grouping : "";
  uselocale(previous);
  freelocale(userLocale);

  // The C locale is recognised by its conventions: "." and no grouping.
  if (decimalPoint.empty() || (decimalPoint == "." && thousands.empty() && grouping.empty())) {
    return result;
  }
  result.decimalSeparator = decimalPoint;
  result.groupSeparator = thousands;
  if (grouping.empty() || grouping[0] == CHAR_MAX || grouping[0] <= 0) {
    result.groupSize = 0;
  } else {
    result.groupSize = static_cast<unsigned char>(grouping[0]);  // 1 .. CHAR_MAX - 1 here
  }
  return result;
}

const NumberFormat& currentNumberFormat() {
  return currentStorage();
}

void setCurrentNumberFormat(NumberFormat format) {
  currentStorage() = std::move(format);
}

}  // namespace plat::text
