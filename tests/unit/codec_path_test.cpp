/*
 * Checks which codec paths are reported as offered and, on 32-bit x86 only, that every vector-path
 * routine gives the same result when called with a misaligned stack. Work holds one input and
 * every output; its Run encodes, queries the decode size, decodes into a buffer of that size,
 * dumps, checks for binary, cuts at the first zero, then wraps the encoding at 76 and removes the
 * breaks again. CallWithStackOff runs Run through inline assembly with a chosen stack skew, and
 * the test compares each skewed result with the aligned one.
 */
#include "core/codec_path.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "core/base64.h"
#include "core/conversion.h"
#include "core/hexdump.h"
#include "tests/support/codec_paths.h"
#include "tests/support/same_bytes.h"

namespace {

TEST(CodecPathOffered, OffersEveryPathUpToTheFastestAndNoOther) {
    EXPECT_TRUE(CodecPathOffered(CodecPath::Scalar));
    for (CodecPath path : kAllCodecPaths) {
        // Relies on the enum's order: a path counts as offered exactly when it is not above the
        // fastest one.
        EXPECT_EQ(path <= FastestCodecPath(), CodecPathOffered(path)) << CodecPathName(path);
    }
}

#if defined(__i386__)
const char kDefault[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// Everything the vector paths do, on input large enough for every path's loops.
struct Work {
    std::string bytes;
    std::string encoded;
    std::string decoded;
    std::string dump;
    std::string text;
    std::string unbroken;
    bool binary = false;
    CodecPath path = CodecPath::Scalar;

    static void Run(void* context) {
        Work& work = *static_cast<Work*>(context);
        const auto* data = reinterpret_cast<const unsigned char*>(work.bytes.data());
        const auto length = static_cast<uint32_t>(work.bytes.size());
        const CodecPath path = work.path;
        work.encoded = Base64Encode(data, length, kDefault, path);
        const uint32_t size = Base64Decode(nullptr, work.encoded, kDefault, path);
        std::unique_ptr<unsigned char[]> out(new unsigned char[size]);
        work.decoded.assign(reinterpret_cast<char*>(out.get()),
                            Base64Decode(out.get(), work.encoded, kDefault, path));
        work.dump = HexDump(data, length, path);
        work.binary = IsBinary(data, length, path);
        work.text = TextUpToZero(data, length, path);
        work.unbroken = WrapLines(work.encoded, 76);
        RemoveLineBreaks(work.unbroken, path);
    }
};

// Calls `run(context)` with the stack pointer kOffset bytes past a 16-byte boundary at the
// call, as the system may leave it for a window procedure. 0 is the aligned call.
template <int kOffset>
void CallWithStackOff(void (*run)(void*), void* context) {
    // Saves esp in esi, rounds it down to 16, then drops 12 + kOffset more so that after the
    // 4-byte push the stack sits 16 + kOffset below the rounded value; the clobbers cover the
    // registers a cdecl callee may change.
    asm volatile(
        "movl %%esp, %%esi\n\t"
        "andl $-16, %%esp\n\t"
        "subl %[skew], %%esp\n\t"
        "pushl %[context]\n\t"
        "call *%[run]\n\t"
        "movl %%esi, %%esp"
        :
        : [skew] "i"(12 + kOffset), [run] "r"(run), [context] "r"(context)
        : "esi", "eax", "ecx", "edx", "memory", "cc");
}

class MisalignedStack : public OnEachCodecPath {};
QUORVEL_INSTANTIATE_ON_EACH_CODEC_PATH(MisalignedStack);

TEST_P(MisalignedStack, GivesWhatTheAlignedCallGives) {
    std::mt19937 rng(7);
    Work aligned;
    aligned.path = GetParam();
    // An odd length, no zero until near the end, so that every scan runs long.
    aligned.bytes.resize((1 << 20) + 13);
    for (char& c : aligned.bytes) {
        c = static_cast<char>(1 + rng() % 255);
    }
    aligned.bytes[aligned.bytes.size() - 3] = '\0';
    // Copied before any call, so all four runs start from the same bytes and path.
    Work off4 = aligned, off8 = aligned, off12 = aligned;
    CallWithStackOff<0>(Work::Run, &aligned);
    CallWithStackOff<4>(Work::Run, &off4);
    CallWithStackOff<8>(Work::Run, &off8);
    CallWithStackOff<12>(Work::Run, &off12);
    // The aligned run is checked against the input first, so a match among the skewed runs means a
    // correct result.
    ASSERT_TRUE(SameBytes(aligned.bytes, aligned.decoded));
    // The zero placed three bytes from the end cuts the text there.
    ASSERT_EQ(aligned.bytes.size() - 3, aligned.text.size());
    for (const Work* work : {&off4, &off8, &off12}) {
        EXPECT_TRUE(SameBytes(aligned.encoded, work->encoded));
        EXPECT_TRUE(SameBytes(aligned.decoded, work->decoded));
        EXPECT_TRUE(SameBytes(aligned.dump, work->dump));
        EXPECT_TRUE(work->binary);
        EXPECT_TRUE(SameBytes(aligned.text, work->text));
        // Wrapping at 76 and then removing the breaks must give back the plain encoding.
        EXPECT_TRUE(SameBytes(aligned.encoded, work->unbroken));
    }
}
#endif

}  // namespace
