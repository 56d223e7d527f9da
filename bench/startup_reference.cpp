// The start-up benchmark's reference: a minimal SDL program that opens the game's window and shows one frame.
#include <cstdio>
#include <string>

#include "platform/sdl/ReferenceWindow.h"

int main(int argc, char** argv) {
  int width = 540, height = 960;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--size") std::sscanf(argv[i + 1], "%dx%d", &width, &height);
  return tavlo::ShowOneReferenceFrame(width, height, "tavlo-startup: first frame", stdout);
}
