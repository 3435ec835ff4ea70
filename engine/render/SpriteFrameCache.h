#pragma once

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

#include <cstddef>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// Named sprite frames, filled from sprite sheets and shared by every screen. Main thread only.
///
/// A sheet is an XML property list: "frames" maps each frame name to a dict whose "frame" is
/// "{{x,y},{w,h}}" (pixels in the atlas, origin top-left), with "sourceSize" "{w,h}" and "offset"
/// "{0,0}"; "metadata" names the atlas picture ("textureFileName", next to the sheet), its
/// "format" (1) and "size" "{W,H}". Frames are neither rotated nor trimmed.
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    /// Adds every frame of the sheet `plistName` (a resource name); a frame name already present
    /// is replaced. Loading the same sheet again is a no-op. Returns false, after one line in
    /// the game's log naming the sheet and the fault, when the sheet or its atlas cannot be read or a frame
    /// lies outside the atlas; then nothing of that sheet is added.
    bool addSpriteFramesWithFile(std::string_view plistName);
    /// Starts decoding the atlas pictures of the sheets not loaded yet on worker threads
    /// (`PicturePrefetch`), so that adding the sheets afterwards, one after the other, waits only
    /// for the slowest atlas. A sheet that cannot be read is left for the adding to report.
    void prefetchAtlases(std::initializer_list<std::string_view> plistNames);
    /// Adds one frame under `name` (replacing one of that name).
    void addSpriteFrame(Ref<SpriteFrame> frame, std::string name);

    /// The frame called `name`, or null. The cache owns it; the pointer is valid until the frame is
    /// removed and nobody else holds a share (sprites showing it hold one).
    SpriteFrame* getSpriteFrameByName(std::string_view name) const;

    /// Forgets every frame and every loaded sheet.
    void removeSpriteFrames();
    /// Forgets the frames that came from the sheet `plistName`.
    void removeSpriteFramesFromFile(std::string_view plistName);
    std::size_t size() const { return frames_.size(); }

private:
    struct Entry {
        Ref<SpriteFrame> frame;
        std::string sheet;
    };
    // Hashed: a round looks frames up by name every time a tile starts to flash.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> frames_;
    std::set<std::string, std::less<>> sheets_;
};

} // namespace engine
