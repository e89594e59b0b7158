/* The floor for start-up and memory: a bare SDL 2 + OpenGL program that opens the
 * game's window (the same attributes and flags), clears, swaps once and ends. */
#include <GL/gl.h>
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

/* Reads the second field of /proc/self/statm (resident pages) and converts it to kilobytes,
   returning 0 when the file is missing or malformed; e.g. 3000 pages of 4096 bytes give 12000. */
static long resident_kilobytes(void) {
  long pages = 0, resident = 0;
  FILE* statm = fopen("/proc/self/statm", "r");
  if (statm != NULL) {
    if (fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/* The start-up timeline's marks, as the game's benchmark prints them. */
static void mark(const char* step) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long nanoseconds = now.tv_sec * 1000000000LL + now.tv_nsec;
  /* Set on the first mark and kept afterwards, the same way the game's StartupTimeline fixes its
     origin. */
  static long long origin = -1;
  if (origin < 0) {
    const char* launched = getenv("DEZUDODI_BENCH_LAUNCH_NS");
    origin = launched != NULL ? atoll(launched) : nanoseconds;
  }
  printf("timeline %s %.2f %ld\n", step, (nanoseconds - origin) / 1.0e6, resident_kilobytes());
  fflush(stdout);
}

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  mark("main");
  /* A failure here exits with status 1 before any window mark is printed. */
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) return 1;
  /* These attributes must be set before the window is created, because the context made from it
     takes them at creation. */
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("dezudodi!", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  /* A failed window skips context creation, so both failures share one exit path. */
  SDL_GLContext context = window != NULL ? SDL_GL_CreateContext(window) : NULL;
  if (context == NULL) {
    SDL_Quit();
    return 1;
  }
  mark("window");
  glClearColor(0.1f, 0.1f, 0.1f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  mark("first-frame");
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  mark("shut-down");
  return 0;
}
