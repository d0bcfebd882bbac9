// Windows speaks UTF-16; the program keeps its paths and titles in UTF-8.
#pragma once

#include <string>

std::wstring widened(const std::string& utf8);
std::string narrowed(const wchar_t* utf16);
