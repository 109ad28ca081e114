#pragma once
// Editor-side data of the ads framework: which network and which phases a group of
// countries would use. Nothing reads it at run time; the region rule decides by the
// locale's country code alone.
#include "ads/IAdsSystem.h"

#include <array>
#include <string>
#include <vector>

namespace Vandrel {

enum class PhasesStructure : int {
    NORMAL = 0,
    HIGH = 1,
    HIGH_NORMAL = 2,
    NOADS_NORMAL = 3,
    NOADS_HIGH = 4,
    NOADS_HIGH_NORMAL = 5
};

// The country names the inspector offers for a region's list.
struct CountryCodeAttribute {
    static constexpr std::array<const char*, 2> Countries{"Rusia", "Resto"};
};

struct RegionSettings {
    std::vector<std::string> m_countries;   // edited through CountryCodeAttribute
    AdNetwork m_network = AdNetwork::ADMOB;
    PhasesStructure m_phases = PhasesStructure::NORMAL;
};

}  // namespace Vandrel
