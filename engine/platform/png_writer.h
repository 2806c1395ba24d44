#pragma once
// PNG files for screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace k9::platform {

// RGBA rows, top row first. Returns false (and logs why) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// Reads an RGBA PNG back; used to check screenshots.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgba);

}  // namespace k9::platform
