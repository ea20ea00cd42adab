// libFuzzer target: the fast codec, dump and line-break removal against the literal
// reference. The first input byte picks the alphabet; the rest is the data, used as bytes to
// encode and dump, and as text to decode (as it is, and mapped onto the alphabet so that
// long runs of digits reach the fast paths). QUORVEL_FUZZ_PATH names the path to check
// ("scalar", "sse41", "avx2", "avx512"; default the fastest); a run for a path that this
// processor lacks says so and ends with exit code 77.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/base64.h"
#include "core/codec_path.h"
#include "core/conversion.h"
#include "core/hexdump.h"
#include "tests/support/reference_codec.h"

namespace {

constexpr const char* kDefault = kDefaultAlphabet;

// The path under check, chosen once for the run.
CodecPath g_path = FastestCodecPath();

void Fail(const char* what) {
    std::fprintf(stderr, "codec_fuzz: %s differs from the reference\n", what);
    std::abort();
}

// Default; pad "*"; the pad character among the digits; few distinct characters (repeats);
// or the next 65 input bytes as they are (bytes 80 to FF, 00, anything).
std::string PickAlphabet(const uint8_t*& data, size_t& size) {
    std::string alphabet = kDefault;
    if (size == 0) {
        return alphabet;
    }
    const uint8_t choice = *data++;
    --size;
    switch (choice % 5) {
        case 0:
            break;
        case 1:
            alphabet[64] = '*';
            break;
        case 2:
            alphabet[64] = alphabet[choice / 5 % 64];
            break;
        case 3:
            for (size_t i = 0; i < alphabet.size(); ++i) {
                alphabet[i] = "AB=\x80\xFF"[(i * choice) % 5];
            }
            break;
        default:
            if (size >= kAlphabetLength) {
                alphabet.assign(reinterpret_cast<const char*>(data), kAlphabetLength);
                data += kAlphabetLength;
                size -= kAlphabetLength;
            }
            break;
    }
    return alphabet;
}

void CheckDecode(const std::string& text, const std::string& alphabet) {
    const uint32_t size = Base64Decode(nullptr, text, alphabet.data(), g_path);
    if (size != reference::Base64Decode(nullptr, text, alphabet.data())) {
        Fail("Base64Decode size");
    }
    // Exactly the queried size, so that the sanitizer sees a write beyond it.
    std::unique_ptr<unsigned char[]> fast(new unsigned char[size]);
    std::unique_ptr<unsigned char[]> expected(new unsigned char[size]);
    std::memset(fast.get(), 0xA5, size);
    std::memset(expected.get(), 0xA5, size);
    if (Base64Decode(fast.get(), text, alphabet.data(), g_path) !=
        reference::Base64Decode(expected.get(), text, alphabet.data())) {
        Fail("Base64Decode count");
    }
    if (std::memcmp(fast.get(), expected.get(), size) != 0) {
        Fail("Base64Decode output");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("QUORVEL_FUZZ_PATH");
    if (name == nullptr) {
        return 0;
    }
    for (CodecPath path :
         {CodecPath::Scalar, CodecPath::Sse41, CodecPath::Avx2, CodecPath::Avx512}) {
        if (std::strcmp(name, CodecPathName(path)) == 0) {
            if (!CodecPathOffered(path)) {
                std::printf(
                    "codec_fuzz: skipped, this processor lacks the instructions of the "
                    "%s path\n",
                    name);
                std::exit(77);
            }
            g_path = path;
            std::printf("codec_fuzz: checking the %s path\n", name);
            return 0;
        }
    }
    std::fprintf(stderr, "codec_fuzz: no path named %s\n", name);
    std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string alphabet = PickAlphabet(data, size);
    const uint32_t length = static_cast<uint32_t>(size);

    if (Base64Encode(data, length, alphabet.data(), g_path) !=
        reference::Base64Encode(data, length, alphabet.data())) {
        Fail("Base64Encode");
    }
    if (HexDump(data, length, g_path) != reference::HexDump(data, length)) {
        Fail("HexDump");
    }
    if (IsBinary(data, length, g_path) != reference::IsBinary(data, length)) {
        Fail("IsBinary");
    }

    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckDecode(text, alphabet);
    std::string digits(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        digits[i] = alphabet[data[i] % kAlphabetLength];
    }
    CheckDecode(digits, alphabet);

    std::string expected;
    for (char c : text) {
        if (c != '\r' && c != '\n') {
            expected += c;
        }
    }
    std::string actual = text;
    RemoveLineBreaks(actual, g_path);
    if (actual != expected) {
        Fail("RemoveLineBreaks");
    }
    return 0;
}
