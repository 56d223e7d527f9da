// One window, one presented frame, nothing of the engine: the start-up benchmark's reference program.
#include "platform/sdl/ReferenceWindow.h"

#include <SDL.h>

namespace tavlo {

// Opens a window, clears and presents one frame, and writes the line only after the present, so
// whoever reads `out` learns of it once the frame is handed over. A failed first renderer falls
// back to the software one, and 0 is returned only when a renderer was made.
int ShowOneReferenceFrame(int width, int height, const char* firstFrameLine, std::FILE* out) {
  // SDL reads this hint while it initialises, so it must be set first.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Tavlo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  int status = 1;
  if (renderer) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 38, 70, 83, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::fprintf(out, "%s\n", firstFrameLine);
    std::fflush(out);
    SDL_DestroyRenderer(renderer);
    status = 0;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}

}  // namespace tavlo
