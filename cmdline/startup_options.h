#pragma once

#include <cstdint>
#include <string>

class CommandLineParser;

// What the start-up commands were asked for. "d" parses but is not kept: decoding is what
// happens whenever "e" is absent.
struct StartupOptions {
    bool encode = false;          // e
    bool clipboardInput = false;  // p
    bool copyOutput = false;      // c
    bool quit = false;            // q
    // Wide, as parsed: whether a text or a path was given is decided on these.
    std::wstring text;        // t
    std::wstring inputPath;   // i
    std::wstring outputPath;  // o
    int32_t space = 0;        // s; absent: 0, no wrapping
    int32_t newline = 0;      // n; absent: 0, CR LF
};

// Whether the argument text (ANSI bytes) holds one of the start-up options' trigger
// strings anywhere, in their exact case.
bool HoldsStartupTrigger(const std::string& arguments);

// Declares the ten start-up options, in their order, to a parser that has none yet.
void DeclareStartupOptions(CommandLineParser& parser);

// The options' values once Parse has succeeded.
StartupOptions ReadStartupOptions(const CommandLineParser& parser);
