#pragma once

#include <cstdint>
#include <string>

// The default alphabet, which the record holds until the INI file says otherwise.
#include "core/base64.h"
#include "core/byte_buffer.h"
#include "core/conversion_model.h"

class IniFile;

// The one settings record of the process: the settings of the conversions, kept in the
// INI file. Owned by the start-up function; everybody else holds a plain pointer. Read
// from the INI file beside the executable on construction, written back only by an
// explicit Save.
struct AppSettings : ConversionSettings {
    AppSettings();

    // Never fails: missing or out-of-range values get their defaults.
    void Load();
    // Writes the four keys into the INI file, keeping everything else in it, as one step
    // that other running copies of the program wait for. False when the file could not be
    // written; it is then as it was.
    bool Save() const;

private:
    bool WriteKeysInto(const IniFile& ini, ByteBuffer* content) const;
};
