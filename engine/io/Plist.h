#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

/// A property list that cannot be read: the message names the source and what is wrong.
class PlistError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One value of an XML property list ("*.plist"): a dict, an array, a string, an integer, a
/// real or a boolean. The root of a file is a value too. Values are plain data, copied freely.
///
/// Typed look-ups never throw: a missing key or a value of the wrong kind gives the default.
/// Integers and reals convert into each other (a hand-written file may write "1" for a real).
class Plist {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool };

    /// The longest property list read: far above any sheet or particle file (the largest sheet
    /// is 15 KB), low enough that its values fit in memory many times over.
    static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

    /// Reads the property list in `xml`. `sourceName` is only used in error messages.
    /// Throws `PlistError` when the text is not a well-formed property list or is longer than
    /// `kMaxBytes`.
    static Plist parse(std::string_view xml, std::string_view sourceName);
    /// Reads the resource `name` through `Resources`. Throws `PlistError` when it is missing
    /// or malformed.
    static Plist load(std::string_view name);

    /// All numbers in a text such as "{{2,4},{30,40}}" or "{30, 40}", in order (sprite sheets
    /// write rectangles and sizes like this).
    static std::vector<double> numbersIn(std::string_view text);

    Plist() = default;
    static Plist makeString(std::string text);
    static Plist makeInteger(std::int64_t value);
    static Plist makeReal(double value);
    static Plist makeBool(bool value);
    static Plist makeDict();
    static Plist makeArray();

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    /// The value under `key` of a dict; null when this is no dict or the key is missing.
    /// The pointer is valid while this value lives and is not changed.
    const Plist* find(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    std::int64_t getInt(std::string_view key, std::int64_t defaultValue = 0) const;
    double getReal(std::string_view key, double defaultValue = 0.0) const;
    bool getBool(std::string_view key, bool defaultValue = false) const;

    /// This value as a string / number / boolean, or the default when it is of another kind.
    std::string asString(std::string_view defaultValue = {}) const;
    std::int64_t asInt(std::int64_t defaultValue = 0) const;
    double asReal(double defaultValue = 0.0) const;
    bool asBool(bool defaultValue = false) const;

    /// The entries of a dict in file order (empty for other kinds).
    const std::vector<std::pair<std::string, Plist>>& entries() const { return entries_; }
    /// The items of an array (empty for other kinds).
    const std::vector<Plist>& items() const { return items_; }

    /// Adds to a dict (a repeated key replaces the earlier value) or to an array. Both take the
    /// same time however big the dict.
    void set(std::string key, Plist value);
    void append(Plist value);

private:
    Type type_ = Type::None;
    std::string text_;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    bool flag_ = false;
    std::vector<std::pair<std::string, Plist>> entries_;
    std::vector<Plist> items_;
    // Where each key of a big dict is in `entries_`; small dicts are scanned, which is quicker.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
    std::size_t entryAt(std::string_view key) const;
};

} // namespace engine
