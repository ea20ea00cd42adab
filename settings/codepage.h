#pragma once

#include <cstdint>
#include <string>

// The system's ANSI code page, the value of CP_ACP (code page 932 on the Japanese
// systems this program is written for). Portable code cannot see CP_ACP, so it passes
// this.
constexpr uint32_t kAnsiCodePage = 0;

// Both read their input as NUL-terminated text: conversion stops at the first zero
// unit. A character the code page lacks becomes its closest fit or else its default
// character ("?" in code page 932; U+30FB for undefined bytes when reading). A failed
// conversion, such as an unknown code page, yields an empty string. Where the Win32
// functions are missing, only the ANSI code page (932) is available.
std::string ToMultiByte(const std::wstring& text, uint32_t codePage);
std::wstring ToWide(const std::string& text, uint32_t codePage);
