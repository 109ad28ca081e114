#pragma once
// The settings of the ad network that the primary ad SDK mediates: its data-processing
// options (an empty list: no restricted data processing). Our local stand-in keeps what
// it was told so that tests and the ads log can read it back.
#include <optional>
#include <string>
#include <vector>

namespace platform {

class MediatedNetwork {
public:
    static void SetDataProcessingOptions(std::vector<std::string> options);
    // nullopt while nothing was set in this run.
    static std::optional<std::vector<std::string>> DataProcessingOptions();
    static void ResetForTests();
};

}  // namespace platform
