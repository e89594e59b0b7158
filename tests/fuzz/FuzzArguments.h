#pragma once

// The fuzzer's command line as it must be for a target that changes its working
// directory (into a scratch folder, at its first input): every path in it made
// absolute first, or the corpus, the artifacts and the dictionary would be looked
// for, and written, in the wrong folder.
class FuzzArguments {
 public:
  // For LLVMFuzzerInitialize, which may change the arguments before they are read.
  static void makePathsAbsolute(int* argc, char*** argv);
};
