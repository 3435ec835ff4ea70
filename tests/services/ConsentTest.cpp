// The consent region and the moment of consent.
#include "services/Helper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <utility>

#include "app/bridge/RecordingHost.h"
#include "tests/services/ServicesTest.h"

namespace {

using ConsentTest = ServicesTest;

TEST_F(ConsentTest, RegionCodesAreWholeUpperCaseTexts) {
    const std::pair<HostText, bool> cases[] = {
        {"AT", true},  {"DE", true},   {"GB", true},   {"NO", true},  {"CH", true},
        {"IS", false}, {"US", false},  {"JP", false},  {"de", false}, {"De", false},
        {"", false},   {"DEU", false}, {" DE", false}, {"D", false},  {std::nullopt, false},
    };
    RecordingHost host;
    Host::setCurrent(&host);
    for (const auto& [country, inside] : cases) {
        host.answer("getUserCountry", country);
        EXPECT_EQ(Helper::isEEA(), inside) << country.value_or("(null)");
    }
    EXPECT_EQ(host.callsTo("getUserCountry").size(), std::size(cases)) << "asked on each call";
}

TEST_F(ConsentTest, AHostThatCannotTellIsOutside) {
    EXPECT_FALSE(Helper::isEEA()) << "no host";
    RecordingHost host;
    Host::setCurrent(&host);
    host.lack("getUserCountry");
    EXPECT_FALSE(Helper::isEEA()) << "no such method";
}

TEST_F(ConsentTest, ConsentedOnlyAfterAPositiveTime) {
    const std::pair<std::int64_t, bool> cases[] = {{1, true}, {kNow, true}, {0, false}, {-5, false}};
    for (const auto& [time, consented] : cases) {
        Helper::saveConsentTime(time);
        EXPECT_EQ(Helper::isConsented(), consented) << time;
    }
}

} // namespace
