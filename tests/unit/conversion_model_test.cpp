// The conversion model on its own, without a window: what it converts, where the input
// came from, and which result a save takes.
#include "core/conversion_model.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base64.h"
#include "tests/support/reference_codec.h"

namespace {

// Only reinterprets the string's own bytes, so the pointer is valid only while that string lives
// and stays unchanged.
const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Passes one byte more than the content together with the content length, so the copy leaves that
// extra trailing byte as Zeroed produced it.
ByteBuffer FileBytes(const std::string& bytes) {
    ByteBuffer buffer = ByteBuffer::Zeroed(bytes.size() + 1, static_cast<uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer.data());
    return buffer;
}

// Builds the string with an explicit length so embedded zeros survive, for example "x\0y" stays
// three bytes.
std::string InputOf(const ConversionModel& model) {
    return std::string(reinterpret_cast<const char*>(model.Input().data()), model.Input().size());
}

// The model reads m_settings through the pointer given in SetUp, so tests change fields such as
// mode, space or chars and the next model call sees them. m_settings is declared first and is
// therefore destroyed after the model.
class ConversionModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_settings.chars = kDefaultAlphabet;
        m_model.UseSettings(&m_settings);
    }

    ConversionSettings m_settings;
    ConversionModel m_model;
};

// 7 and -1 both read as decoding, so only a stored 0 means encoding. SetMode writes back just 0 or
// 1.
TEST_F(ConversionModelTest, AnyStoredModeOtherThanZeroDecodesAndSettingStoresZeroOrOne) {
    const struct {
        int32_t stored;
        Mode mode;
    } cases[] = {{0, Mode::kEncode}, {1, Mode::kDecode}, {7, Mode::kDecode}, {-1, Mode::kDecode}};
    for (const auto& c : cases) {
        m_settings.mode = c.stored;
        EXPECT_EQ(m_model.GetMode(), c.mode) << c.stored;
    }
    m_model.SetMode(Mode::kEncode);
    EXPECT_EQ(m_settings.mode, 0);
    m_model.SetMode(Mode::kDecode);
    EXPECT_EQ(m_settings.mode, 1);
}

TEST_F(ConversionModelTest, EncodesTheBoxTextWrappedAtTheLineLength) {
    const struct {
        int32_t space;
        std::string text, expected;
    } cases[] = {
        {76, "", ""},
        {4, "abcdef", "YWJj\r\nZGVm\r\n"},
        {0, "abcdef", "YWJjZGVm"},
        {-3, "abcdef", "YWJjZGVm"},
        {5, "ab", "YWI=\r\n"},
    };
    // With space 4, "abcdef" encodes to "YWJjZGVm" and is cut into two 4-character lines, each
    // ending in CRLF. A space of 0 or below gives the encoded text with no line break at all.
    for (const auto& c : cases) {
        m_settings.space = c.space;
        m_model.TakeBoxText(c.text);
        m_model.EncodeInput();
        EXPECT_EQ(m_model.Output(), c.expected) << c.space << " " << c.text;
        // Checks the byte just past the taken text, which must be a zero even when the text is
        // empty.
        EXPECT_EQ(m_model.Input().data()[c.text.size()], 0) << "a zero follows the text";
    }
}

// The codec reads 65 characters of the alphabet: any other length stands for the standard one.
TEST_F(ConversionModelTest, AnAlphabetOfAnotherLengthIsReplacedByTheStandardOne) {
    std::string own(kDefaultAlphabet);
    // "\x01" encodes its first six bits as index 0, so this swap turns the leading A into B.
    std::swap(own[0], own[1]);  // A and B trade places
    // These alphabets have lengths 3, 64 and 66, so each one falls back to the standard alphabet
    // and gives "AQ==".
    for (const std::string& chars : {std::string("ABC"), own.substr(0, 64), own + "*"}) {
        m_settings.chars = chars;
        m_model.TakeBoxText("\x01");
        m_model.EncodeInput();
        EXPECT_EQ(m_model.Output(), "AQ==\r\n") << chars;
    }
    m_settings.chars = own;
    // This reuses the "\x01" box text from the last loop round.
    m_model.EncodeInput();
    EXPECT_EQ(m_model.Output(), "BQ==\r\n");
}

