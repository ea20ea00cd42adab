// Throughput of the conversion core at the sizes of a typed text, a pasted document and a
// large loaded file. Bytes per second are input bytes (the text, for decoding).

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/base64.h"
#include "core/hexdump.h"

namespace {

constexpr const char* kDefault = kDefaultAlphabet;

// Random bytes without zeros, so that IsBinary has to look at every byte.
std::string NonZeroBytes(size_t length) {
    std::mt19937 rng(1);
    std::string bytes(length, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(1 + rng() % 255);
    }
    return bytes;
}

const unsigned char* Data(const std::string& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

void Encode(benchmark::State& state) {
    const std::string bytes = NonZeroBytes(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Base64Encode(Data(bytes), bytes.size(), kDefault));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// As the decode action calls it: size query, a new buffer of that size, filling call.
void Decode(benchmark::State& state) {
    const std::string bytes = NonZeroBytes(state.range(0) / 4 * 3);
    const std::string text = Base64Encode(Data(bytes), bytes.size(), kDefault);
    for (auto _ : state) {
        const uint32_t size = Base64Decode(nullptr, text, kDefault);
        std::unique_ptr<unsigned char[]> out(new unsigned char[size]);
        benchmark::DoNotOptimize(Base64Decode(out.get(), text, kDefault));
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void Dump(benchmark::State& state) {
    const std::string bytes = NonZeroBytes(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(HexDump(Data(bytes), bytes.size()));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void Binary(benchmark::State& state) {
    const std::string bytes = NonZeroBytes(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(IsBinary(Data(bytes), bytes.size()));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

#define SIZES ->Arg(1 << 10)->Arg(256 << 10)->Arg(64 << 20)->Unit(benchmark::kMicrosecond)
BENCHMARK(Encode) SIZES;
BENCHMARK(Decode) SIZES;
BENCHMARK(Dump) SIZES;
BENCHMARK(Binary) SIZES;

}  // namespace
