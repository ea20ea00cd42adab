#pragma once

#include <string>

// The process command line as the start-up function read it, once, and handed down.
struct ProcessCommandLine {
    std::wstring whole;     // as the process received it, program path first
    std::wstring wideTail;  // the arguments in wide text: they tell which file a name stands for
    std::string ansiTail;   // the same arguments as ANSI text: what the input box is given
};
