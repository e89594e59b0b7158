/* The floor for start-up and memory: a bare SDL 1.2 + OpenGL program that opens the
 * game's window (the same attributes and mode), clears, swaps once and ends. */
#include <GL/gl.h>
#include <SDL/SDL.h>
#include <stdio.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) return 1;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info == NULL) return 1;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (SDL_SetVideoMode(640, 480, info->vfmt->BitsPerPixel, SDL_OPENGL | SDL_DOUBLEBUF) == NULL) {
    SDL_Quit();
    return 1;
  }
  SDL_WM_SetCaption("dezudodi!", NULL);
  glClearColor(0.1f, 0.1f, 0.1f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapBuffers();
  SDL_Quit();
  return 0;
}
