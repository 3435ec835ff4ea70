#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The one percent-encoder: every byte but the unreserved characters (A-Z a-z 0-9 - . _ ~) and
/// those in `keep` becomes %XX, so a value put into a query can never end its parameter ("&"),
/// start a fragment ("#") or change the path. UTF-8 is encoded byte by byte.
std::string percentEncoded(std::string_view text, std::string_view keep = {});

} // namespace engine
