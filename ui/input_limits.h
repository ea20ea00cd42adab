#pragma once

#include <cstdint>

// How much input the main dialog takes. 
constexpr uint32_t kMaxFileSize = 64u << 20;
constexpr uint32_t kMaxInputText = 8u << 20;
