// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

QString NumberText(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  // Minus zero compares equal to 0 and ends here too, so no sign is written for it.
  if (value == 0) return QStringLiteral("0");
  if (std::isinf(value))
    return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");

  // Shortest round-trip digits in scientific form: "d.ddde±x".
  std::array<char, 64> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       std::fabs(value), std::chars_format::scientific);
  if (ec != std::errc()) return {};
  const std::string scientific(buffer.data(), end);
  const size_t e = scientific.find('e');
  std::string digits = scientific.substr(0, e);
  if (digits.size() > 1) digits.erase(1, 1);  // drop the point
  const int k = static_cast<int>(digits.size());
  // For 1234.5 the text is "1.2345e+03": digits "12345", k = 5, n = 4.
  const int n = std::atoi(scientific.c_str() + e + 1) + 1;  // value = 0.digits × 10^n

  std::string out = value < 0 ? "-" : "";
  // Whole numbers: 1500 has digits "15", k = 2 and n = 4, so two zeros are appended.
  if (k <= n && n <= 21) {
    out += digits + std::string(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: 1234.5 splits after n = 4 digits.
    out += digits.substr(0, static_cast<size_t>(n)) + '.' + digits.substr(static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    // 0.00015 has n = -3, which puts three zeros between the point and "15".
    out += "0." + std::string(static_cast<size_t>(-n), '0') + digits;
  } else {
    out += digits.substr(0, 1);
    if (k > 1) out += '.' + digits.substr(1);
    out += n - 1 >= 0 ? "e+" : "e-";
    // Going through an int drops the padding zero of to_chars: "1.5e-07" becomes "1.5e-7".
    out += std::to_string(std::abs(n - 1));
  }
  return QString::fromLatin1(out);
}
