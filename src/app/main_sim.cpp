// palmora-sim: the real game headless, driven by a script. See app/sim.h for the options.

#include <cstdio>

#include "app/sim.h"

int main(int argc, char** argv) {
  SimOptions options;
  std::string error;
  if (!parseSimOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "palmora-sim: %s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: palmora-sim [--game-dir DIR] [--user-dir DIR] [--seed N] [--frames N]\n"
                 "       [--window WxH] [--desktop WxH] [--modes WxH,WxH,...] [--script FILE]\n"
                 "       [--shot FRAME:FILE.png]... [--dump FRAME:FILE.json]...\n");
    return 2;
  }
  return runSimulator(options);
}
