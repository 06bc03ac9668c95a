// kelo-tool: the content designer's and support tool.
#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App app{"kelo-tool: build, check and play Kelo game configurations"};
  app.require_subcommand(0, 1);
  CLI11_PARSE(app, argc, argv);
  if (app.get_subcommands().empty()) std::cout << app.help();
  return 0;
}
