#pragma once
// One cross-promotion entry of the remote value "json_android".
#include <cstdint>
#include <string>
#include <vector>

struct AnuncioRemote {
    std::string nombre;
    std::string link;
    std::string img;
    std::int64_t prob = 0;   // weight in the draw; negative or missing counts as 0

    // Reads a JSON array of entries. Text that is not such an array, or an entry whose
    // fields are of the wrong kind, gives no entries at all (with one log line).
    static std::vector<AnuncioRemote> ListFromJson(const std::string& json);
    // The index drawn for r in [0, total of the weights): the first entry whose running sum
    // of weights exceeds r; -1 when none does.
    static int IndexForDraw(const std::vector<AnuncioRemote>& entries, std::int64_t r);
    static std::int64_t TotalWeight(const std::vector<AnuncioRemote>& entries);
};
