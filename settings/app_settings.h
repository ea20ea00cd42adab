#pragma once

#include <cstdint>
#include <string>

#include "core/base64.h"  // the default alphabet, which the record holds until the INI file says otherwise
#include "core/conversion_model.h"

// The one settings record of the process: the settings of the conversions, kept in the
// INI file. Owned by the start-up function; everybody else holds a plain pointer. Read
// from the INI file beside the executable on construction, written back only by an
// explicit Save.
struct AppSettings : ConversionSettings {
    AppSettings();

    // Never fails: missing or out-of-range values get their defaults.
    void Load();
    // Never reports failure: a write that fails leaves the file as it was.
    void Save() const;
};
