#pragma once

#include <gtest/gtest.h>

#include <string>

/// Names a case of a test parameterised by a design height: "Band960", "Band1252".
struct BandName {
    std::string operator()(const ::testing::TestParamInfo<float>& info) const {
        return "Band" + std::to_string(static_cast<int>(info.param));
    }
};
