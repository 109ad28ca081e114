/*
 * Holds one process-wide list of options that can be replaced, read back as a copy and reset.
 */
#include "platform/MediatedNetwork.h"

#include "engine/Log.h"

namespace platform {

namespace {
std::optional<std::vector<std::string>>& Options() {
    static std::optional<std::vector<std::string>> options;
    return options;
}
}  // namespace

void MediatedNetwork::SetDataProcessingOptions(std::vector<std::string> options) {
    eng::LogInfo("mediated ad network: data-processing options set (" + std::to_string(options.size()) + " entries)");
    // Comes after the log line, because the move may leave the argument without the entries being
    // counted.
    Options() = std::move(options);
}

std::optional<std::vector<std::string>> MediatedNetwork::DataProcessingOptions() { return Options(); }

void MediatedNetwork::ResetForTests() { Options().reset(); }

}  // namespace platform
