#pragma once

#include <charconv>

namespace engine {

/// Reads a real written in decimal at `first`, as `std::from_chars` does for a `double` in its
/// general format, whatever the process's locale and on C++ libraries that lack that overload (a
/// phone's libc++): an optional '-', digits with an optional '.' (at least one digit in all), an
/// optional exponent, or "inf", "infinity", "nan" and "nan(...)" in any case. The value is the
/// nearest double. Returns where the text read ends and no error; `std::errc::invalid_argument`
/// with `first` when nothing there is a real; `std::errc::result_out_of_range` with the end of the
/// text read when it overflows to an infinity or underflows to zero. `value` is set only without
/// an error.
std::from_chars_result readDecimalReal(const char* first, const char* last, double& value);

} // namespace engine
