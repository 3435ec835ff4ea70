// The shared view set to a frame and design area for a scope, and put back as it was.
#pragma once

#include "engine/base/Size.h"
#include "engine/core/View.h"

namespace engine {

class ScopedView {
public:
    ScopedView(Size frame, Size design)
        : savedFrame_(View::shared().frameSize()), savedDesign_(View::shared().designSize()) {
        View::shared().setFrameSize(frame);
        View::shared().setDesignResolution(design.width, design.height);
    }
    ~ScopedView() {
        View::shared().setFrameSize(savedFrame_);
        View::shared().setDesignResolution(savedDesign_.width, savedDesign_.height);
    }
    ScopedView(const ScopedView&) = delete;
    ScopedView& operator=(const ScopedView&) = delete;

private:
    Size savedFrame_;
    Size savedDesign_;
};

} // namespace engine
