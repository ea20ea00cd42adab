#include "core/conversion_model.h"

#include <cstring>
#include <utility>

#include "core/base64.h"
#include "core/conversion.h"
#include "core/hexdump.h"

// Any stored value other than 0 decodes: an INI file may hold another number.
Mode ConversionModel::GetMode() const {
    return m_settings->mode != 0 ? Mode::kDecode : Mode::kEncode;
}

void ConversionModel::SetMode(Mode mode) {
    m_settings->mode = mode == Mode::kDecode ? 1 : 0;
}

void ConversionModel::TakeBoxText(std::string_view text) {
    if (m_inputFromFile) {
        return;
    }
    // Each keystroke reads the box again, into the same buffer where it can. Two zeros
    // follow the text; a loaded file has one, and nothing reads past the first.
    m_input.MakeRoom(text.size() + 2);
    std::memcpy(m_input.data(), text.data(), text.size());
    m_input.data()[text.size()] = 0;
    m_input.data()[text.size() + 1] = 0;
    m_input.SetSize(static_cast<uint32_t>(text.size()));
}

void ConversionModel::TakeFile(ByteBuffer bytes) {
    m_input = std::move(bytes);
    m_inputFromFile = true;
}

void ConversionModel::Clear() {
    m_input.Release();
    m_decoded.Release();
    m_inputFromFile = false;
}

// The codec reads 65 characters; an alphabet of any other length would make it read
// past the string, so the standard one stands in for it.
const char* ConversionModel::Alphabet() const {
    return m_settings->chars.size() == kAlphabetLength ? m_settings->chars.c_str()
                                                       : kDefaultAlphabet;
}

void ConversionModel::EncodeInput() {
    // Into the last output's storage: each keystroke encodes the input again.
    Base64Encode(m_input.data(), m_input.size(), Alphabet(), m_output);
    // A line length of 0 or less (possible from the command line) means no wrapping.
    WrapLinesInPlace(m_output, m_settings->space);
}

void ConversionModel::DecodeInput() {
    // Into the last decoding's storage: each keystroke of the decode mode decodes again.
    TextWithoutLineBreaks(m_input.data(), m_input.size(), m_decodeText);
    m_decoded.MakeRoom(Base64Decode(nullptr, m_decodeText, Alphabet()));
    m_decoded.SetSize(Base64Decode(m_decoded.data(), m_decodeText, Alphabet()));
}

void ConversionModel::DropResults() {
    m_output.clear();
    m_decoded.SetSize(0);
}

bool ConversionModel::DecodedIsBinary() const {
    return IsBinary(m_decoded.data(), m_decoded.size());
}

std::string ConversionModel::DecodedHexDump() const {
    return HexDump(m_decoded.data(), m_decoded.size());
}

std::string_view ConversionModel::DecodedText() const {
    return std::string_view(reinterpret_cast<const char*>(m_decoded.data()), m_decoded.size());
}

std::string_view ConversionModel::Result() const {
    return GetMode() == Mode::kDecode ? DecodedText() : std::string_view(m_output);
}
