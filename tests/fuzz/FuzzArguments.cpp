#include "FuzzArguments.h"

#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// The options whose value is a path, or the start of one.
constexpr const char* kPathOptions[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                        "-merge_control_file=", "-features_dir=", "-load_coverage=",
                                        "-data_flow_trace=", "-mutation_graph_file="};

std::string workingFolder() {
  char folder[4096];
  return getcwd(folder, sizeof folder) != nullptr ? folder : "";
}

// Kept for the rest of the run, as libFuzzer keeps pointers into the arguments.
char* keep(const std::string& text) {
  return strdup(text.c_str());
}

}  // namespace

void FuzzArguments::makePathsAbsolute(int* argc, char*** argv) {
  const std::string here = workingFolder();
  if (here.empty()) return;
  for (int i = 1; i < *argc; ++i) {
    const char* argument = (*argv)[i];
    if (argument[0] != '-') {
      if (argument[0] != '/') (*argv)[i] = keep(here + "/" + argument);
      continue;
    }
    for (const char* option : kPathOptions) {
      const std::size_t length = std::strlen(option);
      if (std::strncmp(argument, option, length) != 0) continue;
      const char* value = argument + length;
      if (value[0] != '/' && value[0] != '\0') (*argv)[i] = keep(option + here + "/" + value);
    }
  }
}
