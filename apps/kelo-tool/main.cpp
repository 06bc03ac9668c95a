// kelo-tool: the content designer's and support tool.
#include <iostream>

#include "tool.h"

int main(int argc, char** argv) {
  return KeloTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
