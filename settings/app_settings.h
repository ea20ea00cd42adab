#pragma once

#include <cstdint>
#include <string>

#include "core/base64.h"
#include "core/byte_buffer.h"

class IniFile;

// The one settings record of the process. Owned by the start-up function; everybody
// else holds a plain pointer. Read from the INI file beside the executable on
// construction, written back only by an explicit Save.
struct AppSettings {
    int32_t newline;          // line-break kind: 0 = CR LF, 1 = CR, 2 = LF
    int32_t space;            // wrap length of encoded text; 0 = no wrapping
    std::string chars;        // 64 digits in digit order, then the pad character
    int32_t mode;             // 0 = encode, any other value = decode
    std::string commandLine;  // the arguments as the start-up function received them

    explicit AppSettings(const char* arguments);

    // Never fails: missing or out-of-range values get their defaults.
    void Load();
    // Writes the four keys into the INI file, keeping everything else in it, as one step
    // that other running copies of the program wait for. False when the file could not be
    // written; it is then as it was.
    bool Save() const;

private:
    bool WriteKeysInto(const IniFile& ini, ByteBuffer* content) const;
};
