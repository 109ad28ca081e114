#include "engine/JsonRead.h"


namespace eng {
namespace {

using nlohmann::json;

JsonRead Parse(std::string_view text, int maxDepth) {
    JsonRead result;
    bool droppedInMember = false;   // something was cut below the current top-level member
    const json::parser_callback_t dropDeep = [&](int depth, json::parse_event_t event, json&) {
        using Event = json::parse_event_t;
        if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) {
            result.tooDeep = droppedInMember = true;
            return false;
        }
        // Ends of a top-level member or element: drop all of it when it was cut.
        if ((event == Event::object_end || event == Event::array_end) && depth == 1 && droppedInMember) {
            droppedInMember = false;
            return false;
        }
        return true;
    };
    result.value = json::parse(text.begin(), text.end(), dropDeep, /*allow_exceptions=*/false);
    // The parser leaves a dropped array inside an object as a discarded member.
    if (result.tooDeep && result.value.is_structured()) {
        for (auto it = result.value.begin(); it != result.value.end();) {
            if (it->is_discarded())
                it = result.value.erase(it);
            else
                ++it;
        }
    }
    return result;
}

}  // namespace

JsonRead ParseJsonStrict(std::string_view text, int maxDepth) {
    JsonRead result = Parse(text, maxDepth);
    if (result.tooDeep) result.value = json(json::value_t::discarded);
    return result;
}

JsonRead ParseJsonDroppingDeep(std::string_view text, int maxDepth) { return Parse(text, maxDepth); }

}  // namespace eng
