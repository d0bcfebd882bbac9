// Files the tests read and write whole, and the shipped database: plain
// file calls that every system the suite runs on has.
#pragma once

#include <string>

std::string shippedDatabase();
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool endsWith(const std::string& text, const std::string& tail);