// "AGFi" decodes to 00 61 62, a leading zero that counts as binary, whereas "YWIA" ends in its
// only zero. Both the binary check and the dump are compared with the reference codec.
TEST_F(ConversionModelTest, DecodesWithoutLineBreaksAndTellsBinaryFromText) {
    const struct {
        std::string text, decoded;
    } cases[] = {
        {"YWJj\r\nZGVm\r\n", "abcdef"},
        {"AGFi", std::string("\0ab", 3)},
        {"YWIA", std::string("ab\0", 3)},  // a zero as the last byte is not binary
        {"", ""},
    };
    for (const auto& c : cases) {
        m_model.TakeBoxText(c.text);
        m_model.DecodeInput();
        EXPECT_EQ(std::string(m_model.DecodedText()), c.decoded) << c.text;
        const bool binary = reference::IsBinary(Bytes(c.decoded), c.decoded.size());
        EXPECT_EQ(m_model.DecodedIsBinary(), binary) << c.text;
        EXPECT_EQ(m_model.DecodedHexDump(), reference::HexDump(Bytes(c.decoded), c.decoded.size()))
            << c.text;
    }
}

TEST_F(ConversionModelTest, AFileInputIsNotReplacedByTheBoxTextUntilItEnds) {
    m_model.TakeFile(FileBytes(std::string("x\0y", 3)));
    EXPECT_TRUE(m_model.InputFromFile());
    // While the input comes from a file, box text is ignored, so the input still holds the file's
    // bytes.
    m_model.TakeBoxText("box");
    EXPECT_EQ(InputOf(m_model), std::string("x\0y", 3));
    m_model.EncodeInput();
    // The bytes 78 00 79 encode to "eAB5", which shows the length comes from the file and not from
    // the first zero.
    EXPECT_EQ(m_model.Output(), "eAB5\r\n") << "every byte of the file, the zero too";

    m_model.DropInput();  // the file is gone: no bytes, still a file input
    EXPECT_TRUE(m_model.InputFromFile());
    EXPECT_EQ(m_model.Input().data(), nullptr);
    m_model.EncodeInput();
    EXPECT_EQ(m_model.Output(), "");

    // Box text replaces the input only after the file input has ended.
    m_model.EndFileInput();
    m_model.TakeBoxText("box");
    EXPECT_EQ(InputOf(m_model), "box");
}

// Both results are kept side by side, and Result picks one by the current mode: decoding "YWJj"
// gives "abc", while encoding the same text gives "WVdKag==" wrapped with CRLF.
TEST_F(ConversionModelTest, ASaveTakesTheResultOfTheModeAndEachResultOutlivesTheOtherMode) {
    m_model.TakeBoxText("YWJj");
    m_model.SetMode(Mode::kEncode);
    m_model.EncodeInput();
    m_model.SetMode(Mode::kDecode);
    m_model.DecodeInput();
    EXPECT_EQ(std::string(m_model.Result()), "abc");
    m_model.SetMode(Mode::kEncode);
    EXPECT_EQ(std::string(m_model.Result()), "WVdKag==\r\n");

    // DropResults empties both results, not just the one for the current mode.
    m_model.DropResults();
    EXPECT_EQ(std::string(m_model.Result()), "");
    m_model.SetMode(Mode::kDecode);
    EXPECT_EQ(std::string(m_model.Result()), "");
}

TEST_F(ConversionModelTest, ClearLeavesNoInputAndNoDecodedBytes) {
    m_model.TakeFile(FileBytes("abc"));
    m_model.DecodeInput();
    // After Clear the input no longer counts as from a file, and both the input and the decoded
    // buffers have no data.
    m_model.Clear();
    EXPECT_FALSE(m_model.InputFromFile());
    EXPECT_EQ(m_model.Input().data(), nullptr);
    EXPECT_EQ(m_model.Decoded().data(), nullptr);
}

}  // namespace
