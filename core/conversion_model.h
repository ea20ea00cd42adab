#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/byte_buffer.h"

// Which way the window converts.
enum class Mode { kEncode, kDecode };

// The settings a conversion reads. The settings record of the INI file is one of these.
struct ConversionSettings {
    int32_t newline = 0;  // line-break kind of text put on the clipboard: 0 = CR LF, 1 = CR, 2 = LF
    int32_t space = 76;   // wrap length of encoded text; 0 = no wrapping
    std::string chars;    // 64 digits in digit order, then the pad character
    int32_t mode = 0;     // as stored: 0 = encode, any other value = decode
};

// What the main window converts, and the results: the input's bytes and where they came
// from, the mode and the settings, the last encoded text and the last decoded bytes. The
// window shows it; the actions that the window and the start-up commands run are its
// operations. Every operation that allocates throws std::bad_alloc when memory runs out.
class ConversionModel {
public:
    ConversionModel() = default;
    ConversionModel(const ConversionModel&) = delete;
    ConversionModel& operator=(const ConversionModel&) = delete;

    // Not owned; set before the first conversion and outlives the model's use.
    void UseSettings(ConversionSettings* settings) { m_settings = settings; }
    ConversionSettings& Settings() const { return *m_settings; }

    Mode GetMode() const;
    // Stores 0 or 1, which the settings record writes back.
    void SetMode(Mode mode);

    // The input. Its bytes are always followed by at least one zero byte.
    const ByteBuffer& Input() const { return m_input; }
    // A loaded file is the input, not the input box's text; the box's edits do not reach it.
    bool InputFromFile() const { return m_inputFromFile; }
    // The input box's text becomes the input, unless a file is the input.
    void TakeBoxText(std::string_view text);
    // A loaded file's bytes (one zero byte after them) become the input; empty bytes
    // stand for a file that could not be had.
    void TakeFile(ByteBuffer bytes);
    // No input bytes, wherever the input comes from: a file named is no longer there.
    void DropInput() { m_input.Release(); }
    // From now on the input box's text is the input again.
    void EndFileInput() { m_inputFromFile = false; }
    // No input and no decoded bytes, as in a new window.
    void Clear();

    // The actions. Encoding wraps the text every `space` characters with CR LF.
    void EncodeInput();
    void DecodeInput();
    // Drops the results, so that nothing passes for the output of an input it does not
    // belong to; allocates nothing.
    void DropResults();

    // The results: each keeps the last action of its kind; switching modes clears neither.
    const std::string& Output() const { return m_output; }
    const ByteBuffer& Decoded() const { return m_decoded; }
    // Whether the decoded bytes count as binary: a zero byte before the last byte.
    bool DecodedIsBinary() const;
    // The binary view of the decoded bytes: their hex dump.
    std::string DecodedHexDump() const;
    // The decoded bytes as text; a window shows it up to the first zero byte.
    std::string_view DecodedText() const;
    // What a save writes: the decoded bytes in decode mode, the encoded text otherwise.
    std::string_view Result() const;

private:
    const char* Alphabet() const;

    ConversionSettings* m_settings = nullptr;
    ByteBuffer m_input;            // the box text, or a loaded file
    bool m_inputFromFile = false;  // m_input holds a loaded file, not the box text
    std::string m_output;          // the last encoded text, wrapped
    ByteBuffer m_decoded;          // the last decoded bytes
    std::string m_decodeText;      // the last text decoded, without line breaks, kept for the next
};
