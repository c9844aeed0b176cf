// The library ships no profiles, so without a printer's data directory the example makes its own.
#pragma once

#include <filesystem>

// Writes a display and an imaginary printer under the names that colour matching looks for.
void writeProfiles(const std::filesystem::path& directory);

// Colour matching lets pixels pass unmatched when a profile is unusable, so ask first.
void checkProfiles(const std::filesystem::path& directory);
