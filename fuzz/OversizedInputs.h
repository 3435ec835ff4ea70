#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Small files that ask a reader for far more than any real file would: each reader's tests
/// check that it refuses or cuts them within the time and memory it is allowed, the limits
/// benchmark times them, and the fuzz targets' corpora start from them.
namespace oversized {

/// An Ogg Vorbis stream of `seconds` of silence (libvorbisenc at its lowest quality: a few
/// kilobytes a minute). With `claimedFrames` above 0 its pages say the stream ends there,
/// whatever it decodes to.
std::vector<std::uint8_t> silentOgg(int rate, int channels, double seconds, std::int64_t claimedFrames = 0);

/// `ogg` with its identification header claiming `rate` and `channels` instead (the page's
/// checksum made good, so the decoder takes it).
std::vector<std::uint8_t> claimingFormat(std::vector<std::uint8_t> ogg, std::uint32_t rate, std::uint8_t channels);

/// What the header of a PNG made by `png` says, and the chunks it adds.
struct PngFields {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t depth = 8;
    std::uint8_t colourType = 6; ///< 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    std::uint8_t interlace = 0;
    std::uint32_t gamma = 0;     ///< a gAMA chunk with this value (100000 is linear light); 0: none
    int paletteEntries = 0;      ///< a PLTE chunk of this many grey entries; 0: none
    int transparent = 0;         ///< a tRNS chunk of this many bytes; 0: none
};
/// A PNG of `fields` whose one IDAT holds `rows` compressed (filter bytes and samples, as many or
/// as few as they are), every chunk's checksum right.
std::vector<std::uint8_t> png(const PngFields& fields, const std::vector<std::uint8_t>& rows);

/// A PNG whose header says `width` x `height` (8-bit RGBA) and whose one IDAT holds a few rows.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height);

/// A text file (`"key" = "text";` lines) of `count` keys KEY0, KEY1, ..., each text `textBytes`
/// long.
std::string textFile(std::size_t count, std::size_t textBytes);

/// A sprite sheet of `frames` one-pixel frames f0, f1, ... of `atlas`: each a rectangle alone, or
/// `full` with the offset and source size a sheet packer writes too.
std::string sheet(std::size_t frames, const std::string& atlas, bool full);

} // namespace oversized
