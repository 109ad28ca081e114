#pragma once
// Finding clip files by name and reading their length without an audio device
// (headless runs, or when no device could be opened at all).
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace eng {

// The file for a clip name: the name as given, else with ".wav", else with ".ogg".
std::optional<std::filesystem::path> FindClipFile(const std::filesystem::path& folder,
                                                  const std::string& name);

// Length in seconds of a WAV (by decoding it) or Ogg Vorbis file (from its last page).
std::optional<double> ReadClipFileSeconds(const std::filesystem::path& file);

// Empty when a sound file may be handed to the decoders, else why not: larger than a clip of
// ours can be, or a WAV whose chunks claim more bytes than the file holds (the decoder would
// set aside what a chunk claims, up to 4 GiB, before reading it).
std::string SoundFileProblem(const std::filesystem::path& file);

// Length of an Ogg Vorbis stream held in memory: last granule position / sample rate.
std::optional<double> OggVorbisSeconds(std::span<const std::uint8_t> bytes);

// Loads a clip's name, file and length without decoding it for playback. A missing or
// unreadable file logs one line and gives a silent clip.
AudioClip LoadClipInfo(const std::filesystem::path& folder, const std::string& name);

}  // namespace eng
